// Names of the shared code space of lexical classes and instruction kinds.
#include "script/front/lx_codes.h"

#include <array>

namespace {

constexpr std::array<const char*, LX_LAST_CODE + 1> kNames = {
#define ZAV_LX_NAME(code, id, name) name,
    ZAV_LX_CODES(ZAV_LX_NAME)
#undef ZAV_LX_NAME
};

// The list must number its codes 0, 1, 2, ... 86 without gap or repeat.
constexpr std::array<int, LX_LAST_CODE + 1> kCodes = {
#define ZAV_LX_CODE(code, id, name) code,
    ZAV_LX_CODES(ZAV_LX_CODE)
#undef ZAV_LX_CODE
};

constexpr bool numberedInOrder() {
    for (std::size_t i = 0; i < kCodes.size(); ++i)
        if (kCodes[i] != static_cast<int>(i)) return false;
    return true;
}
static_assert(numberedInOrder());

}  // namespace

const char* getLXTlib(std::uint8_t code) { return code <= LX_LAST_CODE ? kNames[code] : "ERR"; }
