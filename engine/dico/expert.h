// The combined filter search: up to six word predicates, each with its own
// value, joined by a logic expression given in postfix form, evaluated on
// every word of the dictionary.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "dico/dico.h"

// One step of the logic, in postfix order.
struct ExpertStep {
    enum Kind : std::uint8_t { kSlot, kAnd, kOr };
    Kind kind;
    int slot = 0;  // kSlot: the filter slot 1..6; any other number counts true
};

// The six filter slots; a slot without a predicate counts true.
struct ExpertSlots {
    std::array<const char*, 6> values{};
    std::array<int, 6> arguments{}, flags{};
    std::array<Filter, 6> filters{};
};

// Every word after `startWord` of minLen..maxLen letters for which the logic
// holds goes to the search's result set, until it is full or a stop is asked.
// Each slot named is tested on every word, in postfix order without a short
// cut, so the mask captures of one slot are there for the `mot` slots after it.
void expert(const dico& d, SearchContext& s, int minLen, int maxLen, const char* startWord, const ExpertSlots& slots,
            std::span<const ExpertStep> logic);
