// The host-side names of the UTF-8 <-> CP1252 conversion. The conversion itself
// is the engine's platform/cp1252.cpp, compiled into this library as well, so the
// engine and its hosts convert with the same tables.
#include "platform/cp1252.h"

#include "zav_host.h"

namespace zavhost {

char32_t cp1252ToUnicode(unsigned char c) { return platform::cp1252ToUnicode(c); }
int unicodeToCp1252(char32_t u) { return platform::unicodeToCp1252(u); }
void appendUtf8(std::string& out, char32_t u) { platform::appendUtf8(out, u); }
std::optional<std::u32string> decodeUtf8(std::string_view utf8) { return platform::decodeUtf8(utf8); }

std::optional<std::string> utf8ToCp1252(std::string_view utf8, char replacement) {
    return platform::utf8ToCp1252(utf8, replacement);
}

std::string cp1252ToUtf8(std::string_view text) { return platform::cp1252ToUtf8(text); }
bool isValidUtf8(std::string_view text) { return platform::isValidUtf8(text); }
bool hasHighBytes(std::string_view text) { return platform::hasHighBytes(text); }

}  // namespace zavhost
