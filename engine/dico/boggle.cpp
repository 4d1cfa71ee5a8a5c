// Boggle: the grid with its neighbours and letter positions, the quick letter
// test, the tracing of words through unused adjacent cells, and the two
// dictionary searches built on them (every word of a grid, the path of one).
#include "dico/boggle.h"

#include <algorithm>
#include <cstring>

#include "dico/dico.h"
#include "dico/result_set.h"
#include "globals.h"

namespace {

// Neighbour order: (x-1, y-1), (x-1, y), (x-1, y+1), (x, y-1), (x, y+1),
// (x+1, y-1), (x+1, y), (x+1, y+1).
constexpr int kDx[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int kDy[8] = {-1, 0, 1, -1, 1, -1, 0, 1};

// First cell strictly after the continuation word (the first cell without one).
cell* firstAfter(const dico& d, const char* cont) {
    if (cont == nullptr || *cont == 0) return d.first();
    cell* c = d.get_index(cont);
    while (c != nullptr && std::strcmp(c->word(), cont) == 0) c = c->next;
    return c;
}

// From a cell holding the word's first letter, else from a "?" cell.
bool trace(Boogle& grid, const char* word, char* path) {
    return grid.boogle_explore(word[0], word, path, path != nullptr) ||
           (grid.hasJokers() && grid.boogle_explore('?', word, path, path != nullptr));
}

// Grids beyond this many cells are refused (the command and the host stop at 254 × 254).
constexpr std::int64_t kMaxCells = 1 << 20;

bool gridFits(int columns, int rows) { return columns >= 1 && rows >= 1 && std::int64_t(columns) * rows <= kMaxCells; }

}  // namespace

int booglePoints(const std::int32_t* points, int len) {
    if (points == nullptr || len < 1) return 0;
    return points[std::min(len, 15) - 1];
}

Boogle::Boogle(int columns, int rows, std::string_view text, const dico& d_)
    : C(columns), R(rows), d(d_), cells(std::size_t(columns) * std::size_t(rows), ' ') {
    std::copy_n(text.begin(), std::min(text.size(), cells.size()), cells.begin());
    linkNeighbours();
    for (int x = 0; x < C; ++x)
        for (int y = 0; y < R; ++y) {
            char c = at(x, y);
            positions[static_cast<unsigned char>(c)].push_back(x + y * C);
            letters += c;
        }
    prepareQuickTest();
}

void Boogle::linkNeighbours() {
    neighbours.resize(cells.size());
    neighbourCount.assign(cells.size(), 0);
    for (int y = 0; y < R; ++y)
        for (int x = 0; x < C; ++x)
            for (int k = 0; k < 8; ++k) {
                int nx = x + kDx[k], ny = y + kDy[k];
                if (nx < 0 || ny < 0 || nx >= C || ny >= R) continue;
                std::size_t i = std::size_t(x + y * C);
                neighbours[i][neighbourCount[i]++] = nx + ny * C;
            }
}

// The grid's letters as the dictionary codes a word: an inverted count vector
// and the count of each alphabet letter; spaces are no letters, "?" are jokers.
void Boogle::prepareQuickTest() {
    std::string usableLetters;
    std::copy_if(letters.begin(), letters.end(), std::back_inserter(usableLetters), [](char c) { return c != ' '; });
    usable = int(usableLetters.size());
    inverted.assign(std::size_t(std::max(d.vecWords, 1)), 0);
    std::vector<char> sorted(usableLetters.size() + 1);
    std::vector<std::uint8_t> codes(usableLetters.size() + 1), runs(usableLetters.size() + 1);
    d.setWordBits64(usableLetters, inverted.data(), sorted.data(), codes.data(), runs.data(), jokers, true);
    for (std::size_t i = 0; codes[i] != 0; ++i) {
        counts[codes[i] - 1u] += runs[i];
        saturated = saturated || counts[codes[i] - 1u] >= 4;
    }
}

// The thermometer vector settles counts up to 3 with one AND per word; counts
// of 4 and more, and jokers, are settled on the run lists.
bool Boogle::fits(const std::uint64_t* bits, const std::uint8_t* codes, const std::uint8_t* wordCounts, int len) const {
    if (len > usable) return false;
    if (jokers == 0) {
        for (int i = 0; i < d.vecWords; ++i)
            if ((bits[i] & inverted[std::size_t(i)]) != 0) return false;
        if (!saturated) return true;
    }
    int need = 0;
    for (; *codes != 0; ++codes, ++wordCounts) {
        int have = counts[*codes - 1u];
        if (*wordCounts > have && (need += *wordCounts - have) > jokers) return false;
    }
    return true;
}

bool Boogle::quickTest(const cell& c) const { return fits(c.bits, c.letterCodes(), c.letterCounts(), c.len); }

bool Boogle::quickTest(std::string_view word) const {
    std::vector<std::uint64_t> bits(std::size_t(std::max(d.vecWords, 1)));
    std::vector<char> sorted(word.size() + 1);
    std::vector<std::uint8_t> codes(word.size() + 1), runs(word.size() + 1);
    int wordJokers = 0;
    d.setWordBits64(word, bits.data(), sorted.data(), codes.data(), runs.data(), wordJokers, false);
    return fits(bits.data(), codes.data(), runs.data(), int(word.size()));
}

void Boogle::append(char* path, int cellIndex) const {
    if (path == nullptr) return;
    std::size_t n = strnlen(path, kPathRow - 1);
    if (n >= kPathRow - 1) return;
    path[n] = char(std::min(cellIndex % C + 1, 255));
    path[kPathRow + n] = char(std::min(cellIndex / C + 1, 255));
    path[n + 1] = path[kPathRow + n + 1] = 0;
}

// A used cell is blanked while the rest of the word is traced from it, so
// that no cell serves twice in one word.
bool Boogle::boogle_check(const char* rest, int from, char* path) {
    const auto& around = neighbours[std::size_t(from)];
    for (int k = 0; k < neighbourCount[std::size_t(from)]; ++k) {
        int n = around[std::size_t(k)];
        char g = cells[std::size_t(n)];
        if (g == ' ' || (g != '?' && g != rest[0])) continue;
        bool found = rest[1] == 0;
        if (!found) {
            cells[std::size_t(n)] = ' ';
            found = boogle_check(rest + 1, n, path);
            cells[std::size_t(n)] = g;
        }
        if (found) {
            append(path, n);
            return true;
        }
    }
    return false;
}

bool Boogle::boogle_explore(char first, const char* word, char* path, bool recordStart) {
    for (int start : positions[static_cast<unsigned char>(first)]) {
        if (path != nullptr) std::memset(path, 0, 2 * kPathRow);
        char g = cells[std::size_t(start)];
        if (g == ' ') continue;
        cells[std::size_t(start)] = ' ';
        bool found = word[1] == 0 || boogle_check(word + 1, start, path);
        cells[std::size_t(start)] = g;
        if (found) {
            if (recordStart) append(path, start);
            return true;
        }
    }
    return false;
}

// ---- dictionary searches -------------------------------------------------------------

// Words that are refused by a full result set are still scored, so that the
// total is the grid's whole score.
int dico::boogle_scan(int columns, int rows, int minLen, int maxLen, const char* grid, const char* cont,
                      const std::int32_t* points, ScriptList* list) {
    if (!isOK || !gridFits(columns, rows)) return 0;
    Boogle board(columns, rows, grid != nullptr ? grid : "", *this);
    int score = 0;
    for (cell* c = firstAfter(*this, cont); c != nullptr; c = c->next) {
        if (c->len < minLen || c->len > maxLen || !board.quickTest(*c) || !trace(board, c->word(), nullptr)) continue;
        if (list != nullptr) {
            list->emplace_back(c->word());
        } else {
            if (Rset != nullptr) Rset->AddWord(c);
            score += booglePoints(points, c->len);
        }
    }
    return score;
}

void dico::boogle_mot(int columns, int rows, const char* grid, const char* word, char* path) {
    if (path != nullptr) std::memset(path, 0, 2 * Boogle::kPathRow);
    if (!isOK || !gridFits(columns, rows) || word == nullptr || *word == 0) return;
    Boogle board(columns, rows, grid != nullptr ? grid : "", *this);
    if (board.quickTest(word)) trace(board, word, path);
}
