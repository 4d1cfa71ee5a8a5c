// Upper-case conversion of the word-list tools and the characters they accept
// in a word. The conversion folds lower-case and accented letters to plain
// capitals exactly as the engine's automatic upper-casing does, and spells the
// ligatures out.
#pragma once

#include "charset.h"

namespace wordlists {

// Folds the word in place: "é" -> "E", "ç" -> "C", "œ" -> "OE", "Æ" -> "AE".
// Other characters stay as they are.
void toUpperCase(Word& word);

// Valid characters: the lower-case and accented letters the conversion folds,
// and the capitals A to Z. Digits, spaces, hyphens, apostrophes, ligatures and
// everything else are invalid.
bool isValidChar(char32_t c);

}  // namespace wordlists
