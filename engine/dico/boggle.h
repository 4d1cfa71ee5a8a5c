// The Boggle grid: its cells, their neighbours, the cells holding each letter,
// the quick letter test that rejects most words before any tracing, and the
// tracing of a word through adjacent unused cells. Areas of "?" admit very
// many paths: a long trace checks, before each step, that the cells it can
// still reach can hold the rest of the word, and it ends on a stop request.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct cell;
class dico;

class Boogle {
public:
    // Bytes of a path record: a row of column numbers + 1, then a row of row
    // numbers + 1, each zero-terminated, listed from the last letter back.
    static constexpr int kPathRow = 100;

    // Cell (x, y) holds text[x + y * columns], a space past the end of the
    // text. A space is an unusable cell, "?" stands for any letter.
    Boogle(int columns, int rows, std::string_view text, const dico& d);

    // Whether the grid text fits columns x rows cells: nothing but spaces
    // beyond them, so that no letter is dropped.
    static bool fits(int columns, int rows, std::string_view text);

    // Whether `rest` can be traced from the neighbours of cell `from`; on
    // success each traced cell is appended to `path` (when there is one).
    bool boogle_check(const char* rest, int from, char* path);
    // Whether the word can be traced from a cell holding `first` (the word's
    // first letter, or "?"). With `recordStart` the start cell ends the path.
    bool boogle_explore(char first, const char* word, char* path, bool recordStart);
    // Whether the word can be traced from any cell: from its first letter's
    // cells, then from the "?" cells; the path as boogle_explore makes it.
    bool trace(const char* word, char* path);
    // The word with every letter that no cell holds written as "?": words with
    // the same key can be traced alike, since such letters match "?" cells only.
    std::string traceKey(std::string_view word) const;
    // Set once a stop request has cut a trace short; later traces fail at once.
    bool stopped() const { return halted; }
    // Steps the last trace took: the measure of its work.
    std::uint32_t lastSteps() const { return steps; }

    // Every letter of the word can be taken from the grid, each grid letter
    // once, a grid "?" standing for any letter.
    bool quickTest(const cell& c) const;
    bool quickTest(std::string_view word) const;
    bool hasJokers() const { return jokers > 0; }
    char at(int x, int y) const { return cells[std::size_t(x + y * C)]; }

private:
    void linkNeighbours();
    void prepareQuickTest();
    bool fits(const std::uint64_t* bits, const std::uint8_t* codes, const std::uint8_t* counts, int len) const;
    void append(char* path, int cellIndex) const;
    // Counts a step of tracing; answers false when the trace must end.
    bool step();
    // Whether the unused cells reachable from the neighbours of `from`,
    // through cells that can hold a letter of `rest`, can hold all of `rest`.
    bool canHold(int from, const char* rest);

    int C, R;
    const dico& d;
    std::string cells;
    std::vector<std::array<int, 8>> neighbours;
    std::vector<std::uint8_t> neighbourCount;
    std::array<std::vector<int>, 256> positions;  // cells holding each byte, by x then y
    std::string letters;                          // the cells' characters in the same order
    // Quick test state: the grid's letters as an inverted count vector and as
    // counts per alphabet position; "?" cells are jokers.
    std::vector<std::uint64_t> inverted;
    std::array<int, 256> counts{};
    int jokers = 0;
    int usable = 0;                // cells that are not spaces
    bool saturated = false;        // some letter fills its 4-bit count (4 or more)
    std::array<bool, 256> held{};  // letters some cell holds ("?" and spaces apart)

    // Tracing effort of the current word: the reach test starts once a trace
    // has taken kStepsAlone steps, as most words take far fewer.
    static constexpr std::uint32_t kStepsAlone = 256;
    static constexpr std::uint32_t kStopPoll = 4096;
    std::uint32_t steps = 0;
    bool halted = false;
    std::vector<std::uint32_t> seen;  // reach test: cells met, by stamp
    std::uint32_t stamp = 0;
    std::vector<int> queue;
};

// Points of a word of `len` letters: points[len - 1], points[14] beyond 15.
int booglePoints(const std::int32_t* points, int len);
