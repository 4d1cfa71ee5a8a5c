// The text work of the conversion and text built-ins (`Minus`, `Majus`,
// `Debut`, `Fin`, `Partie`, `Debutinclus`, `Debutnoninclus`, `Transpose`,
// `Rang`, `Lettre`, `Separe`, `Heure`) as plain functions over CP1252 texts.
// Positions count from 1.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace builtins {

// A..Z turned to a..z, every other character kept.
std::string lowerAscii(std::string_view text);
// Lower-case and accented letters folded to plain capitals (the engine's
// `cminus`/`cmajus` tables), every other character kept.
std::string upperPlain(std::string_view text);

// The first / last `n` characters (all of them when `n` reaches the length,
// none when `n` is below 1).
std::string_view leftPart(std::string_view text, std::int64_t n);
std::string_view rightPart(std::string_view text, std::int64_t n);
// The `n` characters from position `start`, cut at the end; empty when
// `start` is below 1 or `n` below 0. Also the element range of `Partie` on lists.
struct Range {
    std::size_t first = 0, count = 0;
};
Range partRange(std::size_t length, std::int64_t start, std::int64_t n);

// Length of the longest prefix made only of characters of `set` / of
// characters not in `set`.
std::size_t prefixIn(std::string_view text, std::string_view set);
std::size_t prefixNotIn(std::string_view text, std::string_view set);

// Each character found in `from` replaced by the one at the same position of
// `to` (the first occurrence in `from` counts); `from` and `to` have one length.
std::string transposed(std::string_view text, std::string_view from, std::string_view to);

// 1..26 for a first character a..z or A..Z, else 0.
int letterRank(std::string_view text);
// "A".."Z" for 1..26, else "".
std::string rankLetter(std::int64_t n);

// The non-empty pieces between characters of `separators`.
std::vector<std::string_view> splitPieces(std::string_view text, std::string_view separators);

// "hh:mm:ss".
std::string clockText(const std::tm& time);

}  // namespace builtins
