// Keyword table of the lexer: French keywords, their English synonyms and the
// bracket and separator texts, each with the lexical class it gives.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int LX_KEYWORD_COUNT = 66;

// Class of a keyword, compared without regard to ASCII letter case; 0 when
// the text is no keyword.
std::uint8_t getLXType(std::string_view text);
