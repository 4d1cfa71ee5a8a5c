// Statements of the final pass: the dispatch on a statement's first token,
// block ends, loop continue and break jumps, and one parser per block
// statement with the instruction pattern it emits.
#include "platform/log.h"
#include "script/front/instruction.h"
#include "script/front/lx_codes.h"
#include "script/front/lx_messages.h"
#include "script/front/lxlist.h"

namespace {

constexpr int kStatementDone = 13;  // what every statement parser answers on success
constexpr int kGoOn = -1000;        // the block goes on with its next statement
constexpr std::uint8_t kAfterElse = 2;

ARGdesc describe(int arity, int flags) { return ARGdesc{1, arity, {1, 0, 0}, {flags, 0, 0}}; }

// Closing keywords, the block they close and the error when met elsewhere.
struct BlockEnd {
    std::uint8_t cls;
    std::uint8_t closes;
    int error;
};
constexpr BlockEnd kBlockEnds[] = {
    {LX_FLD, LX_FLD, E21},  {LX_EFR, LX_EFR, E24},   {LX_EFRL, LX_EFRL, E44},
    {LX_EWH, LX_EWH, E27},  {LX_EIF, LX_EIF, E31},   {LX_ELS, LX_EIF, E30},
    {LX_ELIF, LX_EIF, E62}, {LX_RET1, LX_RET1, E34}, {LX_FLF, LX_FLF, E67},
};

// The program ends inside a block: the missing end, by the block's closing class.
struct MissingEnd {
    std::uint8_t terminator;
    int error;
};
constexpr MissingEnd kMissingEnds[] = {
    {LX_EIF, E75}, {LX_EWH, E77}, {LX_FLD, E78}, {LX_EFR, E76}, {LX_FLF, E79}, {LX_EFRL, E74},
};

// Continue ("suite...") and break ("arret...") keywords, by loop family.
struct LoopKeyword {
    std::uint8_t cls;
    LXlist::Family family;
    bool isBreak;
    int error;
};
constexpr LoopKeyword kLoopKeywords[] = {
    {LX_SLD, LXlist::kDico, false, E22},  {LX_ALD, LXlist::kDico, true, E23},   {LX_NFR, LXlist::kFor, false, E25},
    {LX_BFR, LXlist::kFor, true, E26},    {LX_NFRL, LXlist::kList, false, E46}, {LX_BFRL, LXlist::kList, true, E47},
    {LX_NWH, LXlist::kWhile, false, E28}, {LX_BWH, LXlist::kWhile, true, E29},  {LX_SLF, LXlist::kFile, false, E68},
    {LX_ALF, LXlist::kFile, true, E69},
};

}  // namespace

int LXlist::SYparse(std::uint8_t mode, std::uint8_t terminator, int result) {
    for (;;) {
        token* tk = get_next_tk();
        if (tk == nullptr) return 0;
        int r = statement(tk, mode, terminator, result);
        if (r != kGoOn) return r;
    }
}

int LXlist::statement(token* tk, std::uint8_t mode, std::uint8_t terminator, int result) {
    int done;
    switch (tk->code()) {
        case LX_IDE:
        case LX_OPR:
            set_back_tk();
            return SYbase(LX_EOL, describe(0, 0)) < 0 ? -1 : kGoOn;
        case LX_EOL:
            return kGoOn;
        case LX_EOF:
            if (terminator == LX_EOF) return result;
            for (const MissingEnd& m : kMissingEnds)
                if (m.terminator == terminator) return SYerror(m.error, tk);
            return SYerror(E20, tk);
        case LX_IF:
            done = SYif();
            break;
        case LX_WHI:
            done = SYwhile();
            break;
        case LX_LDI:
        case LX_LDX:
            done = SYlirdic(tk);
            break;
        case LX_FOR:
            done = SYfor();
            break;
        case LX_LFI:
            done = SYlirfic();
            break;
        case LX_FORL:
            done = SYforlist();
            break;
        case LX_DEF1:
            done = SYdefine(tk);
            break;
        case LX_THR:
            done = SYthread(tk);
            break;
        case LX_EXI:
            done = SYexit();
            break;
        default:
            return blockEnd(tk, mode, terminator, result);
    }
    if (done != kStatementDone) return -1;
    return expectEndOfLine() < 0 ? -1 : kGoOn;
}

