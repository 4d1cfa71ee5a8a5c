// The compilation unit of a ZAV program: the reader's line list and token
// cursor, the parser's state and passes, and the instruction list the code
// generator fills. Its member functions live in the file of their stage:
// reader.cpp, lxlist.cpp, parser.cpp, statements.cpp, tree_builder.cpp (this
// side) and the code generator's files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/front/catalogue.h"
#include "script/front/llligne.h"
#include "script/front/lxarbre.h"
#include "script/front/unit_arena.h"
#include "script/values/chains.h"
#include "script/values/listevar.h"
#include "script/values/token.h"

struct ZavProgress;
class ZAVinstbase;

// What an expression must produce: the same eight integers as a definition side.
// `arity` is the number of values (negative: any number); `flags[0]` the context
// flags of its code.
using ARGdesc = AXTside;

class LXlist {
    // The memory of the unit's lines, tokens, instructions and their texts;
    // first, so that it outlives the lists that point into it.
    UnitArena arena;
    // The memory of the trees of the expression being compiled, rewound after each.
    UnitArena treeNodes;

public:
    // Longest logical line, continuation lines included.
    static constexpr std::size_t kMaxLine = 4999;
    // Deepest #include nesting.
    static constexpr int kMaxIncludeDepth = 16;

    // A complete unit: its own catalogue and a global variable table of `globalVars` buckets.
    LXlist(ZavProgress* owner, int globalVars);
    // A unit for run-time text (`Execute`, `Evalue`): shares the catalogue and
    // the global variables of `program`, with lines and instructions of its own.
    explicit LXlist(LXlist& program);
    ~LXlist();
    LXlist(const LXlist&) = delete;
    LXlist& operator=(const LXlist&) = delete;

    // ---- reader (reader.cpp, lxlist.cpp) ----------------------------------------
    // Takes one physical line (continuation, #include, directives). 0 when taken,
    // a lexical error code, -1 on a reader failure; an include gives the OR of its lines.
    int include(std::string_view text, std::string_view name);
    // Takes one logical line: a directive, or a new numbered line lexed into tokens.
    int LXparse(std::string_view text, std::string_view name);
    // Takes the logical line still waiting for a continuation when the text
    // ends (its last physical line ended with a backslash): 0 or as LXparse.
    int takePendingLine();
    // Token dump ("#LXlist").
    void LXdump() const;

    // Tokens made in the unit's memory, freed with it (a `delete` runs their destructor only).
    token* newToken(std::string_view text, std::uint8_t code);
    token* newToken(std::int64_t value, std::uint8_t code);
    token* newToken(double value);
    // A line's text kept in the unit's memory with the two carriage returns
    // the lexer needs after it (and a terminator).
    std::string_view keepLine(std::string_view text);
    // A source name kept in the unit's memory; consecutive lines of one source share it.
    const char* keepName(std::string_view name);

