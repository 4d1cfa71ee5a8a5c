// The letter work of the word-game built-ins (`Inclus`, `Contient`,
// `Distance`, `Valeur`, `Schulz`, `Comptelettres`, `Joker`) as plain functions
// over CP1252 texts, apart from the machine.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class ResultSet;

namespace builtins {

// Every letter of `word` taken from `letters`, each at most once; a "?" of
// `letters` stands for any letter.
bool madeFrom(std::string_view word, std::string_view letters);
// Every letter of `letters` matched with a distinct letter of `word`.
bool containsAll(std::string_view word, std::string_view letters);
// The least number of one-character insertions, deletions and substitutions
// turning `a` into `b`.
std::size_t editDistance(std::string_view a, std::string_view b);
// The sum of the 26 values (A..Z) over the capitals of `word`; other
// characters count 0. The values are read one by one as they stand: another
// thread may be changing them.
std::int64_t wordValue(std::string_view word, std::span<std::int32_t, 26> values);
// A..Z and a..z count 1..26, digits 0..9, anything else 0.
std::int64_t schulzSum(std::string_view text);
// The number of characters of `letters` (every occurrence) found in `text`.
std::int64_t lettersFound(std::string_view letters, std::string_view text);
// The capture a joker reference names after the last mask match: "?k" the
// letter bound to joker k, "*k" and "+k" the star and plus runs; k is the
// number after the sign (none, or above 26, means 0). Any other text, or an
// unbound joker, gives "".
std::string jokerCapture(const ResultSet& rs, std::string_view reference);

}  // namespace builtins