// A closing keyword ends the block it belongs to; "sinon" and "sinonsi" end a
// "si" branch (answering their own class), but nothing but "finsi" may follow "sinon".
int LXlist::blockEnd(token* tk, std::uint8_t mode, std::uint8_t terminator, int result) {
    for (const BlockEnd& b : kBlockEnds) {
        if (b.cls != tk->code()) continue;
        if (b.closes != terminator) return SYerror(b.error, tk);
        if (b.cls == terminator) return result;
        if (mode & kAfterElse) return SYerror(E73, tk);
        return b.cls;
    }
    return loopJump(tk);
}

int LXlist::loopJump(token* tk) {
    for (const LoopKeyword& k : kLoopKeywords) {
        if (k.cls != tk->code()) continue;
        if (loopDepth[k.family] == 0) return SYerror(k.error, tk);
        token* jump = addJump(ZI_GOTO, nullptr);
        (k.isBreak ? loopJumps[k.family].stop : loopJumps[k.family].next).push_back(jump);
        return expectEndOfLine() < 0 ? -1 : kGoOn;
    }
    return SYerror(E33, tk);
}

int LXlist::SYexit() {
    token* jump = addJump(ZI_GOTO, nullptr);
    if (fctDepth != 0) pendingExits.push_back(jump);
    return kStatementDone;
}

int LXlist::expectEndOfLine() {
    token* tk = get_next_tk();
    if (tk != nullptr && tk->code() == LX_EOL) return 0;
    return SYerror(E19, tk != nullptr ? tk : prevTk);
}

int LXlist::expectOpen(int code) {
    token* keyword = curTk;
    token* tk = get_next_tk();
    if (tk != nullptr && tk->code() == LX_PAO) return 0;
    return SYerror(code, tk != nullptr ? tk : keyword);
}

// One argument of a statement, up to `terminator`, giving `arity` values. A
// wrong number of values is reported with the statement's own `code`;
// `logged` codes also log their message line first.
int LXlist::argument(std::uint8_t terminator, int arity, int flags, int code, bool logged) {
    int n = SYbase(terminator, describe(arity, flags));
    if (n >= 0) return n;
    if (error != E03) return -1;
    if (logged) AddLogSimple(getLXErrLib(code));
    return SYerror(code, errorTk);
}

// [condition] T(x) "@if": answers the pending conditional jump.
token* LXlist::condition(std::uint8_t terminator, int code) {
    if (argument(terminator, 1, kAXValue | kAXReadOnly, code, true) < 0) return nullptr;
    token* pending = addJump(ZI_TKPT, nullptr);
    addZAV(catalogue_->getLXOper("@if"), 0);
    return pending;
}

// The body of a loop, with continue and break jumps of its own: the enclosing
// loop's pending jumps are set aside and restored after it.
int LXlist::loopBody(int family, std::uint8_t terminator, LoopJumps& jumps) {
    LoopJumps outer = std::move(loopJumps[family]);
    loopJumps[family] = {};
    ++loopDepth[family];
    int r = SYparse(0, terminator, terminator);
    --loopDepth[family];
    jumps = std::move(loopJumps[family]);
    loopJumps[family] = std::move(outer);
    if (r == 0) return SYerror(E20, curTk);
    return r < 0 ? -1 : 0;
}

void LXlist::closeLoop(const LoopJumps& jumps, token* next, token* stop) {
    for (token* j : jumps.next) setJumpTarget(j, next);
    for (token* j : jumps.stop) setJumpTarget(j, stop);
}

