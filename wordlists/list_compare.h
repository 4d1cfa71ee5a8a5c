// Comparing two word lists: the lines found only in the first, only in the
// second, and in both, each list sorted first.
#pragma once

#include <vector>

#include "charset.h"

namespace wordlists {

struct ListComparison {
    std::vector<Word> onlyFirst;
    std::vector<Word> onlySecond;
    std::vector<Word> both;
};

// Lines are compared whole, empty ones included. A line present n times in one
// list and m times in the other is common min(n, m) times.
ListComparison compareLists(std::vector<Word> first, std::vector<Word> second);

}  // namespace wordlists
