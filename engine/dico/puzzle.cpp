// Puzzles: every order of a set of fragments, glued and cut into dictionary
// words, with all fragments used. Orders whose glued prefix can no longer
// become words are cut off early.
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "dico/dico.h"
#include "dico/result_set.h"
#include "platform/engine_flags.h"

// The dictionary questions of one puzzle search. The orders of the fragments
// glue the same texts again and again, so each answer is looked up once. A
// search that cannot succeed may glue texts for ever: past kMaxAnswers a
// table starts afresh, which keeps memory bounded at the cost of lookups.
class PuzzleWords {
public:
    static constexpr std::size_t kMaxAnswers = std::size_t(1) << 16;

    explicit PuzzleWords(const dico& d) : d(d) {}

    bool isWord(const std::string& text) {
        if (words.size() >= kMaxAnswers) words.clear();
        auto [at, added] = words.try_emplace(text, false);
        if (added) at->second = d.ismot(text) != 0;
        return at->second;
    }

    // Some word starts with `prefix` and has at most maxLen letters. The first
    // word not below the prefix is usually the shortest one; the walk goes on
    // only when it is too long.
    bool beginsShortWord(const std::string& prefix, int maxLen) {
        if (prefixes.size() >= kMaxAnswers) prefixes.clear();
        auto [at, added] = prefixes.try_emplace(prefix, false);
        if (added) at->second = lookUpPrefix(prefix, maxLen);
        return at->second;
    }

    std::size_t answers() const { return words.size() + prefixes.size(); }

private:
    bool lookUpPrefix(const std::string& prefix, int maxLen) const {
        for (const cell* c = d.get_index(prefix); c != nullptr; c = c->next) {
            if (std::strncmp(c->word(), prefix.c_str(), prefix.size()) != 0) return false;
            if (c->len <= maxLen) return true;
        }
        return false;
    }

    const dico& d;
    std::unordered_map<std::string, bool> words;
    std::unordered_map<std::string, bool> prefixes;  // for one maxLen: the search's
};

namespace {

// Whether seq[from..count) glued can be cut into whole words and then a
// prefix of a word, at `depth` words already. The answer depends only on
// (from, depth), so each failure is remembered: a sequence of k fragments
// costs at most k x maxWords cuts instead of one per way of cutting it.
class PossibleCuts {
public:
    PossibleCuts(const char* const* seq_, int count_, const dico::PuzzleLimits& limits_)
        : seq(seq_), count(count_), limits(limits_), failed(std::size_t(count_ + 1) * stride(), false) {}

    bool from(int start, int depth) {
        std::size_t at = std::size_t(start) * stride() + std::size_t(std::min(std::max(depth, 0), int(stride()) - 1));
        if (failed[at]) return false;
        if (search(start, depth)) return true;
        failed[at] = true;
        return false;
    }

private:
    std::size_t stride() const { return std::size_t(std::max(limits.maxWords, 0)) + 1; }

    bool search(int start, int depth) {
        std::string glued;
        for (int i = start + 1; i <= count; ++i) {
            glued += seq[i - 1];
            if (int(glued.size()) > limits.maxLen) return false;
            if (i == count) return limits.words->beginsShortWord(glued, limits.maxLen);
            if (depth < limits.maxWords && int(glued.size()) >= limits.minLen && limits.words->isWord(glued) &&
                from(i, depth + 1))
                return true;
        }
        return false;
    }

    const char* const* seq;
    int count;
    const dico::PuzzleLimits& limits;
    std::vector<bool> failed;  // by (start, depth)
};

}  // namespace

bool dico::puzzle_recherche(const char* const* items, int count, std::vector<const char*>& chosen, int depth,
                            const PuzzleLimits& limits) const {
    if (limits.words == nullptr) {
        PuzzleWords words(*this);
        PuzzleLimits withWords = limits;
        withWords.words = &words;
        return puzzle_recherche(items, count, chosen, depth, withWords);
    }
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
        if (puzzle_possible(chosen.data(), int(chosen.size()), limits, 1)) {
            others.assign(items, items + j);
            others.insert(others.end(), items + j + 1, items + count);
            goOn = puzzle_recherche(others.data(), count - 1, chosen, depth + 1, limits);
        }
        chosen.pop_back();
        if (!goOn) return false;
    }
    return true;
}

bool dico::puzzle_possible(const char* const* seq, int count, const PuzzleLimits& limits, int depth) const {
    if (count <= 0) return false;
    return PossibleCuts(seq, count, limits).from(0, depth);
}

// `solution` holds the words chosen so far, each followed by a space; the
// candidate word is written after them, so the words of a solution never go
// backwards in byte order.
bool dico::puzzle_solution(const char* const* seq, int count, std::string& solution, const PuzzleLimits& limits,
                           int depth, std::string_view previousWord) const {
    if (user_want_stop.load(std::memory_order_relaxed)) return false;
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
        if (!limits.words->isWord(glued)) continue;
        if (i == count && limits.minWords <= depth && depth <= limits.maxWords) {
            if (limits.set != nullptr && limits.set->AddWord(solution) != 0) return false;
        } else if (depth < limits.maxWords &&
                   !puzzle_solution(seq + i, count - i, solution, limits, depth + 1, glued)) {
            return false;
        }
    }
    solution.resize(base);
    return true;
}
