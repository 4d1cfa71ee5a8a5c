// The in-memory dictionary: every word of a load in one block of cells, sorted,
// with a sparse index, the alphabet of the letters met and a letter-count
// vector per word. `dicoA` holds ordinary lists, `dicoP` phonetic ones.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "dico/cell.h"
#include "platform/progress.h"

class DicReaders;
class dicfile;
class ResultSet;
using ScriptList = std::vector<std::string>;  // output list of the script built-ins

// Signature of the sixteen word predicates: (word, value, argument, flag).
class dico;
using Filter = bool (dico::*)(const char* word, const char* value, int argument, int flag);

class dico {
public:
    static constexpr int kMaxWordLen = 99;

    virtual ~dico();
    dico(const dico&) = delete;
    dico& operator=(const dico&) = delete;

    // Display text of a result (into `scratch`, at least 204 bytes) and its length.
    virtual const char* get_RsItem(const cell* c, char* scratch) const = 0;
    virtual int get_RsItemLen(const cell* c) const = 0;
    virtual void SetPhonemes(cell* c) = 0;
    virtual const char* get_mota(const cell* c) const = 0;

    // Upper-cases and strips accents in place unless the list is native-case
    // or phonetic.
    void AutoUpr(char* text) const;
    int ismot(std::string_view word) const;
    int isdebut(std::string_view prefix) const;
    int isfin(std::string_view suffix) const;  // needs the inverse index
    cell* get_index(std::string_view word) const;
    int get_progress(std::string_view word) const;
    cell* get_RandomCell() const;

    // Fills a vector from run lists, writes the expanded letters, inverts the vector.
    void setBits64(const std::uint8_t* codes, const std::uint8_t* counts, std::uint64_t* vector,
                   char* letters) const;
    // Builds sorted letters, vector and run lists of any text; "?" counts jokers.
    void setWordBits64(std::string_view text, std::uint64_t* vector, char* sorted, std::uint8_t* codes,
                       std::uint8_t* counts, int& jokers, bool invert) const;
    void build_inverse();

    // Alphabet position of a byte, or -1 when the letter is not in the alphabet.
    int letterPos(unsigned char c) const { return alphaPos[c]; }
    cell* first() const { return cells; }

    // ---- word predicates and single-word walks --------------------------------
    bool aucun(const char* word, const char* value, int argument, int flag);
    bool inclus(const char* word, const char* value, int argument, int flag);
    bool contient(const char* word, const char* value, int argument, int flag);
    bool contientpas(const char* word, const char* value, int argument, int flag);
    bool masque(const char* word, const char* value, int argument, int flag);
    bool saufmasque(const char* word, const char* value, int argument, int flag);
    bool lexique(const char* word, const char* value, int argument, int flag);
    bool valmin(const char* word, const char* value, int argument, int flag);
    bool valmax(const char* word, const char* value, int argument, int flag);
    bool lgmin(const char* word, const char* value, int argument, int flag);
    bool lgmax(const char* word, const char* value, int argument, int flag);
    bool mot(const char* word, const char* value, int argument, int flag);
    bool saufmot(const char* word, const char* value, int argument, int flag);
    bool joker(const char* word, const char* value, int argument, int flag);
    bool avant(const char* word, const char* value, int argument, int flag);
    bool apres(const char* word, const char* value, int argument, int flag);
    static const std::array<Filter, 16> filters;

    // Mask matching on the result set's joker state; `jokers` are 27 capture bytes.
    bool call_masque(const char* word, const char* mask, std::uint8_t* jokers, int mode);
    // The same match without storing the star and plus captures in the result
    // set: safe on worker threads that share it.
    bool test_masque(const char* word, const char* mask, std::uint8_t* jokers, int mode) const;
    // Reads the joker number after a mask symbol (0 when absent or above 26);
    // answers the position after the digits.
    static const char* set_slot(const char* text, int& n);
    // Splits a copy of the text into the item table (sorted); answers the count.
    int SetItemLex(const char* text);
    bool call_lexique(const char* text) const;
    // Sorts the letters (signed bytes) and removes the "?"; answers their number.
    static int NormeSet(char* letters);
    // Positions that differ over the shorter length plus both leftover tails.
    static int difference(const char* a, const char* b);
    int valmot(const char* word) const;
    void explore(char* value, int minLen, int maxLen, int argument, int flag, const char* startWord,
                 Filter filter);

    // ---- multi-word anagrams ---------------------------------------------------
    // Every way to spell the letters ("?" a joker) as minWords..maxWords words of
    // minLen..maxLen letters in non-decreasing order, none matching a mask of
    // masksText, after the continuation text `after`. The solutions go in
    // dictionary order to `list` (at most listMax, appended under `section` when
    // given) or else to the main result set; `after` then receives the result
    // set's continuation. `clearStop` clears a stop request first; a caller that
    // runs the search on another thread clears it itself before starting it.
    void anagramme_dispatcher(std::mutex* section, char* masksText, char* letters, char* after, int maxWords,
                              int minWords, ZavProgress* window, int minLen, int maxLen, ScriptList* list,
                              int listMax, bool clearStop = true);
    // The same search on the calling thread, into `list` or `set`; with
    // neither it only counts (get_anag_nsol).
    void anagramme_recherche(std::mutex* section, char* masksText, const char* letters, const char* after,
                             int maxWords, int minWords, int minLen, int maxLen, ResultSet* set, ScriptList* list,
                             int listMax);
    // Takes each letter of the word out of `letters` (or a "?" there); false
    // as soon as one is missing.
    bool anagramme_filtre(const char* word, char* letters) const;
    static int get_anag_nsol();
    // Letter-count vectors of every word in one block, in dictionary order:
    // cell number i's at i * max(vecWords, 1). The anagram search scans it
    // without touching the cells.
    const std::uint64_t* vectorBlock() const { return vectors.get(); }