int LXlist::SYif() {
    if (expectOpen(E11) < 0) return -1;
    token* pending = condition(LX_PAF, E12);
    if (pending == nullptr) return -1;
    std::vector<token*> ends;
    std::uint8_t mode = 0;
    for (;;) {
        int r = SYparse(mode, LX_EIF, LX_EIF);
        if (r < 0) return -1;
        if (r == 0) return SYerror(E75, curTk);
        if (r == LX_EIF) break;
        // Another branch follows: the branch just parsed jumps to the end.
        token* end = addJump(ZI_GOTO, nullptr);
        ends.push_back(end);
        setJumpTarget(pending, end);
        pending = nullptr;
        if (r == LX_ELS) {
            mode = kAfterElse;
            continue;
        }
        if (expectOpen(E11) < 0) return -1;
        pending = condition(LX_PAF, E12);
        if (pending == nullptr) return -1;
    }
    token* last = ZAVlist.tail;
    if (pending != nullptr) setJumpTarget(pending, last);
    for (token* end : ends) setJumpTarget(end, last);
    return kStatementDone;
}

int LXlist::SYwhile() {
    if (expectOpen(E14) < 0) return -1;
    token* start = ZAVlist.tail;
    token* pending = condition(LX_PAF, E15);
    if (pending == nullptr) return -1;
    LoopJumps jumps;
    if (loopBody(kWhile, LX_EWH, jumps) < 0) return -1;
    token* back = addJump(ZI_GOTO, start);
    setJumpTarget(pending, back);
    closeLoop(jumps, start, back);
    return kStatementDone;
}

// The step is generated before the body, then moved after it.
int LXlist::SYfor() {
    if (expectOpen(E16) < 0) return -1;
    if (argument(LX_PVI, 0, 0, E17, true) < 0) return -1;
    token* start = ZAVlist.tail;
    token* pending = condition(LX_PVI, E35);
    if (pending == nullptr) return -1;
    token* beforeStep = ZAVlist.tail;
    if (argument(LX_PAF, 0, 0, E36, true) < 0) return -1;
    token* step = beforeStep->next;
    token* stepEnd = ZAVlist.tail;
    beforeStep->next = nullptr;
    ZAVlist.tail = beforeStep;
    LoopJumps jumps;
    int r = loopBody(kFor, LX_EFR, jumps);
    if (r < 0) {
        delete step;  // the detached step and everything after it
        return -1;
    }
    token* lastBody = ZAVlist.tail;
    if (step != nullptr) {
        ZAVlist.tail->next = step;
        ZAVlist.tail = stepEnd;
    }
    token* back = addJump(ZI_GOTO, start);
    setJumpTarget(pending, back);
    closeLoop(jumps, lastBody, back);
    return kStatementDone;
}

int LXlist::SYlirdic(token* keyword) {
    bool extended = keyword->code() == LX_LDX;
    if (expectOpen(E01) < 0) return -1;
    int key = ZAVnumber;
    token* start = ZAVlist.tail;
    if (extended) {
        if (argument(LX_PVI, 1, kAXVariable, E04, false) < 0 || argument(LX_PVI, 1, kAXValue, E05, false) < 0 ||
            argument(LX_PVI, 1, kAXValue, E06, false) < 0 || argument(LX_PAF, 1, kAXValue, E07, false) < 0)
            return -1;
    } else if (argument(LX_PAF, 1, kAXVariable, E02, false) < 0) {
        return -1;
    }
    bool outermost = loopDepth[kDico] == 0 && fctDepth == 0;
    addZAV(key, outermost ? ZI_CLDP : ZI_CLDI);
    token* pending = addJump(ZI_TKPT, nullptr);
    addZAV(catalogue_->getLXOper(extended ? "@liredicoex" : "@liredico"), 0);
    LoopJumps jumps;
    if (loopBody(kDico, LX_FLD, jumps) < 0) return -1;
    token* back = addJump(ZI_GOTO, start);
    setJumpTarget(pending, back);
    addZAV(key, ZI_CLDI);
    addZAV(catalogue_->getLXOper("@razcell"), 0);
    closeLoop(jumps, start, back);
    return kStatementDone;
}

