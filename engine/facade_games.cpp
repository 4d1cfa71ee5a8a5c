// Facade operations of ladders, palindromes, Boggle and puzzles: each checks
// that a dictionary is loaded, upper-cases its texts, clears the result set and
// runs its search on the calling thread.
#include <cstring>
#include <initializer_list>
#include <new>

#include "dico/boggle.h"
#include "dico/ladders.h"
#include "dico/result_set.h"
#include "globals.h"
#include "platform/engine_flags.h"
#include "platform/log.h"
#include "zav_engine.h"

namespace {

constexpr int kLadderBuckets = 0xFFFF;
constexpr int kMaxGridSide = 254;  // path records hold coordinates + 1 in single bytes

// Runs a search; an engine failure (fatal error, memory) answers -1.
template <class Search>
int guarded(Search&& search) {
    try {
        return search();
    } catch (const FatalError&) {
        return -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// Upper-cases the request's texts (null ones are skipped) and empties the
// result set, which takes the dictionary and the letter values of the search.
void prepare(const std::int32_t* letterValues, std::initializer_list<char*> texts) {
    for (char* t : texts)
        if (t != nullptr) Dico->AutoUpr(t);
    Rset->Init(Dico, letterValues);
}

bool gridSize(int columns, int rows) {
    return columns >= 2 && rows >= 2 && columns <= kMaxGridSide && rows <= kMaxGridSide;
}

// Letters beyond columns x rows would be dropped without a word: the grid is
// refused instead, and the log says why.
bool gridTextFits(int columns, int rows, const char* grid) {
    if (::Boogle::fits(columns, rows, grid)) return true;
    AddLog("Boogle : la grille a trop de lettres pour %d colonnes et %d lignes (%d cases)", columns, rows,
           columns * rows);
    return false;
}

}  // namespace

int ZavEngine::EchelleCible(char* start, char* target) {
    if (!ready()) return -2;
    if (start == nullptr || target == nullptr) return -1;
    prepare(letterValues, {start, target});
    return guarded([&] { return SouchesEscalettres(kLadderBuckets, *Dico).Cible(*Rset, start, target); });
}

int ZavEngine::EchelleDistance(char* word, int distance, char* cont) {
    if (!ready()) return -2;
    if (word == nullptr) return -1;
    prepare(letterValues, {word, cont});
    int result = guarded([&] {
        return SouchesEscalettres(kLadderBuckets, *Dico).Distance(*Rset, word, distance, cont != nullptr ? cont : "");
    });
    handBack(cont);
    return result;
}

int ZavEngine::CarollCible(char* start, char* target) {
    if (!ready()) return -2;
    if (start == nullptr || target == nullptr) return -1;
    prepare(letterValues, {start, target});
    return guarded(
        [&] { return SouchesDoublets(kLadderBuckets, int(std::strlen(start)), *Dico).Cible(*Rset, start, target); });
}

int ZavEngine::CarollDistance(char* word, int distance, char* cont) {
    if (!ready()) return -2;
    if (word == nullptr) return -1;
    prepare(letterValues, {word, cont});
    int result = guarded([&] {
        SouchesDoublets ladders(kLadderBuckets, int(std::strlen(word)), *Dico);
        return ladders.Distance(*Rset, word, distance, cont != nullptr ? cont : "");
    });
    handBack(cont);
    return result;
}

int ZavEngine::Palindrome(char* text1, char* text2, char* cont, int flag) {
    if (!ready()) return -2;
    if (text1 == nullptr || text2 == nullptr) return -1;
    prepare(letterValues, {text1, text2, cont});
    int result = guarded([&] {
        Dico->build_inverse();
        if (flag != 0)
            Dico->palindrome(*Rset, text1, text2, cont, 1);
        else
            Dico->palindrome(*Rset, text2, text1, cont, 0);
        return 0;
    });
    handBack(cont);
    return result;
}

int ZavEngine::Boogle(int* score, int columns, int rows, int minLen, int maxLen, char* grid, char* cont) {
    if (!ready() || !gridSize(columns, rows)) return -2;
    if (grid == nullptr || !gridTextFits(columns, rows, grid)) return -1;
    prepare(letterValues, {grid, cont});
    user_want_stop = false;
    int result = guarded([&] {
        int total = Dico->boogle_scan(Rset, columns, rows, minLen, maxLen, grid, cont, tabPoints, nullptr);
        if (score != nullptr) *score = total;
        return 0;
    });
    handBack(cont);
    return result;
}

int ZavEngine::BoogleMot(int columns, int rows, int, int, char* grid, char* word, char* path) {
    if (!ready() || !gridSize(columns, rows)) return -2;
    if (grid == nullptr || word == nullptr || path == nullptr) return -1;
    std::memset(path, 0, 2 * ::Boogle::kPathRow);
    if (!gridTextFits(columns, rows, grid)) return -1;
    user_want_stop = false;
    Dico->AutoUpr(grid);
    Dico->AutoUpr(word);
    return guarded([&] {
        Dico->boogle_mot(columns, rows, grid, word, path);
        return 0;
    });
}

// A stop request left over from an earlier search would end this one at once.
int ZavEngine::Puzzle(char* pieces, int minLen, int maxLen, int minWords, int maxWords) {
    if (!ready()) return -2;
    if (pieces == nullptr) return -1;
    prepare(letterValues, {pieces});
    user_want_stop = false;
    return guarded([&] {
        ItemTable items;
        int count = dico::SetItemLex(pieces, items);
        std::vector<const char*> chosen;
        Dico->puzzle_recherche(items.data(), count, chosen, 0, {minLen, maxLen, minWords, maxWords, Rset});
        return 0;
    });
}