    // ---- token cursor (lxlist.cpp) ----------------------------------------------
    token* get_next_tk() {  // null at the end of the lines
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
    token* set_back_tk();  // one step back only
    void resetCursor();    // first line, no current token
    LLligne* currentLine() const { return curLine; }
    token* currentToken() const { return curTk; }
    LLligne* firstLine() const { return first; }
    LLligne* lastLine() const { return last; }

    // ---- parser (parser.cpp, statements.cpp, tree_builder.cpp) ------------------
    // Compiles the lines: 0, or -1 after a reported error.
    int compile();
    // Records an error (the first one stands) and answers -1.
    int SYerror(int code, const token* at);
    // Reports a warning at once; compilation goes on.
    void affiche_warning(int code, const token* at);
    static const char* getLXErrLib(int code);

    int errorCode() const { return error; }
    const token* errorToken() const { return errorTk; }
    int functionDepth() const { return fctDepth; }
    bool usesThreads() const { return threadsUsed; }
    bool isGlobal() const { return globalFlag; }
    bool printsTrees() const { return AXlistFlag; }
    bool dumpsTokens() const { return LXlistFlag; }
    bool dumpsInstructions() const { return ZAVlistFlag; }
    int passNumber() const { return pass; }

    LXcatalogue& catalogue() { return *catalogue_; }
    listevar& globals() { return *globals_; }
    ZavProgress* owner() const { return ownerWindow; }

    // ---- instruction list and code generator (the code generator's files) ------
    liste ZAVlist;      // the program, instruction 0 first
    int ZAVnumber = 0;  // number of the next instruction

    // Appends an instruction (the last form: a plain marker holding `value`).
    ZAVinstbase* addZAV(const token* value, std::uint8_t kind);
    ZAVinstbase* addZAV(variable* var, std::uint8_t kind);
    ZAVinstbase* addZAV(const LXOperateur* entry, std::uint8_t kind);
    token* addZAV(int value, std::uint8_t kind);
    // A "tkpt" or "goto" at `target` (null: no target yet, or none).
    ZAVinstbase* addJump(std::uint8_t kind, token* target);
    static void setJumpTarget(token* jump, token* target);
    // Code of a tree; answers the number of values it leaves, or -1.
    int SYZAVcode(int flags, LXarbre* node);
    int SYoper(LXarbre* node, const AXTargdef* definition, int side);
    void ZAVdump() const;
    // Empties the instruction list and restarts numbering at 0.
    void clearInstructions();

    // Compile-time stacks of the code generator, emptied before each expression.
    std::vector<int> valueKinds;  // flags of each value produced
    std::vector<const LXOperateur*> operatorStack;

    // Loop families, each with its own continue and break keywords.
    enum Family { kWhile, kDico, kFor, kFile, kList, kFamilies };

private:
    friend class LLligne;
    friend class TreeBuilder;

    struct LoopJumps {
        std::vector<token*> next, stop;  // continue and break jumps waiting for their target
    };

    // ---- reader ----
    int takeIncludeLine(std::string_view text, std::string_view name);
    int readIncludeFile(const std::string& path, std::string_view written);
    void appendLine(LLligne* line);
    // Empties a chain of the unit's tokens: those that took nothing from the
    // heap go with the unit's memory as they are, the others are destroyed.
    static void releaseTokens(liste& chain);

    // ---- parser passes ----
    struct RegistrationScan;
    int SYparse1();
    int registrationScan(RegistrationScan& scan);
    int registerDefinition(RegistrationScan& scan, token* def);
    int registerReturn(RegistrationScan& scan, token* ret);
    std::uint8_t SYlambda1(std::uint8_t mode);
    int rewriteLambda(token* keyword);
    void affiche_erreur();
    std::string contextText(const token* at) const;

    // ---- statements ----
    int SYparse(std::uint8_t mode, std::uint8_t terminator, int result);
    int statement(token* tk, std::uint8_t mode, std::uint8_t terminator, int result);
    int blockEnd(token* tk, std::uint8_t mode, std::uint8_t terminator, int result);
    int loopJump(token* tk);
    int SYif();
    int SYwhile();
    int SYfor();
    int SYforlist();
    int SYlirdic(token* keyword);
    int SYlirfic();
    int SYdefine(token* def);
    int SYthread(token* def);
    int SYexit();
    int loopBody(int family, std::uint8_t terminator, LoopJumps& jumps);
    static void closeLoop(const LoopJumps& jumps, token* next, token* stop);
    int expectEndOfLine();
    int expectOpen(int code);
    int argument(std::uint8_t terminator, int arity, int flags, int code, bool logged);
    token* condition(std::uint8_t terminator, int code);

    // ---- expressions ----
    int SYbase(std::uint8_t terminator, const ARGdesc& desc);
    int SYarbre(std::uint8_t terminator, int returnState, LXarbre* parent);

    // Reader state.
    std::string physical;                   // the physical line being taken, cleaned
    std::string assembly;                   // the logical line being assembled
    int lineCounter = 0;                    // last physical line taken in the current file
    int continuationCount = 0;              // physical lines joined into the pending line
    bool continuation = false;              // the last line taken ended with a backslash
    std::string pendingName;                // source name of the line being continued
    std::vector<std::string> includeStack;  // files being read, outermost first
    LLligne* first = nullptr;
    LLligne* last = nullptr;
    std::string_view lastName;  // the source name kept last

    // Cursor.
    LLligne* curLine = nullptr;
    token* curTk = nullptr;
    LLligne* prevLine = nullptr;
    token* prevTk = nullptr;

    // Directives.
    bool LXlistFlag = false;
    bool ZAVlistFlag = false;
    bool AXlistFlag = false;
    bool globalFlag = false;

    // Parser state.
    int error = 0;
    const token* errorTk = nullptr;
    int pass = 0;
    int fctDepth = 0;
    bool threadsUsed = false;
    unsigned lambdaCount = 0;
    bool registrationComplete = false;  // the last registration scan met no definition left unregistered
    int nesting = 0;                    // depth of nested groups in the expression being built

    // Loop families: nesting counters and pending continue / break jumps.
    int loopDepth[kFamilies] = {};
    LoopJumps loopJumps[kFamilies];
    std::vector<token*> pendingExits;  // `exit` jumps of the function being compiled

    token rootToken{std::string_view("root"), 0};

    ZavProgress* ownerWindow = nullptr;
    std::unique_ptr<LXcatalogue> ownCatalogue;
    std::unique_ptr<listevar> ownGlobals;
    LXcatalogue* catalogue_;
    listevar* globals_;
};
