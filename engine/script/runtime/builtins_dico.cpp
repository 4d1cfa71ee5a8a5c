// Dictionary built-ins: `Mot`, `Debutmot`, `Tailledico`, `Tiragemot` (both
// forms), `Tiragemotex`, `Dicoliste` (both forms) and `Chargerdico`. Each call
// holds the run's dictionary while it reads it, so that a dictionary that
// another thread's `Chargerdico` replaces stays alive until it is done.
#include "script/runtime/builtins_dico.h"

#include <memory>
#include <string>
#include <vector>

#include "dico/cell.h"
#include "dico/dico.h"
#include "script/front/handlers.h"
#include "script/runtime/builtins_support.h"
#include "script/runtime/zavvm.h"
#include "script/values/phtoken.h"
#include "script/values/stack.h"
#include "script/values/vecteur.h"

using namespace opsupport;

namespace builtins {

const cell* fittingWord(const dico& words, const cell* from, int minLen, int maxLen) {
    auto fits = [&](const cell* c) { return c->len >= minLen && c->len <= maxLen; };
    for (const cell* c = from; c != nullptr; c = c->next)
        if (fits(c)) return c;
    for (const cell* c = words.first(); c != nullptr && c != from; c = c->next)
        if (fits(c)) return c;
    return nullptr;
}

}  // namespace builtins

using namespace builtins;

namespace {

using Words = std::shared_ptr<const dico>;

// The run's dictionary when one is loaded, else null.
Words loaded(const ZAVThread& thread) {
    Words words = thread.vm().dictionary();
    return words != nullptr && words->isOK && words->nWords > 0 ? words : nullptr;
}

// A word of the script: longer ones are in no dictionary.
bool mayBeWord(std::string_view text) { return text.size() <= std::size_t(dico::kMaxWordLen); }

// A new list of the words within the lengths, in dictionary order; empty
// without a dictionary.
vecteur* wordList(ZAVThread& thread, std::int64_t minLen, std::int64_t maxLen) {
    std::unique_ptr<vecteur> list(newList(thread.heap()));
    if (Words words = loaded(thread))
        for (const cell* c = words->first(); c != nullptr; c = c->next)
            if (c->len >= minLen && c->len <= maxLen) list->add(new (thread.heap()) phtoken(thread.heap(), c->word()));
    return list.release();
}

// The variable at `targetSlot` receives the list; the `count` operands go.
void storeList(ZAVThread& thread, stack* operands, int count, int targetSlot, vecteur* list) {
    std::unique_ptr<vecteur> held(list);
    variable* var = thread.targetVariable(operand(operands, targetSlot));
    operands->pushptr(new (thread.heap()) phtoken(thread.heap(), held.release()));
    thread.store(var, 1);
    operands->pop(count + 1);
}

// "a;b;c": the names between the ";", empty ones left out.
std::vector<std::string> fileNames(std::string_view files) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at <= files.size()) {
        std::size_t end = files.find(';', at);
        if (end == std::string_view::npos) end = files.size();
        if (end > at) names.emplace_back(files.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

}  // namespace

void zavh::mot(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string word(textOf(operand(operands, 1)));
    Words words = loaded(thread);
    bool found = words != nullptr && mayBeWord(word) && words->ismot(word) != 0;
    yieldInteger(thread, operands, 1, found ? 1 : 0);
}

void zavh::debutmot(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string prefix(textOf(operand(operands, 1)));
    Words words = loaded(thread);
    bool found = words != nullptr && mayBeWord(prefix) && words->isdebut(prefix) != 0;
    yieldInteger(thread, operands, 1, found ? 1 : 0);
}

void zavh::tailledico(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    Words words = loaded(thread);
    yieldInteger(thread, operands, 0, words != nullptr ? words->nWords : 0);
}

void zavh::tiragemot(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    Words words = loaded(thread);
    const cell* c = words != nullptr ? words->get_RandomCell() : nullptr;
    yieldText(thread, operands, 0, c != nullptr ? c->word() : "");
}

void zavh::tiragemotEx(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::int64_t minLen = operand(operands, 2)->get_long(), maxLen = operand(operands, 1)->get_long();
    Words words = loaded(thread);
    const cell* c = nullptr;
    if (words != nullptr && minLen <= maxLen && maxLen >= 0 && minLen <= dico::kMaxWordLen) {
        auto low = int(std::max<std::int64_t>(minLen, 0)),
             high = int(std::min<std::int64_t>(maxLen, dico::kMaxWordLen));
        c = fittingWord(*words, words->get_RandomCell(), low, high);
    }
    yieldText(thread, operands, 2, c != nullptr ? c->word() : "");
}

void zavh::dicoliste(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    storeList(thread, operands, 1, 1, wordList(thread, 0, dico::kMaxWordLen));
}

void zavh::dicolistelg(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::int64_t minLen = operand(operands, 2)->get_long(), maxLen = operand(operands, 1)->get_long();
    storeList(thread, operands, 3, 3, wordList(thread, minLen, maxLen));
}

// The new dictionary replaces the run's for every thread; one that a thread
// still reads (a dictionary loop, a search) lives until that thread lets it go.
void zavh::chargerdico(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (thread.dicoLoopDepth > 0) fin("ChargerDico() interdit à l'intérieur d'une boucle LireDico.");
    std::string files(textOf(operand(operands, 1)));
    auto made = std::make_shared<dicoA>(fileNames(files), nullptr, false, true, false, thread.vm().letterValues());
    if (!made->isOK) {
        made.reset();
        fin("Echec au chargement du dictionnaire %s", files.c_str());
    }
    thread.vm().replaceDictionary(std::move(made));
    AddLog("Dictionnaire %s chargé", files.c_str());
    yieldNothing(operands, 1);
}