int LXlist::SYlirfic() {
    if (expectOpen(E70) < 0) return -1;
    int key = ZAVnumber;
    token* start = ZAVlist.tail;
    if (argument(LX_PVI, 1, kAXValue, E71, false) < 0 || argument(LX_PAF, 1, kAXVariable, E72, false) < 0) return -1;
    token* pending = addJump(ZI_TKPT, nullptr);
    addZAV(key, ZI_CLFI);
    addZAV(catalogue_->getLXOper("@lirefic"), 0);
    LoopJumps jumps;
    if (loopBody(kFile, LX_FLF, jumps) < 0) return -1;
    token* back = addJump(ZI_GOTO, start);
    setJumpTarget(pending, back);
    addZAV(key, ZI_CLFI);
    addZAV(catalogue_->getLXOper("@razdcb"), 0);
    closeLoop(jumps, start, back);
    return kStatementDone;
}

int LXlist::SYforlist() {
    if (expectOpen(E48) < 0) return -1;
    int key = ZAVnumber;
    token* start = ZAVlist.tail;
    if (argument(LX_PVI, 1, kAXVariable, E52, false) < 0 || argument(LX_PAF, 1, kAXVariable, E54, false) < 0) return -1;
    token* pending = addJump(ZI_TKPT, nullptr);
    addZAV(key, ZI_CLST);
    addZAV(catalogue_->getLXOper("@lirelst"), 0);
    LoopJumps jumps;
    if (loopBody(kList, LX_EFRL, jumps) < 0) return -1;
    token* back = addJump(ZI_GOTO, start);
    setJumpTarget(pending, back);
    addZAV(key, ZI_CLST);
    addZAV(catalogue_->getLXOper("@razlst"), 0);
    closeLoop(jumps, start, back);
    return kStatementDone;
}

int LXlist::SYthread(token* def) { return SYdefine(def); }

// G(s) [parameters] ... [body] [return values] "@return"; s := "@return". A
// call enters at the first G, so it resumes at the parameter code. A thread
// function always passes its parameter and result counts to "@Tliaison".
int LXlist::SYdefine(token* def) {
    bool thread = def->code() == LX_THR;
    const LXOperateur* entry = catalogue_->getLXOper(def->get_string());
    token* skip = addJump(ZI_GOTO, nullptr);
    if (expectOpen(E08) < 0) return -1;
    fctDepth = 1;
    pendingExits.clear();
    int parameters = SYbase(LX_PAF, describe(-1, kAXVariable | kAXReadOnly | kAXRepeat));
    if (parameters < 0) return -1;
    token count(std::int64_t(parameters), ZI_CTEC);
    if (thread) {
        get_next_tk();  // the "thread" keyword
        addZAV(&count, ZI_CTEC);
        int results = entry != nullptr && entry->definition != nullptr ? entry->definition->results.arity : 0;
        token resultCount(std::int64_t(results), ZI_CTE);
        addZAV(&resultCount, ZI_CTE);
        addZAV(catalogue_->getLXOper("@Tliaison"), 0);
    } else if (parameters > 0) {
        addZAV(&count, ZI_CTEC);
        addZAV(catalogue_->getLXOper("@liaison"), 0);
    }
    int r = SYparse(0, LX_RET1, LX_RET1);
    if (r <= 0) return r < 0 ? -1 : SYerror(E20, curTk);
    token* lastBody = ZAVlist.tail;
    if (expectOpen(E10) < 0) return -1;
    if (SYbase(LX_PAF, describe(-1, kAXValue | kAXRepeat)) < 0) return -1;
    token* ret = addZAV(catalogue_->getLXOper(thread ? "@Treturn" : "@return"), 0);
    setJumpTarget(skip, ret);
    if (entry != nullptr) catalogue_->setEntryPoint(*entry, skip);
    for (token* exit : pendingExits) setJumpTarget(exit, lastBody);
    pendingExits.clear();
    fctDepth = 0;
    return kStatementDone;
}
