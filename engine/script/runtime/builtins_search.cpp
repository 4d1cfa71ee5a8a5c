// Multi-word anagrams and Boggle for scripts: `Anagramme` (a count),
// `Anagrammeliste` and `Anagrammelistethread` (lists of solutions) and
// `Boggle` (the words a grid holds). The dictionary is shared and read-only;
// each call builds its own candidates, scanners and grid, so that script
// threads search at the same time without sharing any scratch.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dico/dico.h"
#include "platform/engine_flags.h"
#include "script/front/handlers.h"
#include "script/runtime/builtins_support.h"
#include "script/runtime/zavvm.h"
#include "script/values/phtoken.h"
#include "script/values/vecteur.h"

using namespace opsupport;

namespace {

struct AnagramLimits {
    int minWords, maxWords, minLen, maxLen;
};

// A count or a length of a search: the integer value, kept within int.
int limit(const token* value) { return int(std::clamp<std::int64_t>(value->get_long(), INT_MIN, INT_MAX)); }

// Limits read from the four operands above `first` (minWords first).
AnagramLimits limitsAt(const stack* operands, int first) {
    return {limit(operand(operands, first)), limit(operand(operands, first - 1)), limit(operand(operands, first - 2)),
            limit(operand(operands, first - 3))};
}

// A search text written as the dictionary's words are (capitals without
// accents unless the list keeps its own case).
std::string searchText(const dico& words, const token* value) {
    std::string text(textOf(value));
    words.AutoUpr(text.data());
    return text;
}

// A search must not clear a stop request of the run, and one cut short by a
// stop request is performed again when the run resumes.
void stopPoint() {
    if (user_want_stop.load()) throw FatalError{kStopInsideInstruction};
}

// The texts as a new list of the thread's heap.
vecteur* listOf(ZAVThread& thread, const ScriptList& texts) {
    std::unique_ptr<vecteur> list(newList(thread.heap()));
    for (const std::string& text : texts) list->add(new (thread.heap()) phtoken(thread.heap(), text));
    return list.release();
}

// Operands: max, minWords, maxWords, minLen, maxLen, letters. The solutions
// are gathered on the calling thread in both forms (the multi-threaded
// search collects its jobs there too), so the list needs no lock.
void anagramList(ZAVThread& thread, stack* operands, bool threaded) {
    int most = limit(operand(operands, 6));
    AnagramLimits l = limitsAt(operands, 5);
    ScriptList found;
    if (auto words = thread.vm().dictionary(); words && most > 0) {
        std::string letters = searchText(*words, operand(operands, 1));
        stopPoint();
        if (threaded) {
            char after[dico::kMaxWordLen + 1] = "";
            words->anagramme_dispatcher(nullptr, nullptr, "", letters.c_str(), after, l.maxWords, l.minWords,
                                        thread.window(), l.minLen, l.maxLen, &found, most, false);
        } else {
            words->anagramme_recherche(nullptr, "", letters.c_str(), "", l.maxWords, l.minWords, l.minLen, l.maxLen,
                                       nullptr, &found, most, false);
        }
        stopPoint();
    }
    yieldList(thread, operands, 6, listOf(thread, found));
}

}  // namespace

// Operands: minWords, maxWords, minLen, maxLen, letters; counts without keeping.
void zavh::anagramme(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    AnagramLimits l = limitsAt(operands, 5);
    std::int64_t count = 0;
    if (auto words = thread.vm().dictionary()) {
        std::string letters = searchText(*words, operand(operands, 1));
        stopPoint();
        words->anagramme_recherche(nullptr, "", letters.c_str(), "", l.maxWords, l.minWords, l.minLen, l.maxLen,
                                   nullptr, nullptr, 0, false);
        stopPoint();
        count = dico::get_anag_nsol();
    }
    yieldInteger(thread, operands, 5, count);
}

void zavh::anagrammeliste(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    anagramList(thread, operands, false);
}

void zavh::anagrammelistethread(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    anagramList(thread, operands, true);
}

// Operands: columns, rows, grid. Every length of word counts; the grid must
// fill columns x rows cells exactly (a negative side never does).
void zavh::boggle(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::int64_t columns = operand(operands, 3)->get_long(), rows = operand(operands, 2)->get_long();
    std::string grid(textOf(operand(operands, 1)));
    auto length = std::int64_t(grid.size());
    bool sized = columns >= 1 && rows >= 1 && columns <= length && rows <= length && columns * rows == length;
    if (!sized)
        fin("Boggle : dimensions de la grille %lld x %lld incompatibles avec la longueur %lld du texte",
            static_cast<long long>(columns), static_cast<long long>(rows), static_cast<long long>(length));
    ScriptList found;
    if (auto words = thread.vm().dictionary()) {
        words->AutoUpr(grid.data());
        stopPoint();
        words->boogle_scan(nullptr, int(columns), int(rows), 1, dico::kMaxWordLen, grid.c_str(), "", nullptr, &found);
        stopPoint();
    }
    yieldList(thread, operands, 3, listOf(thread, found));
}
