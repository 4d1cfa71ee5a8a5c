// The in-memory dictionary: every word of a load in one block of cells, sorted,
// with a sparse index, the alphabet of the letters met and a letter-count
// vector per word. `dicoA` holds ordinary lists, `dicoP` phonetic ones.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "dico/cell.h"
#include "dico/search_context.h"
#include "platform/progress.h"

class DicReaders;
class dicfile;
namespace dicoimage {
class Region;
}
class ResultSet;
using ScriptList = std::vector<std::string>;  // output list of the script built-ins

// Signature of the sixteen word predicates: (search, word, value, argument,
// flag). The search brings the result set whose joker state they share.
class dico;
using Filter = bool (dico::*)(SearchContext& s, const char* word, const char* value, int argument, int flag) const;

class dico {
public:
    static constexpr int kMaxWordLen = 99;

    virtual ~dico();
    dico(const dico&) = delete;
    dico& operator=(const dico&) = delete;

    // Display text of a result (into `scratch`, at least 204 bytes) and its length.
    virtual const char* get_RsItem(const cell* c, char* scratch) const = 0;
    virtual int get_RsItemLen(const cell* c) const = 0;
    // Whether that display text is always the cell's word itself.
    virtual bool showsWord() const = 0;
    virtual void SetPhonemes(cell* c) = 0;
    virtual const char* get_mota(const cell* c) const = 0;

    // Upper-cases and strips accents in place unless the list is native-case
    // or phonetic.
    void AutoUpr(char* text) const;
    int ismot(std::string_view word) const;
    int isdebut(std::string_view prefix) const;
    int isfin(std::string_view suffix) const;  // false until build_inverse has run
    cell* get_index(std::string_view word) const;
    int get_progress(std::string_view word) const;
    cell* get_RandomCell() const;

    // Fills a vector from run lists, writes the expanded letters, inverts the vector.
    void setBits64(const std::uint8_t* codes, const std::uint8_t* counts, std::uint64_t* vector, char* letters) const;
    // Builds sorted letters, vector and run lists of any text; "?" counts jokers.
    void setWordBits64(std::string_view text, std::uint64_t* vector, char* sorted, std::uint8_t* codes,
                       std::uint8_t* counts, int& jokers, bool invert) const;
    // Builds the inverse index once; any thread may ask, the first one builds.
    void build_inverse() const;

    // Alphabet position of a byte, or -1 when the letter is not in the alphabet.
    int letterPos(unsigned char c) const { return alphaPos[c]; }
    cell* first() const { return cells; }

