// The merge of two sorted word lists into their differences and intersection.
#include "list_compare.h"

#include <algorithm>

namespace wordlists {

// Both lists are taken by value, so sorting them and moving words out leaves the caller's vectors
// alone.
ListComparison compareLists(std::vector<Word> first, std::vector<Word> second) {
    std::sort(first.begin(), first.end(), cp1252Less);
    std::sort(second.begin(), second.end(), cp1252Less);
    ListComparison out;
    auto a = first.begin(), b = second.begin();
    while (a != first.end() && b != second.end()) {
        if (cp1252Less(*a, *b)) {
            out.onlyFirst.push_back(std::move(*a++));
        } else if (cp1252Less(*b, *a)) {
            out.onlySecond.push_back(std::move(*b++));
        } else {
            out.both.push_back(std::move(*a++));
            ++b;
        }
    }
    // Once either list runs out, whatever is left in the other is unmatched.
    out.onlyFirst.insert(out.onlyFirst.end(), std::make_move_iterator(a), std::make_move_iterator(first.end()));
    out.onlySecond.insert(out.onlySecond.end(), std::make_move_iterator(b), std::make_move_iterator(second.end()));
    return out;
}

}  // namespace wordlists
