// Entry points of the multi-word anagram search on the dictionary (single
// thread and multi-threaded), the letter filter of the script built-in
// `Inclus`, the per-thread solution count, and the facade's search thread.
#include "dico/anagram.h"

#include <cstring>

#include "dico/anag_dispatcher.h"
#include "dico/mask.h"
#include "dico/result_set.h"
#include "platform/engine_flags.h"
#include "platform/log.h"

namespace {

// Solutions of the calling thread's last search (get_anag_nsol).
thread_local int nSol = 0;

// Hands every solution straight to the output (single-thread search).
class OutputSink final : public AnagSink {
public:
    explicit OutputSink(AnagOutput& output_) : output(output_) {}
    // The output's answer is passed through, so when the output wants no more solutions the scan
    // ends early.
    bool emit(std::string_view solution) override { return output.add(solution); }

private:
    AnagOutput& output;
};

struct AnagRequest {
    const ResultSet* set;  // joker alphabets of the masks, when given
    const char* masksText;
    const char* letters;
    const char* after;
    int maxWords, minWords, minLen, maxLen;
};

// Letter set, limits and the top depth's candidates: what every job shares.
// The exclusion masks are the items of a table made from the masks' text.
std::unique_ptr<AnagPlan> prepare(const dico& d, const AnagRequest& r) {
    // A null letter text or continuation text is read as empty.
    AnagLetters letters(d, r.letters != nullptr ? r.letters : "");
    AnagData data{r.after != nullptr ? r.after : "", r.maxWords, r.minWords, r.minLen, r.maxLen};
    data.normalize(letters.total());
    data.phonetic = d.phonetic;
    ItemTable masks;
    std::vector<const char*> maskTexts;
    // Masks are split into items only when their text is not empty; the item table ends with a
    // null pointer.
    if (r.masksText != nullptr && *r.masksText != 0) {
        dico::SetItemLex(r.masksText, masks);
        // These pointers point into `masks`, which lives until this function returns, after
        // filterCandidates has read them.
        for (const char* const* item = masks.data(); *item != nullptr; ++item) maskTexts.push_back(*item);
    }
    // The joker alphabets come from the result set when one is given, else from the dictionary's
    // own JeuDeLettres.
    JokerAlphabets alphabets = r.set != nullptr ? JokerAlphabets(*r.set) : JokerAlphabets(d.JeuDeLettres);
    return makeAnagPlan(filterCandidates(d, letters, data, maskTexts, alphabets), letters, data);
}

void handBack(const ResultSet* set, char* after) {
    if (after == nullptr) return;
    // The continuation is set to the last word only when the set is full; otherwise it becomes
    // empty. It holds at most 99 characters plus the terminator, so `after` needs 100 bytes.
    std::size_t n = set != nullptr && set->isFull() ? strnlen(set->getLastWord(), 99) : 0;
    std::memcpy(after, set != nullptr ? set->getLastWord() : "", n);
    after[n] = 0;
}

}  // namespace

void dico::anagramme_recherche(std::mutex* section, const char* masksText, const char* letters, const char* after,
                               int maxWords, int minWords, int minLen, int maxLen, ResultSet* set, ScriptList* list,
                               int listMax, bool clearStop) const {
    // The count is reset before the isOK test, so a call on a dictionary that is not ready reports
    // 0 solutions.
    nSol = 0;
    if (!isOK) return;
    if (clearStop) user_want_stop = false;
    try {
        auto plan = prepare(*this, {set, masksText, letters, after, maxWords, minWords, minLen, maxLen});
        // When a list is given, the result set is not passed to the output.
        AnagOutput output{list != nullptr ? nullptr : set, list, listMax, section};
        OutputSink sink(output);
        AnagStops stops;
        auto scan = plan->scanner(stops);
        // Candidates below the continuation's first word cannot start a useful solution, so the
        // scan starts at firstUseful.
        scan->run(plan->firstUseful(), plan->size(), sink);
        nSol = int(scan->found());
    } catch (const std::bad_alloc&) {
        fin("dico::anagramme_recherche : échec allocation setnorme");
    }
}

void dico::anagramme_dispatcher(ResultSet* set, std::mutex* section, const char* masksText, const char* letters,
                                char* after, int maxWords, int minWords, ZavProgress* window, int minLen, int maxLen,
                                ScriptList* list, int listMax, bool clearStop) const {
    nSol = 0;
    if (!isOK) return;
    if (clearStop) user_want_stop = false;
    std::unique_ptr<AnagPlan> plan;
    try {
        plan = prepare(*this, {set, masksText, letters, after, maxWords, minWords, minLen, maxLen});
    } catch (const std::bad_alloc& e) {
        fin("Erreur interne %s dans constructeur Anagdispatcher, i = %d", e.what(), 0);
    }
    AnagOutput output{list != nullptr ? nullptr : set, list, listMax, section};
    AnagDispatcher dispatcher(*plan, output, window);
    nSol = int(dispatcher.run());
    // The continuation is handed back only when the solutions went to the result set.
    if (list == nullptr) handBack(set, after);
}

// Each letter of `word` takes away one equal character of `letters`, or else one "?", and the
// answer is false as soon as neither is left; `letters` keeps what remains. For example, "ab"
// against "a?c" leaves "?c" and then "c", and the answer is true.
bool dico::anagramme_filtre(const char* word, char* letters) const {
    for (; *word != 0; ++word) {
        char* at = std::strchr(letters, *word);
        if (at == nullptr) at = std::strchr(letters, '?');
        if (at == nullptr) return false;
        // The length plus one also moves the terminator, so the remaining letters close up over
        // the taken one.
        std::memmove(at, at + 1, std::strlen(at + 1) + 1);
    }
    return true;
}

// nSol is thread_local, so this answers for the calling thread's last search only.
int dico::get_anag_nsol() { return nSol; }

// ---- AnagThread -------------------------------------------------------------

AnagThread::AnagThread(const dico& d, const Request& request, Done done)
    : thread(&AnagThread::Execute, this, std::ref(d), request, std::move(done)) {}

// `closing` is set first, so that a search ending now passes true to `done`. A stop is requested
// only while the search is still running.
AnagThread::~AnagThread() {
    closing = true;
    if (!finished) user_want_stop = true;
    if (thread.joinable()) thread.join();
}

void AnagThread::Execute(const dico& d, Request r, Done done) {
    try {
        // No list and a null section are passed, so solutions go to the request's set. The stop
        // flag is left as it is.
        d.anagramme_dispatcher(r.set, nullptr, r.masks, r.letters, r.word, r.maxWords, r.minWords, r.window, r.minLen,
                               r.maxLen, nullptr, 0, false);
    } catch (const FatalError&) {
        // On failure the continuation is emptied.
        if (r.word != nullptr) r.word[0] = 0;  // already logged by fin
    } catch (const std::exception& e) {
        if (r.word != nullptr) r.word[0] = 0;
        AddLog("dico::anagramme_dispatcher : %s", e.what());
    }
    // `finished` is set before `done` is called, so the destructor does not request a stop once
    // the search is over.
    finished = true;
    done(closing);
}