    // ---- grid and assembly searches --------------------------------------------
    // Words traced in a Boggle grid after `cont`: into the result set, answering
    // their total points, or into `list` when there is one.
    int boogle_scan(int columns, int rows, int minLen, int maxLen, const char* grid, const char* cont,
                    const std::int32_t* points, ScriptList* list);
    // Path of one occurrence of the word (two rows of 100 bytes); empty rows when absent.
    void boogle_mot(int columns, int rows, const char* grid, const char* word, char* path);
    // Limits of a puzzle search, and the dictionary answers it has already
    // looked up (made by the first call when absent).
    struct PuzzleLimits {
        int minLen, maxLen, minWords, maxWords;
        class PuzzleWords* words = nullptr;
    };
    // Every order of the sorted fragments (equal ones never swapped), cut into
    // dictionary words in non-decreasing order. Answers false once the search
    // must end (stop request or full result set).
    bool puzzle_recherche(const char* const* items, int count, std::vector<const char*>& chosen, int depth,
                          const PuzzleLimits& limits);
    // Whether the glued fragments can still become words: whole words, then a
    // prefix of some word.
    bool puzzle_possible(const char* const* seq, int count, const PuzzleLimits& limits, int depth) const;
    bool puzzle_solution(const char* const* seq, int count, std::string& solution, const PuzzleLimits& limits,
                         int depth, std::string_view previousWord);
    // Words after `cont` matching the mask whose reversed star capture, put in
    // place of every "*" of the pattern, begins (mode 0) or ends (mode 1) a word.
    void palindrome(const char* mask, const char* pattern, const char* cont, int mode);

    // ---- fields ------------------------------------------------------------------
    int nWords = 0;
    int nIndex = 0;
    int vecWords = 0;
    const std::int32_t* letterValues = nullptr;
    std::size_t allocated = 0;
    bool elimineDoublons = false;
    bool allocOK = false;
    bool isOK = false;
    bool isNatif = false;
    bool inverseBuilt = false;
    bool verbose = false;
    bool phonetic = false;
    std::vector<cell*> index;     // cell number 8 * i
    std::vector<cell*> invIndex;  // every 8th inverse cell
    char JeuDeLettres[256] = {};
    std::vector<std::string> files;
    std::array<char*, 256> items{};  // fragment table of lexique, puzzles and masks
    std::vector<char> itemText;      // storage of the items' texts
    std::size_t byteTotal = 0;

protected:
    dico(std::vector<std::string> files, ZavProgress* window, bool elimineDoublons, bool verbose,
         const std::int32_t* letterValues);
    // Counting pass, then the cell block and the index; false when the load
    // stops there (the reason is already reported).
    bool prepareLoad();
    // Filling and vector passes after `prepareLoad`; sets `isOK`.
    void init(bool afficheTailleDico);

private:
    template <class OnWord>
    bool merge(bool report, OnWord&& onWord);
    bool build_dico_list(DicReaders& readers);
    int check(std::string& previous, const dicfile& reader, bool report);
    struct Accepted;  // the words kept by the counting pass
    bool phase1(Accepted& accepted);
    void phase2(const Accepted& accepted);
    void phase3();
    void fillCell(cell* c);
    cell* placeCell(std::uint8_t* at, std::string_view line, int number);
    void setAlphabet(std::string alphabet);
    void showSizeBox() const;
    int firstIndexNotAbove(const std::vector<cell*>& idx, std::string_view target) const;

    platform::Progress progress;
    std::unique_ptr<Accepted> accepted;        // from the counting pass until the filling pass
    std::unique_ptr<std::uint8_t[]> block;     // the cells
    std::unique_ptr<std::uint64_t[]> vectors;  // the letter-count vectors
    std::unique_ptr<std::uint8_t[]> invBlock;  // the inverse cells
    cell* cells = nullptr;
    cell* invCells = nullptr;
    std::array<std::int16_t, 256> alphaPos{};
    std::array<char, 256> upper{};  // AutoUpr translation
};

class dicoA final : public dico {
public:
    dicoA(std::vector<std::string> files, ZavProgress* window, bool afficheTailleDico, bool elimineDoublons,
          bool verbose, const std::int32_t* letterValues);
    const char* get_RsItem(const cell* c, char* scratch) const override;
    int get_RsItemLen(const cell* c) const override;
    void SetPhonemes(cell*) override {}
    const char* get_mota(const cell* c) const override;
};

class dicoP final : public dico {
public:
    dicoP(std::vector<std::string> files, ZavProgress* window, bool afficheTailleDico, bool elimineDoublons,
          bool verbose, const std::int32_t* letterValues, std::string_view phonemesChoix,
          std::string_view phonemesRef);
    const char* get_RsItem(const cell* c, char* scratch) const override;
    int get_RsItemLen(const cell* c) const override;
    void SetPhonemes(cell* c) override;
    const char* get_mota(const cell* c) const override;

    char phonemesChoix[40] = {};
    char phonemesRef[40] = {};
};

// Size in bytes of a cell whose source line has L characters.
std::size_t cellSize(int L, bool phonetic);
