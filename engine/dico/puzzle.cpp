// Puzzles: every order of a set of fragments, glued and cut into dictionary
// words, with all fragments used. Orders whose glued prefix can no longer
// become words are cut off early.
#include <cstring>

#include "dico/dico.h"
#include "dico/result_set.h"
#include "globals.h"

namespace {

// Some word starts with `prefix` and has at most maxLen letters. The first word
// not below the prefix is usually the shortest one; the walk goes on only when
// it is too long.
bool prefixFits(const dico& d, const std::string& prefix, int maxLen) {
    for (const cell* c = d.get_index(prefix); c != nullptr; c = c->next) {
        if (std::strncmp(c->word(), prefix.c_str(), prefix.size()) != 0) return false;
        if (c->len <= maxLen) return true;
    }
    return false;
}

}  // namespace

bool dico::puzzle_recherche(const char* const* items, int count, std::vector<const char*>& chosen, int depth,
                            const PuzzleLimits& limits) {
    if (user_want_stop) return false;
    if (count <= 0) return true;
    if (count == 1) {
        chosen.push_back(items[0]);
        std::string solution;
        bool goOn = puzzle_solution(chosen.data(), int(chosen.size()), solution, limits, 1, {});
        chosen.pop_back();
        return goOn;
    }
    std::vector<const char*> others;
    for (int j = 0; j < count; ++j) {
        if (j > 0 && std::strcmp(items[j], items[j - 1]) == 0) continue;  // equal fragments: one order only
        chosen.push_back(items[j]);
        bool goOn = true;
        if (puzzle_possible(chosen.data(), int(chosen.size()), limits.minLen, limits.maxLen, limits.maxWords, 1)) {
            others.assign(items, items + j);
            others.insert(others.end(), items + j + 1, items + count);
            goOn = puzzle_recherche(others.data(), count - 1, chosen, depth + 1, limits);
        }
        chosen.pop_back();
        if (!goOn) return false;
    }
    return true;
}

bool dico::puzzle_possible(const char* const* seq, int count, int minLen, int maxLen, int maxWords,
                           int depth) const {
    std::string glued;
    for (int i = 1; i <= count; ++i) {
        glued += seq[i - 1];
        if (int(glued.size()) > maxLen) return false;
        if (i == count) return prefixFits(*this, glued, maxLen);
        if (depth < maxWords && int(glued.size()) >= minLen && ismot(glued) &&
            puzzle_possible(seq + i, count - i, minLen, maxLen, maxWords, depth + 1))
            return true;
    }
    return false;
}

// `solution` holds the words chosen so far, each followed by a space; the
// candidate word is written after them, so the words of a solution never go
// backwards in byte order.
bool dico::puzzle_solution(const char* const* seq, int count, std::string& solution, const PuzzleLimits& limits,
                           int depth, std::string_view previousWord) {
    const std::size_t base = solution.size();
    std::string glued;
    for (int i = 1; i <= count; ++i) {
        glued += seq[i - 1];
        int len = int(glued.size());
        if (len < limits.minLen) continue;
        if (len > limits.maxLen) break;
        if (depth > 1 && glued < previousWord) continue;
        solution.resize(base);
        solution += glued;
        solution += ' ';
        if (!ismot(glued)) continue;
        if (i == count && limits.minWords <= depth && depth <= limits.maxWords) {
            if (Rset->AddWord(solution) != 0) return false;
        } else if (depth < limits.maxWords &&
                   !puzzle_solution(seq + i, count - i, solution, limits, depth + 1, glued)) {
            return false;
        }
    }
    solution.resize(base);
    return true;
}
