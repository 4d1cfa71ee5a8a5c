// Entry points of the multi-word anagram search on the dictionary (single
// thread and multi-threaded), the letter filter of the script built-in
// `Inclus`, the per-thread solution count, and the facade's search thread.
#include "dico/anagram.h"

#include <cstring>

#include "dico/anag_dispatcher.h"
#include "dico/result_set.h"
#include "globals.h"
#include "platform/engine_flags.h"
#include "platform/log.h"

namespace {

// Solutions of the calling thread's last search (get_anag_nsol).
thread_local int nSol = 0;

// Hands every solution straight to the output (single-thread search).
class OutputSink final : public AnagSink {
public:
    explicit OutputSink(AnagOutput& output_) : output(output_) {}
    bool emit(std::string_view solution) override { return output.add(solution); }

private:
    AnagOutput& output;
};

struct AnagRequest {
    const char* masksText;
    const char* letters;
    const char* after;
    int maxWords, minWords, minLen, maxLen;
};

// The exclusion masks are the items of the dictionary's item table.
std::vector<std::string> maskList(dico& d, const char* masksText) {
    std::vector<std::string> masks;
    if (masksText == nullptr || *masksText == 0) return masks;
    d.SetItemLex(masksText);
    for (const char* const* item = d.items.data(); *item != nullptr; ++item) masks.emplace_back(*item);
    return masks;
}

// Letter set, limits and the top depth's candidates: what every job shares.
std::unique_ptr<AnagPlan> prepare(dico& d, const AnagRequest& r) {
    AnagLetters letters(d, r.letters != nullptr ? r.letters : "");
    AnagData data{r.after != nullptr ? r.after : "", r.maxWords, r.minWords, r.minLen, r.maxLen};
    data.normalize(letters.total());
    std::vector<std::string> masks = maskList(d, r.masksText);
    std::vector<const char*> maskTexts;
    for (const std::string& m : masks) maskTexts.push_back(m.c_str());
    return makeAnagPlan(filterCandidates(d, letters, data, maskTexts), letters, data);
}

void handBack(char* after) {
    if (after == nullptr) return;
    std::size_t n = Rset != nullptr && Rset->isFull() ? strnlen(Rset->getLastWord(), 99) : 0;
    std::memcpy(after, Rset != nullptr ? Rset->getLastWord() : "", n);
    after[n] = 0;
}

}  // namespace

void dico::anagramme_recherche(std::mutex* section, char* masksText, const char* letters, const char* after,
                               int maxWords, int minWords, int minLen, int maxLen, ResultSet* set, ScriptList* list,
                               int listMax) {
    nSol = 0;
    if (!isOK) return;
    user_want_stop = false;
    try {
        auto plan = prepare(*this, {masksText, letters, after, maxWords, minWords, minLen, maxLen});
        AnagOutput output{list != nullptr ? nullptr : set, list, listMax, section};
        OutputSink sink(output);
        AnagStops stops;
        auto scan = plan->scanner(stops);
        scan->run(plan->firstUseful(), plan->size(), sink);
        nSol = int(scan->found());
    } catch (const std::bad_alloc&) {
        fin("dico::anagramme_recherche : échec allocation setnorme");
    }
}

void dico::anagramme_dispatcher(std::mutex* section, char* masksText, char* letters, char* after, int maxWords,
                                int minWords, ZavProgress* window, int minLen, int maxLen, ScriptList* list,
                                int listMax, bool clearStop) {
    nSol = 0;
    if (!isOK) return;
    if (clearStop) user_want_stop = false;
    std::unique_ptr<AnagPlan> plan;
    try {
        plan = prepare(*this, {masksText, letters, after, maxWords, minWords, minLen, maxLen});
    } catch (const std::bad_alloc&) {
        fin("dico::anagramme_scanner : échec allocation setnorme");
    }
    AnagOutput output{list != nullptr ? nullptr : Rset, list, listMax, section};
    AnagDispatcher dispatcher(*plan, output, window);
    nSol = int(dispatcher.run());
    if (list == nullptr) handBack(after);
}

bool dico::anagramme_filtre(const char* word, char* letters) const {
    for (; *word != 0; ++word) {
        char* at = std::strchr(letters, *word);
        if (at == nullptr) at = std::strchr(letters, '?');
        if (at == nullptr) return false;
        std::memmove(at, at + 1, std::strlen(at + 1) + 1);
    }
    return true;
}

int dico::get_anag_nsol() { return nSol; }

// ---- AnagThread -------------------------------------------------------------

AnagThread::AnagThread(dico& d, const Request& request, Done done)
    : thread(&AnagThread::Execute, this, std::ref(d), request, std::move(done)) {}

AnagThread::~AnagThread() {
    closing = true;
    if (!finished) user_want_stop = true;
    if (thread.joinable()) thread.join();
}

void AnagThread::Execute(dico& d, Request r, Done done) {
    try {
        d.anagramme_dispatcher(nullptr, r.masks, r.letters, r.word, r.maxWords, r.minWords, r.window, r.minLen,
                               r.maxLen, nullptr, 0, false);
    } catch (const FatalError&) {
        if (r.word != nullptr) r.word[0] = 0;  // already logged by fin
    } catch (const std::exception& e) {
        if (r.word != nullptr) r.word[0] = 0;
        AddLog("dico::anagramme_dispatcher : %s", e.what());
    }
    finished = true;
    done(closing);
}
