// Boggle: the grid with its neighbours and letter positions, the quick letter
// test, the tracing of words through unused adjacent cells, and the two
// dictionary searches built on them (every word of a grid, the path of one).
#include "dico/boggle.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "dico/dico.h"
#include "dico/result_set.h"
#include "platform/engine_flags.h"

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

// Trace answers of the words of one scan by trace key (Boogle::traceKey), so
// that an area of "?" is searched once per word shape rather than per word.
// Most grids trace every word in a few steps, and a lookup would cost more
// than the trace: answers are kept once some trace of the scan was costly.
class TraceAnswers {
public:
    static constexpr std::size_t kMaxAnswers = std::size_t(1) << 16;
    static constexpr std::uint32_t kCostly = 256;  // steps

    bool traced(Boogle& board, const cell& c) {
        if (!keeping) {
            bool found = board.trace(c.word(), nullptr);
            keeping = board.hasJokers() && board.lastSteps() > kCostly;
            if (keeping && !board.stopped()) answers.emplace(key(board, c), found);
            return found;
        }
        std::string shape = key(board, c);
        if (auto at = answers.find(shape); at != answers.end()) return at->second;
        bool found = board.trace(c.word(), nullptr);
        if (board.stopped()) return false;
        if (answers.size() >= kMaxAnswers) answers.clear();  // memory stays bounded
        answers.emplace(std::move(shape), found);
        return found;
    }

private:
    static std::string key(const Boogle& board, const cell& c) {
        return board.traceKey(std::string_view(c.word(), c.len));
    }

    bool keeping = false;
    std::unordered_map<std::string, bool> answers;
};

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
            if (c != '?' && c != ' ') held[static_cast<unsigned char>(c)] = true;
        }
    seen.assign(cells.size(), 0);
    prepareQuickTest();
}

bool Boogle::fits(int columns, int rows, std::string_view text) {
    if (columns < 1 || rows < 1) return false;
    std::size_t n = std::size_t(columns) * std::size_t(rows);
    return text.size() <= n || text.find_first_not_of(' ', n) == std::string_view::npos;
}

std::string Boogle::traceKey(std::string_view word) const {
    std::string key(word);
    for (char& c : key)
        if (!held[static_cast<unsigned char>(c)]) c = '?';
    return key;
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

bool Boogle::step() {
    if (halted) return false;
    ++steps;
    if (steps % kStopPoll == 0 && user_want_stop.load(std::memory_order_relaxed)) halted = true;
    return !halted;
}

// A breadth-first pass over the unused cells (used ones are blanked) that
// could hold a letter of `rest`; a path for `rest` can only use such cells,
// each for one letter, "?" cells for any.
bool Boogle::canHold(int from, const char* rest) {
    std::array<int, 256> need{};
    std::size_t len = 0;
    for (const char* r = rest; *r != 0; ++r, ++len) ++need[static_cast<unsigned char>(*r)];
    if (++stamp == 0) {
        std::fill(seen.begin(), seen.end(), 0);
        stamp = 1;
    }
    std::array<int, 256> have{};
    std::size_t reached = 0;
    int anyLetter = 0;
    queue.assign(1, from);
    for (std::size_t q = 0; q < queue.size(); ++q) {
        int at = queue[q];
        for (int k = 0; k < neighbourCount[std::size_t(at)]; ++k) {
            int n = neighbours[std::size_t(at)][std::size_t(k)];
            char g = cells[std::size_t(n)];
            if (seen[std::size_t(n)] == stamp || g == ' ' || (g != '?' && need[static_cast<unsigned char>(g)] == 0))
                continue;
            seen[std::size_t(n)] = stamp;
            ++reached;
            if (g == '?')
                ++anyLetter;
            else
                ++have[static_cast<unsigned char>(g)];
            queue.push_back(n);
        }
    }
    if (reached < len) return false;
    if (anyLetter >= int(len)) return true;
    int missing = 0;
    for (const char* r = rest; *r != 0; ++r) {
        auto c = static_cast<unsigned char>(*r);
        if (need[c] > have[c]) missing += need[c] - have[c];
        need[c] = 0;  // each letter counted once
    }
    return missing <= anyLetter;
}

// A used cell is blanked while the rest of the word is traced from it, so
// that no cell serves twice in one word.
bool Boogle::boogle_check(const char* rest, int from, char* path) {
    if (!step()) return false;
    const auto& around = neighbours[std::size_t(from)];
    for (int k = 0; k < neighbourCount[std::size_t(from)]; ++k) {
        int n = around[std::size_t(k)];
        char g = cells[std::size_t(n)];
        if (g == ' ' || (g != '?' && g != rest[0])) continue;
        bool found = rest[1] == 0;
        if (!found) {
            cells[std::size_t(n)] = ' ';
            found = (steps < kStepsAlone || canHold(n, rest + 1)) && boogle_check(rest + 1, n, path);
            cells[std::size_t(n)] = g;
        }
        if (found) {
            append(path, n);
            return true;
        }
        if (halted) return false;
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
        if (halted) return false;
    }
    return false;
}

bool Boogle::trace(const char* word, char* path) {
    steps = 0;
    return boogle_explore(word[0], word, path, path != nullptr) ||
           (hasJokers() && boogle_explore('?', word, path, path != nullptr));
}

// ---- dictionary searches -------------------------------------------------------------

// Words that are refused by a full result set are still scored, so that the
// total is the grid's whole score. A grid whose text does not fit its cells
// finds nothing: the facade refuses it with a message first.
int dico::boogle_scan(ResultSet* set, int columns, int rows, int minLen, int maxLen, const char* grid, const char* cont,
                      const std::int32_t* points, ScriptList* list) const {
    if (grid == nullptr) grid = "";
    if (!isOK || !gridFits(columns, rows) || !Boogle::fits(columns, rows, grid)) return 0;
    Boogle board(columns, rows, grid, *this);
    TraceAnswers answers;
    int score = 0;
    for (cell* c = firstAfter(*this, cont); c != nullptr && !board.stopped(); c = c->next) {
        if (c->len < minLen || c->len > maxLen || !board.quickTest(*c) || !answers.traced(board, *c)) continue;
        if (list != nullptr) {
            list->emplace_back(c->word());
        } else {
            if (set != nullptr) set->AddWord(c);
            score += booglePoints(points, c->len);
        }
    }
    return score;
}

void dico::boogle_mot(int columns, int rows, const char* grid, const char* word, char* path) const {
    if (path != nullptr) std::memset(path, 0, 2 * Boogle::kPathRow);
    if (grid == nullptr) grid = "";
    if (!isOK || !gridFits(columns, rows) || !Boogle::fits(columns, rows, grid) || word == nullptr || *word == 0)
        return;
    Boogle board(columns, rows, grid, *this);
    if (board.quickTest(word)) board.trace(word, path);
}
