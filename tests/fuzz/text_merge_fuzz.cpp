// Fuzz target: two word lists loaded together, merged with or without duplicate
// removal, as plain or phonetic lists. Input: one byte of settings (bit 0
// duplicate removal, bit 1 phonetic), then the first list, a zero byte, and the
// second list.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t settings = data[0];
    std::span<const std::uint8_t> rest(data + 1, size - 1);
    const auto cut = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    const std::size_t first = std::size_t(cut - rest.begin());
    const std::string a = fuzz::scratchFile("liste1.txt", rest.first(first));
    const std::string b = fuzz::scratchFile("liste2.txt", rest.subspan(std::min(first + 1, rest.size())));

    ZAV_API& api = fuzz::engine();
    fuzz::setDuplicateRemoval((settings & 1) != 0);
    const std::string files = a + ";" + b;
    if (api.BuildDico(files.c_str(), (settings & 2) != 0) == 0) fuzz::readBackDictionary(api);
    return 0;
}
