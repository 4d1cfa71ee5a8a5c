// The mask language's matcher, shared by the mask predicates and the walk:
// literal letters, "?" with optional joker numbers 1..26 and the three joker
// modes, "*" and "+" runs with their captures.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

class ResultSet;

// The allowed letters per joker number as a lookup table, for walks that
// match many words against unchanging alphabets.
struct JokerAlphabets {
    std::array<std::bitset<256>, 27> letters;
    explicit JokerAlphabets(const ResultSet& rs);
    // Every joker allowed the same letters, as a cleared result set has them.
    explicit JokerAlphabets(std::string_view alphabet);
    bool allows(int n, char c) const { return letters[std::size_t(n)][static_cast<unsigned char>(c)]; }
};

// Matches the word against the mask on the joker bytes (27, updated as the
// match binds them). With `capture`, star and plus runs go to the result set's
// Slot2/Slot3. Without a table the alphabets are read from the result set.
// The work is bounded: places already known to fail are not tried again, and
// a stop request ends the match as a failure.
bool matchMask(ResultSet& rs, const char* word, const char* mask, std::uint8_t* jokers, int mode, bool capture,
               const JokerAlphabets* table = nullptr);
// The same match on the table's alphabets, without captures. `tries`, when
// given, receives the number of runs of stars and pluses the match tried:
// the measure of its work.
bool matchMask(const JokerAlphabets& table, const char* word, const char* mask, std::uint8_t* jokers, int mode,
               std::uint64_t* tries = nullptr);
