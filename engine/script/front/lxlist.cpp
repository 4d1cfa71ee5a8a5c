// The compilation unit: construction, the line list, directives, the token
// cursor that crosses lines, and the token dump.
#include "script/front/lxlist.h"

#include "platform/log.h"
#include "script/front/lx_messages.h"

LXlist::LXlist(ZavProgress* owner, int globalVars)
    : ownerWindow(owner),
      ownCatalogue(std::make_unique<LXcatalogue>()),
      ownGlobals(std::make_unique<listevar>(globalVars, true)),
      catalogue_(ownCatalogue.get()),
      globals_(ownGlobals.get()) {}

LXlist::LXlist(LXlist& program)
    : globalFlag(program.globalFlag),
      threadsUsed(program.threadsUsed),
      ownerWindow(program.ownerWindow),
      catalogue_(program.catalogue_),
      globals_(program.globals_) {}

// Lines are released one by one: a long program must not recurse per line.
LXlist::~LXlist() {
    clearInstructions();
    while (first != nullptr) {
        LLligne* after = first->next;
        delete first;
        first = after;
    }
}

const char* LXlist::getLXErrLib(int code) { return ::getLXErrLib(code); }

void LXlist::appendLine(LLligne* line) {
    if (last != nullptr)
        last->next = line;
    else
        first = line;
    last = line;
}

int LXlist::LXparse(std::string_view text, std::string_view name) {
    ++lineCounter;
    struct Directive {
        std::string_view prefix;
        bool LXlist::*flag;
    };
    static constexpr Directive kDirectives[] = {
        {"#AXlist", &LXlist::AXlistFlag},
        {"#LXlist", &LXlist::LXlistFlag},
        {"#ZAVlist", &LXlist::ZAVlistFlag},
        {"#global", &LXlist::globalFlag},
    };
    for (const Directive& d : kDirectives)
        if (text.starts_with(d.prefix)) {
            this->*d.flag = true;
            return 0;
        }
    auto* line = new LLligne(*this, static_cast<std::uint32_t>(lineCounter));
    appendLine(line);
    return line->LLparse(text, name);
}

void LXlist::LXdump() const {
    for (const LLligne* line = first; line != nullptr; line = line->next) line->LLdump();
}

// ---- cursor ---------------------------------------------------------------------

void LXlist::resetCursor() {
    curLine = first;
    curTk = nullptr;
    prevLine = nullptr;
    prevTk = nullptr;
}

token* LXlist::get_next_tk() {
    prevLine = curLine;
    prevTk = curTk;
    if (curLine == nullptr) return nullptr;
    curTk = curTk == nullptr ? curLine->tokens.head : curTk->next;
    // A line may hold no token at all: the walk goes on with the next one.
    while (curTk == nullptr && curLine != nullptr) {
        curLine = curLine->next;
        if (curLine != nullptr) curTk = curLine->tokens.head;
    }
    return curTk;
}

token* LXlist::set_back_tk() {
    curLine = prevLine;
    curTk = prevTk;
    return curTk;
}
