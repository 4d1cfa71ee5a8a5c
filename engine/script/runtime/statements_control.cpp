// Control statements: the conditional jump and the three reading loops (words
// of the dictionary, lines of a text file, elements of a list), each pass one
// handler call that gives the loop variable its next value or jumps to the end.
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "dico/cell.h"
#include "dico/dico.h"
#include "dico/result_set.h"
#include "platform/progress.h"
#include "script/front/handlers.h"
#include "script/runtime/operands.h"
#include "script/runtime/zavvm.h"
#include "script/values/loop_contexts.h"
#include "script/values/phtoken.h"
#include "script/values/vecteur.h"

namespace {

// A control handler jumps by naming the target in the top call record: the
// loop continues after the target.
void jump(ZAVThread& thread, const token* target) { thread.topCall() = target->get_ref(); }

template <class Context>
Context* contextAt(const stack* operands, int slot, Context* (variable::*get)()) {
    variable* var = operand(operands, slot)->get_variable();
    Context* context = var != nullptr ? (var->*get)() : nullptr;
    if (context == nullptr) internalError("contexte de boucle absent");
    return context;
}

// ---- dictionary loops ----------------------------------------------------------------

const cell* firstWord(ZAVThread& thread, contextedic& context, const dico* words) {
    ++thread.dicoLoopDepth;
    platform::Progress progress(context.pb);
    if (progress) {
        context.counter = 0;
        context.last = 0;
        progress.set(0);
        context.step = (words != nullptr ? words->nWords : 0) / 50 + 1;
    }
    if (words == nullptr || !words->isOK) return nullptr;
    return context.start[0] != '\0' ? words->get_index(context.start) : words->first();
}

void reportProgress(contextedic& context, const dico& words, const cell* word) {
    platform::Progress progress(context.pb);
    if (!progress || context.counter < context.step) return;
    context.counter = 0;
    int position = words.get_progress(word->word());
    if (position > context.last) {
        context.last = position;
        progress.set(position);
    }
}

// One pass: the next word within the lengths into the loop variable, or the end.
void dictionaryPass(ZAVThread& thread, stack* operands, int nameSlot, int count) {
    contextedic* context = contextAt(operands, 2, &variable::get_contextedic);
    variable* var = thread.targetVariable(operand(operands, nameSlot));
    if (context->word == nullptr) context->words = thread.vm().dictionary();
    const dico* words = context->words.get();
    platform::Progress progress(context->pb);
    progress.show();
    thread.workSet().RazJoker1();
    const cell* word;
    if (context->word != nullptr) {
        ++context->counter;
        word = context->word->next;
    } else {
        word = firstWord(thread, *context, words);
    }
    while (word != nullptr && (word->len < context->minLen || word->len > context->maxLen)) {
        ++context->counter;
        word = word->next;
    }
    context->word = word;
    if (word == nullptr) {
        context->words.reset();
        progress.set(100);
        jump(thread, operand(operands, 1));
    } else {
        reportProgress(*context, *words, word);
        thread.storeText(var, word->word());
    }
    yieldNothing(operands, count);
}

// ---- file loops -----------------------------------------------------------------------

// The shared record of `path`, opened for reading when no loop has it open.
contextedcb* openShared(ZAVThread& thread, std::unique_lock<std::mutex>& lock, const char* path) {
    auto* record = thread.vm().fileContexts().addvar<contextedcb>(path)->get_contextedcb();
    bool refused = record->writing || (record->file == nullptr && !record->open(path));
    if (refused) {
        lock.unlock();
        fin("Impossible d'ouvrir le fichier %s", path);
    }
    ++record->readers;
    return record;
}

// One line of at most 4999 characters; CR, LF and CR LF end a line. False at
// the end of the file.
bool readLine(std::FILE* file, std::string& line) {
    constexpr std::size_t kLongest = 4999;
    line.clear();
    int c = std::fgetc(file);
    if (c == EOF) return false;
    while (c != EOF) {
        if (c == '\n') break;
        if (c == '\r') {
            int after = std::fgetc(file);
            if (after != '\n' && after != EOF) std::ungetc(after, file);
            break;
        }
        line += char(c);
        if (line.size() == kLongest) break;
        c = std::fgetc(file);
    }
    return true;
}

}  // namespace

