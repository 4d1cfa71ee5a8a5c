// The compilation unit: construction, the line list, directives, the token
// cursor that crosses lines, and the token dump.
#include "script/front/lxlist.h"

#include <cassert>
#include <cstring>

#include "platform/log.h"
#include "script/front/lx_messages.h"
#include "script/front/lxtoken.h"

// `catalogue_` and `globals_` may take `.get()` here because the owning pointers are declared
// before them.
LXlist::LXlist(ZavProgress* owner, int globalVars)
    : ownerWindow(owner),
      ownCatalogue(std::make_unique<LXcatalogue>()),
      ownGlobals(std::make_unique<listevar>(globalVars, true)),
      catalogue_(ownCatalogue.get()),
      globals_(ownGlobals.get()) {}

// The owning pointers stay null and the catalogue and globals are borrowed, so `program` must
// outlive this unit. Only `globalFlag` and `threadsUsed` are copied; the other directives start
// false.
LXlist::LXlist(LXlist& program)
    : globalFlag(program.globalFlag),
      threadsUsed(program.threadsUsed),
      ownerWindow(program.ownerWindow),
      catalogue_(program.catalogue_),
      globals_(program.globals_) {}

// Lines are released one by one: a long program must not recurse per line.
// Their memory goes with the unit's.
LXlist::~LXlist() {
    clearInstructions();
    while (first != nullptr) {
        LLligne* after = first->next;
        releaseTokens(first->tokens);
        // The line was made with placement new in the arena, so only its destructor runs; its
        // memory stays with the arena.
        first->~LLligne();
        first = after;
    }
}

// Every token of the unit's chains is made in its memory (an LXtoken).
void LXlist::releaseTokens(liste& chain) {
    token* tk = chain.head;
    chain.head = chain.tail = nullptr;
    while (tk != nullptr) {
        token* after = tk->next;
        tk->next = nullptr;
        assert(dynamic_cast<LXtoken*>(tk) != nullptr);
        // Tokens that took nothing from the heap are left in the arena and never destroyed.
        if (!static_cast<LXtoken*>(tk)->holdsNothing()) delete tk;
        tk = after;
    }
}

token* LXlist::newToken(std::string_view text, std::uint8_t code) {
    return new (arena) InArena<LXtoken>(arena.keep(text), code);
}

token* LXlist::newToken(std::int64_t value, std::uint8_t code) { return new (arena) InArena<LXtoken>(value, code); }

token* LXlist::newToken(double value) { return new (arena) InArena<LXtoken>(value); }

std::string_view LXlist::keepLine(std::string_view text) {
    // Two carriage returns and the terminator need three extra bytes. Example: "ab" takes 5 bytes
    // and gives a view of 4, without the terminator.
    auto* kept = static_cast<char*>(arena.allocate(text.size() + 3, 1));
    if (!text.empty()) std::memcpy(kept, text.data(), text.size());
    std::memcpy(kept + text.size(), "\r\r", 3);
    return {kept, text.size() + 2};
}

const char* LXlist::keepName(std::string_view name) {
    // Only the last name is remembered: the names A, B, A keep three copies.
    if (lastName.data() == nullptr || lastName != name) lastName = arena.keep(name);
    return lastName.data();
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
    // Directive lines are counted too, so line numbers follow the physical text.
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
    // Only a prefix is checked: "#globalX" also sets the flag. The rest of a directive line is
    // ignored and no line is made for it.
    for (const Directive& d : kDirectives)
        if (text.starts_with(d.prefix)) {
            this->*d.flag = true;
            return 0;
        }
    auto* line =
        new (arena.allocate(sizeof(LLligne), alignof(LLligne))) LLligne(*this, static_cast<std::uint32_t>(lineCounter));
    // The line is linked before it is lexed, so a line that fails to lex stays in the list and the
    // destructor still releases its tokens.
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

token* LXlist::set_back_tk() {
    // This restores the state saved by the last `get_next_tk`, so a second call does not go back
    // further. Right after `resetCursor` and one step, it returns null at the first line, and the
    // next step gives that line's head again.
    curLine = prevLine;
    curTk = prevTk;
    return curTk;
}