    // ---- word predicates and single-word walks --------------------------------
    bool aucun(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool inclus(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool contient(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool contientpas(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool masque(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool saufmasque(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool lexique(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool valmin(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool valmax(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool lgmin(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool lgmax(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool mot(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool saufmot(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool joker(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool avant(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    bool apres(SearchContext& s, const char* word, const char* value, int argument, int flag) const;
    static const std::array<Filter, 16> filters;

    // Mask matching on the result set's alphabets; `jokers` are 27 capture
    // bytes, star and plus captures go to the result set.
    bool call_masque(ResultSet& rs, const char* word, const char* mask, std::uint8_t* jokers, int mode) const;
    // Reads the joker number after a mask symbol (0 when absent or above 26);
    // answers the position after the digits.
    static const char* set_slot(const char* text, int& n);
    // Splits a copy of the text into the item table (sorted); answers the count.
    static int SetItemLex(const char* text, ItemTable& items);
    static bool call_lexique(const char* text, const ItemTable& items);
    // Sorts the letters (signed bytes) and removes the "?"; answers their number.
    static int NormeSet(char* letters);
    // Positions that differ over the shorter length plus both leftover tails.
    static int difference(const char* a, const char* b);
    static int valmot(const char* word, const std::int32_t* letterValues);
    // The walk over the words after `startWord` into the search's result set;
    // it ends early on a full result set or a stop request.
    void explore(SearchContext& s, char* value, int minLen, int maxLen, int argument, int flag, const char* startWord,
                 Filter filter) const;

    // ---- multi-word anagrams ---------------------------------------------------
    // Every way to spell the letters ("?" a joker) as minWords..maxWords words of
    // minLen..maxLen letters in non-decreasing order, none matching a mask of
    // masksText (matched on the joker alphabets of `set`, or on the whole
    // alphabet without one), after the continuation text `after`. The
    // solutions go in dictionary order to `list` (at most listMax, appended
    // under `section` when given) or else to `set`, and `after` then receives
    // its continuation; with neither the search only counts. `clearStop` clears
    // a stop request first; a caller that runs the search on another thread
    // clears it itself before starting it.
    void anagramme_dispatcher(ResultSet* set, std::mutex* section, const char* masksText, const char* letters,
                              char* after, int maxWords, int minWords, ZavProgress* window, int minLen, int maxLen,
                              ScriptList* list, int listMax, bool clearStop = true) const;
    // The same search on the calling thread (get_anag_nsol counts its solutions).
    // A script thread keeps the run's stop request (`clearStop` false).
    void anagramme_recherche(std::mutex* section, const char* masksText, const char* letters, const char* after,
                             int maxWords, int minWords, int minLen, int maxLen, ResultSet* set, ScriptList* list,
                             int listMax, bool clearStop = true) const;
    // Takes each letter of the word out of `letters` (or a "?" there); false
    // as soon as one is missing.
    bool anagramme_filtre(const char* word, char* letters) const;
    static int get_anag_nsol();
    // Letter-count vectors of every word in one block, in dictionary order:
    // cell number i's at i * max(vecWords, 1). The anagram search scans it
    // without touching the cells.
    const std::uint64_t* vectorBlock() const { return vectors; }
    // Cell number i's size in 8-byte units, in dictionary order: with the
    // vector block, a walk reaches the cells it wants without reading the
    // others.
    const std::uint8_t* cellSteps() const { return steps; }
    // The number of a cell of this dictionary.
    std::size_t cellNumber(const cell* c) const;
    // Whether the cells came from an image in the user's cache.
    bool fromImage() const { return region != nullptr && !imageMade; }

    // ---- grid and assembly searches --------------------------------------------
    // Words traced in a Boggle grid after `cont`: into `set`, answering their
    // total points, or into `list` when there is one. A stop request ends the
    // walk with the words found so far.
    int boogle_scan(ResultSet* set, int columns, int rows, int minLen, int maxLen, const char* grid, const char* cont,
                    const std::int32_t* points, ScriptList* list) const;
    // Path of one occurrence of the word (two rows of 100 bytes); empty rows when absent.
    void boogle_mot(int columns, int rows, const char* grid, const char* word, char* path) const;
    // Limits of a puzzle search, the result set its solutions go to, and the
    // dictionary answers it has already looked up (made by the first call
    // when absent).
    struct PuzzleLimits {
        int minLen, maxLen, minWords, maxWords;
        ResultSet* set = nullptr;
        class PuzzleWords* words = nullptr;
    };
    // Every order of the sorted fragments (equal ones never swapped), cut into
    // dictionary words in non-decreasing order. Answers false once the search
    // must end (stop request or full result set).
    bool puzzle_recherche(const char* const* items, int count, std::vector<const char*>& chosen, int depth,
                          const PuzzleLimits& limits) const;
    // Whether the glued fragments can still become words: whole words, then a
    // prefix of some word.
    bool puzzle_possible(const char* const* seq, int count, const PuzzleLimits& limits, int depth) const;
    bool puzzle_solution(const char* const* seq, int count, std::string& solution, const PuzzleLimits& limits,
                         int depth, std::string_view previousWord) const;
    // Words after `cont` matching the mask whose reversed star capture, put in
    // place of every "*" of the pattern, begins (mode 0) or ends (mode 1) a word.
    // Mode 1 builds the inverse index first.
    void palindrome(ResultSet& rs, const char* mask, const char* pattern, const char* cont, int mode) const;

    // ---- fields ------------------------------------------------------------------
    int nWords = 0;
    int nIndex = 0;
    int vecWords = 0;
    const std::int32_t* letterValues = nullptr;  // as given at load; searches take their caller's
    std::size_t allocated = 0;
    bool elimineDoublons = false;
    bool allocOK = false;
    bool isOK = false;
    bool isNatif = false;
    bool verbose = false;
    bool phonetic = false;
    std::vector<cell*> index;  // cell number 8 * i
    char JeuDeLettres[256] = {};
    std::vector<std::string> files;
    std::size_t byteTotal = 0;

protected:
    dico(std::vector<std::string> files, ZavProgress* window, bool elimineDoublons, bool verbose,
         const std::int32_t* letterValues);
    // Counting pass, then the cell block and the index; false when the load
    // stops there (the reason is already reported).
    bool prepareLoad();
    // Filling and vector passes after `prepareLoad`; sets `isOK`.
    void init(bool afficheTailleDico);
    // Takes the cells, vectors and index from the image of these files and
    // options (`phonemes` for a phonetic load) when there is a sound one;
    // otherwise remembers the key, so that the load makes the image.
    bool loadImage(bool afficheTailleDico, std::string_view phonemes);

private:
    template <class OnWord>
    bool merge(bool report, OnWord&& onWord);
    bool build_dico_list(DicReaders& readers);
    int check(std::string_view previous, const dicfile& reader, bool report);
    struct Accepted;  // the words kept by the counting pass
    bool phase1(Accepted& accepted);
    // The alphabet of the letters met by the counting pass.
    void phase2(const Accepted& accepted);
    // Every cell with its sorted letters, run lists and letter-count vector,
    // in one pass split between two threads on a large load.
    void phase3(const Accepted& accepted);
    // Cells of the accepted lines [first, last), the first one at `at`.
    void fillCells(const Accepted& accepted, int first, int last, std::uint8_t* at, bool postProgress);
    cell* placeCell(std::uint8_t* at, std::string_view line, int len, int number);
    class LetterTally;  // the letters of one word, counted
    void setLetters(cell* c, LetterTally& tally, std::size_t words) const;
    void setAlphabet(std::string alphabet);
    void showSizeBox() const;
    int firstIndexNotAbove(const std::vector<cell*>& idx, std::string_view target) const;

    platform::Progress progress;
    void allocateCells();
    void saveImage();
    void finishLoad(bool afficheTailleDico);

    std::unique_ptr<Accepted> accepted;  // from the counting pass until the filling pass
    // The cells and the letter-count vectors: on the heap, or in the region of
    // an image (made by this load, or mapped from the cache).
    std::unique_ptr<std::uint8_t[]> heapCells;
    std::unique_ptr<std::uint64_t[]> heapVectors;
    std::unique_ptr<std::uint8_t[]> heapSteps;
    std::unique_ptr<dicoimage::Region> region;
    std::string imageKey;
    bool imageMade = false;
    std::uint8_t* block = nullptr;
    std::uint64_t* vectors = nullptr;
    std::uint8_t* steps = nullptr;
    cell* cells = nullptr;
    // The inverse index, made on the first request by build_inverse (under
    // inverseLock) and read-only once inverseBuilt is set.
    mutable std::mutex inverseLock;
    mutable std::atomic<bool> inverseBuilt{false};
    mutable std::unique_ptr<std::uint8_t[]> invBlock;  // the inverse cells
    mutable std::vector<cell*> invIndex;               // every 8th inverse cell
    mutable cell* invCells = nullptr;
    std::array<std::int16_t, 256> alphaPos{};
    std::array<char, 256> upper{};  // AutoUpr translation
};

class dicoA final : public dico {
public:
    dicoA(std::vector<std::string> files, ZavProgress* window, bool afficheTailleDico, bool elimineDoublons,
          bool verbose, const std::int32_t* letterValues);
    const char* get_RsItem(const cell* c, char* scratch) const override;
    int get_RsItemLen(const cell* c) const override;
    bool showsWord() const override { return true; }
    void SetPhonemes(cell*) override {}
    const char* get_mota(const cell* c) const override;
};

class dicoP final : public dico {
public:
    dicoP(std::vector<std::string> files, ZavProgress* window, bool afficheTailleDico, bool elimineDoublons,
          bool verbose, const std::int32_t* letterValues, std::string_view phonemesChoix, std::string_view phonemesRef);
    const char* get_RsItem(const cell* c, char* scratch) const override;
    int get_RsItemLen(const cell* c) const override;
    bool showsWord() const override { return false; }
    void SetPhonemes(cell* c) override;
    const char* get_mota(const cell* c) const override;

    char phonemesChoix[40] = {};
    char phonemesRef[40] = {};
};

// Size in bytes of a cell whose source line has L characters.
std::size_t cellSize(int L, bool phonetic);