void zavh::if_(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (operand(operands, 2)->get_long() == 0) jump(thread, operand(operands, 1));
    yieldNothing(operands, 2);
}

void zavh::liredico(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    dictionaryPass(thread, operands, 3, 3);
}

void zavh::liredicoex(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    contextedic* context = contextAt(operands, 2, &variable::get_contextedic);
    context->maxLen = std::int32_t(operand(operands, 3)->get_long());
    context->minLen = std::int32_t(operand(operands, 4)->get_long());
    const char* start = operand(operands, 5)->get_string();
    std::snprintf(context->start, sizeof context->start, "%s", start != nullptr ? start : "");
    dictionaryPass(thread, operands, 6, 6);
}

void zavh::razcell(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    contextedic* context = contextAt(operands, 1, &variable::get_contextedic);
    context->word = nullptr;
    context->words.reset();
    --thread.dicoLoopDepth;
    platform::Progress(context->pb).hide();
    yieldNothing(operands, 1);
}

// Operands: path, loop variable name, end target, context. The path is pushed on
// every pass and popped on every pass, so the stack stays balanced.
void zavh::lirefic(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    contextefic* context = contextAt(operands, 1, &variable::get_contextefic);
    const token* target = operand(operands, 2);
    variable* var = thread.targetVariable(operand(operands, 3));
    std::string line;
    bool got;
    {
        std::unique_lock lock(thread.vm().fileLock());
        if (context->openNeeded) {
            const char* path = operand(operands, 4)->get_string();
            context->openNeeded = false;
            context->shared = openShared(thread, lock, path != nullptr ? path : "");
        }
        std::FILE* file = context->shared != nullptr ? context->shared->file : nullptr;
        got = file != nullptr && readLine(file, line);
    }
    if (got)
        thread.storeText(var, line);
    else
        jump(thread, target);
    yieldNothing(operands, 4);
}

void zavh::razdcb(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    contextefic* context = contextAt(operands, 1, &variable::get_contextefic);
    {
        std::lock_guard lock(thread.vm().fileLock());
        if (contextedcb* record = context->shared) {
            // The file stays open while another loop still reads it.
            if (--record->readers <= 0) {
                record->readers = 0;
                record->close();
            }
        }
        context->shared = nullptr;
        context->openNeeded = true;
    }
    yieldNothing(operands, 1);
}

// Operands: the list (a reference, a variable or a list), the loop variable
// name, the end target, the context.
void zavh::lirelst(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    contextelst* context = contextAt(operands, 1, &variable::get_contextelst);
    const token* target = operand(operands, 2);
    variable* var = thread.targetVariable(operand(operands, 3));
    const token* source = operand(operands, 4);
    const vecteur* list = nullptr;
    if (source->code() == tkcode::tkpt || source->kind() == token::Kind::reference) {
        const token* pointed = source->get_ref();
        list = pointed != nullptr ? pointed->get_vecteur() : nullptr;
        if (list == nullptr) fin("Le pointeur en argument de Lireliste ne pointe sur une liste");
    } else if (source->kind() == token::Kind::list) {
        list = source->get_vecteur();
    } else {
        const token* value = thread.content(thread.targetVariable(source));
        value->tfcheck();
        list = value->get_vecteur();
        if (list == nullptr) fin("L'argument de Lireliste n'est pas une liste");
    }
    if (context->firstPass) {
        context->firstPass = false;
        context->index = 0;
    } else {
        ++context->index;
    }
    if (std::uint32_t(context->index) >= list->size()) {
        jump(thread, target);
    } else {
        const token* element = list->at(std::uint32_t(context->index));
        if (element == nullptr) {
            thread.storeText(var, "");
        } else if (var->value != nullptr && var->value->get_vecteur() == list) {
            // The loop variable holds the list itself: storing replaces the list,
            // so the element is copied out of it first.
            std::unique_ptr<phtoken> copy(new (thread.heap()) phtoken(thread.heap(), element, 0));
            thread.store(var, copy.get());
        } else {
            thread.store(var, element);
        }
    }
    yieldNothing(operands, 4);
}

void zavh::razlst(ZAVThread&, stack* operands, listevar*, const LXOperateurBase&) {
    contextAt(operands, 1, &variable::get_contextelst)->firstPass = true;
    yieldNothing(operands, 1);
}
