// Fuzz target: the expert search, whose logic text goes through the script
// reader, lexer, parser and code generator before the walk. Input: six filter
// numbers, minimum and maximum length, then the six values and the logic,
// separated by line feeds.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_engine.h"

namespace {

constexpr std::uint32_t kPage = 20;

ZAV_API& loadedEngine() { return fuzz::loadedEngine(kPage, ZAV_FUZZ_DICO); }

// The next field up to a line feed (the rest for the last one), at most 99
// characters as the desktop program's fields hold.
std::string field(std::string_view& rest, bool last) {
    std::size_t end = last ? rest.size() : std::min(rest.find('\n'), rest.size());
    std::string text(rest.substr(0, std::min<std::size_t>(end, last ? 200 : 99)));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    std::array<int, 6> filters;
    // Mostly the sixteen filters, sometimes a number the engine must take as empty.
    for (std::size_t i = 0; i < 6; ++i) filters[i] = data[i] < 240 ? data[i] % 16 : int(data[i]) - 256;
    const int minLen = data[6] % 20;
    const int maxLen = data[7] % 40;
    std::string_view rest(reinterpret_cast<const char*>(data + 8), size - 8);
    std::array<std::string, 6> values;
    for (std::string& v : values) v = field(rest, false);
    const std::string logic = field(rest, true);

    ZAV_API& api = loadedEngine();
    char cont[100] = {};
    for (int page = 0; page < 3; ++page) {
        std::array<std::string, 6> work = values;  // the engine upper-cases the values in place
        char* pointers[6];
        for (std::size_t i = 0; i < 6; ++i) pointers[i] = work[i].data();
        std::string text = logic;
        if (api.Expert(minLen, maxLen, cont, pointers, filters.data(), text.data()) != 0 || cont[0] == 0) break;
    }
    return 0;
}
