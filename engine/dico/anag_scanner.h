// The depth-first enumeration of multi-word anagrams over the top candidates.
// An AnagPlan holds what one search shares (candidates, letter set, limits);
// each thread enumerates ranges of first words with its own AnagScan.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dico/anag_candidates.h"

// Where a scan puts its solutions, in order; `emit` answers false when no more
// are wanted.
class AnagSink {
public:
    virtual ~AnagSink() = default;
    virtual bool emit(std::string_view solution) = 0;
};

// Stop request shared by every scanner of one search (full output, user stop).
struct AnagStops {
    std::atomic<bool> all{false};
};

// The continuation text cut into the words that bound each depth: while a
// solution's first words equal the first words of the text, the next word
// cannot sort below the text's next word.
struct AnagBounds {
    explicit AnagBounds(std::string_view after);
    std::vector<std::string> words;  // runs of characters above a space
    std::vector<bool> continues;     // one space and another word follow
};

class AnagScan {
public:
    virtual ~AnagScan() = default;
    // Enumerates, in order, the solutions whose first word is one of the
    // candidates [from, to). Answers false when it ended early: stop request
    // or a sink that wanted no more.
    virtual bool run(std::size_t from, std::size_t to, AnagSink& sink) = 0;
    // Solutions found so far, those not above the continuation text included.
    virtual long found() const = 0;
};

class AnagPlan {
public:
    virtual ~AnagPlan() = default;
    virtual std::unique_ptr<AnagScan> scanner(AnagStops& stops) const = 0;
    // First candidate not below the continuation text's first word.
    virtual std::size_t firstUseful() const = 0;
    const AnagCandidates& candidates() const { return top; }
    std::size_t size() const { return top.size(); }

protected:
    explicit AnagPlan(AnagCandidates candidates) : top(std::move(candidates)) {}
    AnagCandidates top;
};

std::unique_ptr<AnagPlan> makeAnagPlan(AnagCandidates candidates, const AnagLetters& letters, const AnagData& data);
