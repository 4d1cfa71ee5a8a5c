// The facade's construction, options, dictionary loads, result delivery and
// the two exported functions. The search operations live beside their searches.
#include "zav_engine.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dico/anagram.h"
#include "dico/qor.h"
#include "dico/result_set.h"
#include "globals.h"
#include "platform/engine_flags.h"
#include "platform/log.h"
#include "platform/messages.h"
#include "script/front/lxlist.h"
#include "script/runtime/vmthread.h"

namespace {

// versionPair points into these static arrays, so the pointers GetZAVVersion returns stay valid
// for the life of the library.
constexpr char kVersionText[] = "5.7.2.34";
constexpr char kBuildText[] = "GCC " __VERSION__ ", C++20, Linux";

// Splits on ';' and drops empty pieces; null gives no names. For example, "a;;b;" gives {"a","b"}.
// The loop test start <= size lets the last piece in: for "a;b", start 0 takes "a", start 2 finds
// no ';' and takes "b", and start 4 ends the loop.
std::vector<std::string> splitFiles(const char* files) {
    std::vector<std::string> names;
    std::string list = files != nullptr ? files : "";
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Zeroes all 40 bytes, then copies at most 39, so byte 39 stays 0 and the text is terminated even
// when the source is longer; the target must hold 40 bytes.
void copyText39(char* to, const char* from) {
    std::memset(to, 0, 40);
    if (from != nullptr) std::strncpy(to, from, 39);
}

}  // namespace

ZavEngine::ZavEngine(const ZavParmlist* options) : versionPair{kVersionText, kBuildText} {
    Dico = nullptr;
    Rset = nullptr;
    user_want_stop = false;
    user_emergency_stop = false;
    SetOptions(options);
    // If this capacity is refused, resultSet and Rset stay null, ready() is false and GetResult
    // answers -2.
    if (!resultSet) changeCapacity(maxResults);
    callerVersion = options->version;
}

// The script is stopped and the anagram thread is joined before the result set and dictionaries
// they use are freed. The raw Rset and Dico are cleared before their owners go.
ZavEngine::~ZavEngine() {
    endScript();
    anagThread.reset();  // waits for the search to end
    Rset = nullptr;
    Dico = nullptr;
    resultSet.reset();
    mainDico.reset();
    dico2.reset();
}

const char* const* ZavEngine::GetZAVVersion() { return versionPair; }

// letterValues, tabPoints and hwndProgress are kept as pointers, not copied, so the host's arrays
// must outlive their use. A null record changes nothing.
void ZavEngine::SetOptions(const ZavParmlist* o) {
    if (o == nullptr) return;
    hwndProgress = o->hwndProgress;
    mainVar = o->mainVar;
    localVar = o->localVar;
    threads = o->threads;
    phChunkNb = o->phChunkNb;
    phChunkNbT = o->phChunkNbT;
    stackSz = o->stackSz;
    letterValues = o->letterValues;
    tabPoints = o->tabPoints;
    maxResults = o->maxResults;
    dumpVarAbend = o->dumpVarAbend;
    dumpVarAbort = o->dumpVarAbort;
    traceVars = o->traceVars;
    afficheTailleDico = o->afficheTailleDico;
    elimineDoublons = o->elimineDoublons;
    verbose = o->verbose;
    copyText39(phonemesChoix, o->phonemesChoix);
    copyText39(phonemesRef, o->phonemesRef);
    MsgCallBack = o->callback;
    stopSelFull = o->selAbort != 0;
    colorermots = o->colorerMots != 0;
    dump_flag = o->traceVars != 0;
    // Forwarded to a machine that already exists, so a run in progress sees the new options.
    if (vm) vm->SetOptions(o);
    // The result set is rebuilt only when its capacity differs from the new maxResults.
    if (resultSet && std::int64_t(resultSet->getCapacity()) != std::int64_t(maxResults)) changeCapacity(maxResults);
}

void ZavEngine::changeCapacity(std::uint32_t capacity) {
    auto refuse = [&](const char* why) {
        if (resultSet)
            ::AddLog("ZAV_API::SetOptions : capacité de %u résultats refusée (%s), la capacité de %d est gardée",
                     capacity, why, resultSet->getCapacity());
        else
            ::AddLog("ZAV_API::SetOptions : capacité de %u résultats refusée (%s)", capacity, why);
    };
    // Too large a capacity is refused before anything is allocated.
    if (capacity > std::uint32_t(ResultSet::kMaxCapacity)) return refuse("trop grande");
    // An anagram search or a load may be using the result set in place.
    BusyHold hold(*this);
    // While another operation holds busy, the result set in use is kept.
    if (!hold) return refuse("opération en cours");
    try {
        // The new set is built before the old one is released, so a failed allocation leaves the
        // old set and Rset in place.
        resultSet = std::make_unique<ResultSet>(int(capacity));
    } catch (const FatalError&) {  // the result set has told why
        return refuse("mémoire insuffisante");
    } catch (const std::bad_alloc&) {
        return refuse("mémoire insuffisante");
    }
    Rset = resultSet.get();
}

void ZavEngine::AddLog(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // An encoding error drops the message; longer text is cut to 1023 characters.
    if (n < 0) return;
    // Like the host's own log writer: the length sent is the buffer's size.
    platform::sendLogText(std::string_view(buffer, sizeof buffer));
}

void ZavEngine::WantStop(bool stop) { user_want_stop = stop; }

bool ZavEngine::EmergencyStop(bool stop) {
    // An emergency stop also sets or clears the ordinary stop flag, and the answer is the previous
    // emergency state.
    bool previous = user_emergency_stop.exchange(stop);
    user_want_stop = stop;
    return previous;
}

bool ZavEngine::takeBusy() {
    std::uint32_t expected = 0;
    // Only a 0 to 1 change succeeds, so a second concurrent operation fails and answers -3.
    return busy.compare_exchange_strong(expected, 1);
}

void ZavEngine::releaseBusy() {
    busy.store(0);
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

bool ZavEngine::ready() const { return Rset != nullptr && Dico != nullptr && Dico->isOK; }

// The caller's buffer holds 100 bytes, so at most 99 characters are copied plus the terminator; a
// 120-character word is cut to 99. When the set is not full, an empty word means there is nothing
// to continue.
void ZavEngine::handBack(char* word) const {
    if (word == nullptr) return;
    if (Rset != nullptr && Rset->isFull()) {
        std::size_t n = std::min<std::size_t>(std::strlen(Rset->getLastWord()), 99);
        std::memcpy(word, Rset->getLastWord(), n);
        word[n] = 0;
    } else {
        word[0] = 0;
    }
}

// A load that throws (memory, fatal error) leaves the facade's guard to answer
// -1; the dictionary in place is replaced only by one that loaded.
std::unique_ptr<dico> ZavEngine::makeDico(const char* files, bool phonetic, bool forReference) const {
    auto names = splitFiles(files);
    if (forReference) return std::make_unique<dicoA>(std::move(names), nullptr, false, true, false, letterValues);
    if (phonetic)
        return std::make_unique<dicoP>(std::move(names), hwndProgress, afficheTailleDico, elimineDoublons, verbose,
                                       letterValues, phonemesChoix, phonemesRef);
    return std::make_unique<dicoA>(std::move(names), hwndProgress, afficheTailleDico, elimineDoublons, verbose,
                                   letterValues);
}

int ZavEngine::BuildDico(const char* files, bool phonetic) {
    BusyHold hold(*this);
    if (!hold) return -3;
    // A null list is checked after the busy hold, so a busy engine answers -3 even then.
    if (files == nullptr) return -1;
    auto loaded = makeDico(files, phonetic, false);
    // A dictionary that failed to load is dropped here; the one in place, Dico and dicFiles stay
    // unchanged.
    if (!loaded->isOK) return -1;
    mainDico = std::move(loaded);
    Dico = mainDico.get();
    dicFiles = files;
    return 0;
}

int ZavEngine::BuildDico2(const char* files) {
    BusyHold hold(*this);
    if (!hold) return -3;
    if (files == nullptr) return -1;
    // The reference dictionary is loaded without progress or display options and never becomes
    // Dico; only SearchWord2 reads it.
    auto loaded = makeDico(files, false, true);
    if (!loaded->isOK) return -1;
    dico2 = std::move(loaded);
    return 0;
}

int ZavEngine::SearchWord2(const char* word) {
    if (!dico2 || !dico2->isOK || word == nullptr) return 0;
    return dico2->ismot(word);
}

int ZavEngine::GetResult(int order) {
    if (!ready()) return -2;
    // Orders 1 to 8 pick a comparator; any other value passes null to the result set.
    RsComparator comparator = (order >= 1 && order <= 8) ? sorts[std::size_t(order)] : nullptr;
    return Rset->GetResult(comparator);
}

char* ZavEngine::GetDicFiles() {
    // The copy is made with new[], so the host must return it through FreeDicFiles, which uses
    // delete[]. Before any successful load, the copy is an empty string.
    char* copy = new char[dicFiles.size() + 1];
    std::memcpy(copy, dicFiles.c_str(), dicFiles.size() + 1);
    return copy;
}

void ZavEngine::FreeDicFiles(char* text) { delete[] text; }

int ZavEngine::CreateFileQor(const char* path) { return path != nullptr ? ::CreateFileQor(path) : 0; }

// With no main dictionary these four queries answer null or 0 instead of reading through Dico.
const char* ZavEngine::GetJeuDeLettres() { return Dico != nullptr ? Dico->JeuDeLettres : nullptr; }
int ZavEngine::isDicoOK() { return Dico != nullptr ? int(Dico->isOK) : 0; }
int ZavEngine::isDicoNatif() { return Dico != nullptr ? int(Dico->isNatif) : 0; }
int ZavEngine::GetDicWCount() { return Dico != nullptr ? Dico->nWords : 0; }
