// The parser's passes over the token lines: registration of user functions,
// the rewriting of lambdas into generated functions, the final pass, and the
// reports of errors and warnings.
#include <string>

#include "platform/log.h"
#include "script/front/instruction.h"
#include "script/front/lx_codes.h"
#include "script/front/lx_messages.h"
#include "script/front/lxlist.h"

namespace {

constexpr std::uint8_t kTopLevel = 1;
constexpr int kLeftOver = 1;  // a definition waits for a function defined later

ARGdesc describe(int arity, int flags) { return ARGdesc{1, arity, {1, 0, 0}, {flags, 0, 0}}; }

std::string shown(const token* tk) {
    const char* text = tk->get_string();
    std::string out;
    for (const char* c = text != nullptr ? text : ""; *c != 0; ++c)
        if (*c != '\r' && *c != '\n' && *c != '\f') out += *c;
    return out;
}

}  // namespace

// State of one scan of the registration pass.
struct LXlist::RegistrationScan {
    token* def = nullptr;  // the definition being read
    LLligne* defLine = nullptr;
    int parameters = 0;
    bool thread = false;
    int registered = 0;
    token* leftOver = nullptr;  // the last definition left for a later scan
    LLligne* leftOverLine = nullptr;
    int definitions = 0;  // definitions met and read

    // Every definition met was registered with its return: a new scan would
    // meet none (their classes changed), so it would find and say nothing.
    bool complete() const { return leftOver == nullptr && definitions == registered; }
};

int LXlist::compile() {
    // A script whose last line ends with a backslash keeps that line: nothing
    // follows to be joined to it.
    if (takePendingLine() != 0) return -1;
    if (first == nullptr) return 0;
    error = 0;
    errorTk = nullptr;
    last->tokens.add(newToken(std::string_view("\f"), LX_EOF));
    int r = SYparse1();
    // Registration is scanned again for the functions of the lambdas, when there were any.
    bool registered = r == 0 && registrationComplete;
    unsigned lambdas = lambdaCount;
    if (r == 0 && SYlambda1(2) == 255) r = -1;
    if (r == 0 && !(registered && lambdaCount == lambdas)) r = SYparse1();
    if (r == 0) {
        clearInstructions();
        resetCursor();
        pass = 2;
        fctDepth = 0;
        token* zero = addJump(ZI_GOTO, nullptr);
        setJumpTarget(zero, zero);
        r = SYparse(kTopLevel, LX_EOF, 2) < 0 ? -1 : 0;
    }
    if (r < 0) affiche_erreur();
    if (LXlistFlag) LXdump();
    if (ZAVlistFlag) ZAVdump();
    return r;
}

// ---- registration pass ----------------------------------------------------------

// Scans again as long as a scan registers a function, so that a return
// expression may call a function defined further down.
int LXlist::SYparse1() {
    registrationComplete = false;
    for (;;) {
        RegistrationScan scan;
        if (registrationScan(scan) < 0) return -1;
        registrationComplete = scan.complete();
        if (scan.registered > 0 && !registrationComplete) continue;
        if (scan.leftOver == nullptr) return 0;
        curLine = scan.leftOverLine;
        curTk = scan.leftOver;
        return SYerror(E87, scan.leftOver);
    }
}

int LXlist::registrationScan(RegistrationScan& scan) {
    clearInstructions();
    resetCursor();
    fctDepth = 0;
    pass = 0;
    while (token* tk = get_next_tk()) {
        int r = 0;
        if (tk->code() == LX_DEF)
            r = registerDefinition(scan, tk);
        else if (tk->code() == LX_RET)
            r = registerReturn(scan, tk);
        if (r < 0) return -1;
    }
    return 0;
}

int LXlist::registerDefinition(RegistrationScan& scan, token* def) {
    if (fctDepth != 0) return SYerror(E59, def);
    fctDepth = 1;
    scan.def = def;
    scan.defLine = curLine;
    token* open = get_next_tk();
    if (open == nullptr || open->code() != LX_PAO) return SYerror(E08, open != nullptr ? open : def);
    if (catalogue_->getLXOper(def->get_string()) != nullptr) return SYerror(E09, def);
    scan.parameters = SYbase(LX_PAF, describe(-1, kAXVariable | kAXRepeat));
    if (scan.parameters < 0) return -1;
    ++scan.definitions;
    token* after = get_next_tk();
    scan.thread = after != nullptr && after->code() == LX_THK;
    if (!scan.thread) {
        set_back_tk();
        return 0;
    }
    if (globalFlag) return SYerror(E86, after);
    threadsUsed = true;
    return 0;
}

int LXlist::registerReturn(RegistrationScan& scan, token* ret) {
    if (fctDepth == 0) return SYerror(E32, ret);
    fctDepth = 0;
    token* open = get_next_tk();
    if (open == nullptr || open->code() != LX_PAO) return SYerror(E10, open != nullptr ? open : ret);
    int results = SYbase(LX_PAF, describe(-1, kAXValue | kAXRepeat));
    if (results < 0) {
        if (error != E42) return -1;
        error = 0;
        scan.leftOver = scan.def;
        scan.leftOverLine = scan.defLine;
        return kLeftOver;
    }
    if (catalogue_->addUserFunction(scan.def->get_string(), scan.parameters, results, scan.thread) != 0)
        return SYerror(E91, scan.def);
    scan.def->set_code(scan.thread ? LX_THR : LX_DEF1);
    ret->set_code(LX_RET1);
    ++scan.registered;
    token* end = get_next_tk();
    if (end == nullptr || end->code() != LX_EOL) return SYerror(E18, end != nullptr ? end : ret);
    return 0;
}

