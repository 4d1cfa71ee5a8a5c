// Fuzz target: one single-filter search over a small dictionary, the mask
// matcher foremost. Input: filter, flag (the mask rule for masks), argument,
// minimum and maximum length, then the value typed by the player. Results come
// in pages of 20, so continuing after the last word of a page is fuzzed too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_engine.h"

namespace {

constexpr std::uint32_t kPage = 20;

ZAV_API& loadedEngine() { return fuzz::loadedEngine(kPage, ZAV_FUZZ_DICO); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    // Most inputs go to the two mask filters, the rest to any of the sixteen.
    const int filter = data[0] < 160 ? 4 + (data[0] & 1) : data[0] % 16;
    const int flag = data[1] % 4;
    const int argument = data[2] % 16;
    const int minLen = data[3] % 20;
    const int maxLen = data[4] % 40;
    std::string value(reinterpret_cast<const char*>(data + 5), std::min<std::size_t>(size - 5, 200));
    value.erase(std::find(value.begin(), value.end(), '\0'), value.end());

    ZAV_API& api = loadedEngine();
    char cont[100] = {};
    for (int page = 0; page < 3; ++page) {
        std::string work = value;  // the engine upper-cases the value in place
        if (api.Explore(work.data(), minLen, maxLen, filter, cont, flag, argument) != 0 || cont[0] == 0) break;
    }
    return 0;
}
