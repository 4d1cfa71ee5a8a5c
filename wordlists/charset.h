// Characters of word lists: the tools keep words as Unicode code points while
// they work on them, and meet the engine's code page (CP1252) only when they
// read, order and write lists.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wordlists {

using Word = std::u32string;

// Decodes UTF-8 that zavhost::isValidUtf8 accepted.
Word fromUtf8(std::string_view utf8);
Word fromCp1252(std::string_view bytes);
std::string toUtf8(std::u32string_view word);

// CP1252 byte of a character, or -1 when the code page lacks it.
int cp1252Byte(char32_t c);
// The word in CP1252; nullopt when the code page lacks one of its characters.
std::optional<std::string> toCp1252(std::u32string_view word);
// Same, with `replacement` for the characters the code page lacks.
std::string toCp1252(std::u32string_view word, char replacement);

// The engine's order: unsigned CP1252 bytes. Characters the code page lacks
// sort after every byte, by code point, so that the order stays total.
bool cp1252Less(std::u32string_view a, std::u32string_view b);

}  // namespace wordlists