// ---- lambda pass -----------------------------------------------------------------

std::uint8_t LXlist::SYlambda1(std::uint8_t mode) {
    pass = 1;
    clearInstructions();
    resetCursor();
    while (token* tk = get_next_tk())
        if (tk->code() == LX_LBDA || tk->code() == LX_TLBDA) {
            if (rewriteLambda(tk) < 0) return 255;
        }
    return mode;
}

namespace {

// Inserts a chain of tokens before the last token of a line (the end of program).
void insertBeforeLast(liste& tokens, token* chainHead, token* chainTail) {
    token* lastToken = tokens.tail;
    if (tokens.head == lastToken) {
        tokens.head = chainHead;
    } else {
        token* before = tokens.head;
        while (before->next != lastToken) before = before->next;
        before->next = chainHead;
    }
    chainTail->next = lastToken;
}

void becomes(token* tk, std::string_view text, std::uint8_t cls) {
    tk->set_string(text);
    tk->set_code(cls);
}

// The keyword's degree signs stay around the generated name.
std::string lambdaText(std::string_view keyword, const std::string& name) {
    constexpr char kDegree = '\xB0';
    std::string text;
    if (keyword.starts_with(kDegree)) text += kDegree;
    text += name;
    if (keyword.size() > 1 && keyword.ends_with(kDegree)) text += kDegree;
    return text;
}

token* textToken(LXlist& unit, std::string_view text, std::uint8_t cls, token* next) {
    token* tk = unit.newToken(text, cls);
    tk->next = next;
    return tk;
}

}  // namespace

// «lambda[params; results](args)» becomes a call of a generated function
// "lambda<n>", defined by two lines added at the end of the program:
// «%lambda<n>(params) [thread]» and «%return(results)».
int LXlist::rewriteLambda(token* keyword) {
    LLligne* line = curLine;
    bool threaded = keyword->code() == LX_TLBDA;
    token* open = get_next_tk();
    if (open == nullptr || open->code() != LX_CRO) return SYerror(E83, keyword);
    if (SYbase(LX_PVI, describe(-1, kAXVariable | kAXRepeat)) < 0) return SYerror(E88, errorTk);
    token* semicolon = curTk;
    std::string name = "lambda" + std::to_string(++lambdaCount);
    if (SYbase(LX_CRF, describe(-1, kAXValue | kAXRepeat)) < 0) return SYerror(E89, errorTk);
    token* close = curTk;
    token* args = get_next_tk();
    if (args == nullptr || args->code() != LX_PAO) return SYerror(E90, args != nullptr ? args : close);
    // Tokens move between lines of the list: the lambda must lie on one line.
    if (curLine != line) return SYerror(E90, args);

    token* results = semicolon->next;
    keyword->next = args;
    std::string called = lambdaText(keyword->get_string(), name);
    becomes(keyword, called, LX_IDE);

    token* returnEnd = textToken(*this, "\r", LX_EOL, nullptr);
    becomes(close, ")", LX_PAF);
    close->next = returnEnd;
    token* returnLine = textToken(*this, "return", LX_RET, textToken(*this, "(", LX_PAO, results));

    token* definitionEnd = textToken(*this, "\r", LX_EOL, returnLine);
    becomes(semicolon, ")", LX_PAF);
    semicolon->next = threaded ? textToken(*this, "thread", LX_THK, definitionEnd) : definitionEnd;
    becomes(open, "(", LX_PAO);
    token* definitionLine = textToken(*this, name, LX_DEF, open);

    insertBeforeLast(last->tokens, definitionLine, returnEnd);
    return 0;
}

// ---- reports ---------------------------------------------------------------------

int LXlist::SYerror(int code, const token* at) {
    error = code;
    errorTk = at;
    return -1;
}

// The tokens from the parser's current token to `at`, or from `at` to the
// current token when it comes first, each after a blank. With no current
// token, from `at` to the end of its line. Empty when longer than 1024.
std::string LXlist::contextText(const token* at) const {
    std::string context;
    bool started = false;
    const token* endMark = nullptr;
    for (const LLligne* line = first; line != nullptr; line = line->next) {
        for (const token* tk = line->tokens.head; tk != nullptr; tk = tk->next) {
            if (!started) {
                if (tk != at && tk != curTk) continue;
                started = true;
                endMark = at == curTk ? tk : (tk == at ? curTk : at);
            }
            // Line ends show nothing and are left out.
            if (std::string text = shown(tk); !text.empty()) {
                context += ' ';
                context += text;
                if (context.size() > 1024) return {};
            }
            if (tk == endMark) return context;
        }
        if (started && endMark == nullptr) return context;
    }
    return {};
}

void LXlist::affiche_erreur() {
    const LLligne* line = curLine != nullptr ? curLine : last;
    AddLog("Erreur de syntaxe - ligne %d - %.*s", static_cast<int>(line->number),
           static_cast<int>(line->shownText().size()), line->shownText().data());
    if (errorTk != nullptr && error > 0) AddLog("%s<===Erreur E%02d", contextText(errorTk).c_str(), error);
    AddLogSimple(getLXErrLib(error));
}

void LXlist::affiche_warning(int code, const token* at) {
    const LLligne* line = curLine != nullptr ? curLine : last;
    AddLog("Avertissement - ligne %d - %.*s", static_cast<int>(line->number),
           static_cast<int>(line->shownText().size()), line->shownText().data());
    if (at != nullptr) AddLog("%s<===Avertissement W%02d", contextText(at).c_str(), code);
    AddLogSimple(getLXErrLib(code));
}
