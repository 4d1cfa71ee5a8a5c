// The lexer's automaton: a byte-to-class grid, the 47 transitions scanned in
// order, and the emission rules of each pending class (keywords, operator runs
// split on catalogue names, numbers).
#include "script/front/lexer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "script/front/keywords.h"
#include "script/front/lx_codes.h"

namespace {

// ---- bytes --------------------------------------------------------------------

// Every byte belongs to exactly one class; the character sets of the
// transitions are unions of classes.
enum CharClass : std::uint8_t {
    XX,  // no set: only ANY matches
    LT,  // letter or "_" (other than A..F)
    HX,  // A..F: a letter that is also a hexadecimal digit
    DG,  // decimal digit
    PC,  // "%"
    BL,  // blank
    CL,  // closer ";)]}"
    OP,  // opener "{(["
    DT,  // "."
    HS,  // "#"
    QT,  // double quote
    BS,  // backslash
    DE,  // "°" (0xB0): an operator character that may also start an identifier
    OS,  // other operator character: ? : | & < ! = > + - * / ^ ~ $ @ and "µ" (0xB5)
    CM,  // ","
    CR,  // carriage return
    CHAR_CLASS_COUNT
};

// Source bytes are CP1252: 0xB0 "°" and 0xB5 "µ" are the only language
// characters above 127.
constexpr std::array<std::uint8_t, 256> kCharClass = {
    XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, CR, XX, XX,  // 00..0f
    XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX,  // 10..1f
    BL, OS, QT, HS, OS, PC, OS, XX, OP, CL, OS, OS, CM, OS, DT, OS,  // 20..2f
    DG, DG, DG, DG, DG, DG, DG, DG, DG, DG, OS, CL, OS, OS, OS, OS,  // 30..3f
    OS, HX, HX, HX, HX, HX, HX, LT, LT, LT, LT, LT, LT, LT, LT, LT,  // 40..4f
    LT, LT, LT, LT, LT, LT, LT, LT, LT, LT, LT, OP, BS, CL, OS, LT,  // 50..5f
    XX, LT, LT, LT, LT, LT, LT, LT, LT, LT, LT, LT, LT, LT, LT, LT,  // 60..6f
    LT, LT, LT, LT, LT, LT, LT, LT, LT, LT, LT, OP, OS, CL, OS, XX,  // 70..7f
    XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX,  // 80..8f
    XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX,  // 90..9f
    XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX,  // a0..af
    DE, XX, XX, XX, XX, OS, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX,  // b0..bf
    XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX,  // c0..cf
    XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX,  // d0..df
    XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX,  // e0..ef
    XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX, XX,  // f0..ff
};

using CharSet = std::uint16_t;
constexpr CharSet bit(CharClass c) { return static_cast<CharSet>(1u << c); }

constexpr CharSet LETTERS = bit(LT) | bit(HX);
constexpr CharSet DIGITS = bit(DG);
constexpr CharSet HEXLETTERS = bit(HX);
constexpr CharSet OPS = bit(OS) | bit(DE);
constexpr CharSet CLOSERS = bit(CL);
constexpr CharSet OPENERS = bit(OP);
constexpr CharSet PERCENT = bit(PC);
constexpr CharSet BLANK = bit(BL);
constexpr CharSet DOT = bit(DT);
constexpr CharSet HASH = bit(HS);
constexpr CharSet QUOTE = bit(QT);
constexpr CharSet BACKSLASH = bit(BS);
constexpr CharSet DEGREE = bit(DE);
constexpr CharSet COMMA = bit(CM);
constexpr CharSet CARRIAGE = bit(CR);
constexpr CharSet ANY = static_cast<CharSet>((1u << CHAR_CLASS_COUNT) - 1);

// ---- transitions ---------------------------------------------------------------

enum State : std::uint8_t {
    LineStart,
    Operand,
    IntegerDigits,
    FractionDigits,
    HexDigits,
    StringBody,
    StringEscape,
    Identifier,
    DefinitionName,
    OperatorRun,
    DegreePrefix,
    STATE_COUNT,
    AnyState = STATE_COUNT,  // in `state`: applies in every state
    KeepState,               // in `next`: state and pending class unchanged
};

enum Action : std::uint8_t { NONE = 0, E = 1, A = 2, F = 4 };

struct Transition {
    State state;
    CharSet set;
    State next;
    std::uint8_t cls;
    std::uint8_t action;
    std::uint8_t error;
};

constexpr int kTransitionCount = 47;

// Scanned from the top: the first entry whose state and set match the byte applies.
constexpr std::array<Transition, kTransitionCount> kTransitions = {{
    {LineStart, PERCENT, DefinitionName, LX_IDE, E, 0},       // 1
    {LineStart, BLANK, LineStart, LX_NUL, NONE, 0},           // 2
    {LineStart, LETTERS, Identifier, LX_IDE, E | A, 0},       // 3
    {LineStart, CLOSERS, KeepState, 0, F, 56},                // 4
    {Operand, LETTERS, Identifier, LX_IDE, E | A, 0},         // 5
    {Operand, DIGITS, IntegerDigits, LX_INT, E | A, 0},       // 6
    {Operand, DOT, OperatorRun, LX_OPR, E | A, 0},            // 7
    {Operand, HASH, HexDigits, LX_HEX, E, 0},                 // 8
    {Operand, OPENERS, Operand, LX_OPN, E | A, 0},            // 9
    {Operand, QUOTE, StringBody, LX_STR, E, 0},               // 10
    {IntegerDigits, DIGITS, IntegerDigits, LX_INT, A, 0},     // 11
    {IntegerDigits, DOT, FractionDigits, LX_FLO, A, 0},       // 12
    {FractionDigits, DIGITS, FractionDigits, LX_FLO, A, 0},   // 13
    {HexDigits, HEXLETTERS, HexDigits, LX_HEX, A, 0},         // 14
    {HexDigits, DIGITS, HexDigits, LX_HEX, A, 0},             // 15
    {StringBody, QUOTE, Operand, LX_NUL, E, 0},               // 16
    {StringBody, BACKSLASH, StringEscape, LX_STR, NONE, 0},   // 17
    {StringEscape, BACKSLASH, StringBody, LX_STR, A, 0},      // 18
    {AnyState, BACKSLASH, KeepState, 0, NONE, 0},             // 19
    {StringBody, ANY, StringBody, LX_STR, A, 0},              // 20
    {StringEscape, ANY, StringBody, LX_STR, A, 0},            // 21
    {Identifier, LETTERS, Identifier, LX_IDE, A, 0},          // 22
    {Identifier, DIGITS, Identifier, LX_IDE, A, 0},           // 23
    {Identifier, DEGREE, Identifier, LX_IDE, A, 0},           // 24
    {Identifier, OPENERS, Operand, LX_OPN, E | A, 0},         // 25
    {DefinitionName, LETTERS, DefinitionName, LX_DEF, A, 0},  // 26
    {DefinitionName, DIGITS, DefinitionName, LX_DEF, A, 0},   // 27
    {DefinitionName, OPENERS, Operand, LX_OPN, E | A, 0},     // 28
    {DefinitionName, ANY, KeepState, 0, F, 58},               // 29
    {OperatorRun, PERCENT, OperatorRun, LX_OPR, A, 0},        // 30
    {OperatorRun, LETTERS, Identifier, LX_IDE, E | A, 0},     // 31
    {OperatorRun, DIGITS, IntegerDigits, LX_INT, E | A, 0},   // 32
    {OperatorRun, DOT, OperatorRun, LX_OPR, A, 0},            // 33
    {OperatorRun, HASH, HexDigits, LX_HEX, E, 0},             // 34
    {OperatorRun, OPENERS, Operand, LX_OPN, E | A, 0},        // 35
    {OperatorRun, OPS, OperatorRun, LX_OPR, A, 0},            // 36
    {OperatorRun, QUOTE, StringBody, LX_STR, E, 0},           // 37
    {DegreePrefix, LETTERS, Identifier, LX_IDE, A, 0},        // 38
    {DegreePrefix, OPS, OperatorRun, LX_OPR, A, 0},           // 39
    {AnyState, DEGREE, DegreePrefix, LX_NUL, E | A, 0},       // 40
    {AnyState, CLOSERS, Operand, LX_CLS, E | A, 0},           // 41
    {AnyState, OPS, OperatorRun, LX_OPR, E | A, 0},           // 42
    {AnyState, COMMA, Operand, LX_OPR, E | A, 0},             // 43
    {AnyState, PERCENT, OperatorRun, LX_OPR, E | A, 0},       // 44
    {AnyState, BLANK, Operand, LX_NUL, E, 0},                 // 45
    {AnyState, CARRIAGE, LineStart, LX_EOL, E | A, 0},        // 46
    {AnyState, ANY, KeepState, 0, F, 61},                     // 47
}};

// First applicable transition for every state and byte class, computed once
// from the table above so that the scan order is kept without scanning.
using FirstTable = std::array<std::array<std::uint8_t, CHAR_CLASS_COUNT>, STATE_COUNT>;

constexpr FirstTable makeFirstTable() {
    FirstTable first{};
    for (int s = 0; s < STATE_COUNT; ++s)
        for (int c = 0; c < CHAR_CLASS_COUNT; ++c) {
            int i = 0;
            while (!((kTransitions[i].state == s || kTransitions[i].state == AnyState) &&
                     (kTransitions[i].set & (1u << c))))
                ++i;
            first[s][c] = static_cast<std::uint8_t>(i);
        }
    return first;
}

constexpr FirstTable kFirst = makeFirstTable();
static_assert(kTransitions.back().state == AnyState && kTransitions.back().set == ANY,
              "the last transition must catch every byte");

// ---- emission -----------------------------------------------------------------

std::int64_t decimalValue(std::string_view text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) return std::numeric_limits<std::int64_t>::max();
    return value;
}

double realValue(std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) return HUGE_VAL;
    return value;
}

// Hexadecimal literals are 32-bit signed: larger values stop at 2147483647.
std::int64_t hexValue(std::string_view text) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (char c : text) {
        int digit = (c >= '0' && c <= '9') ? c - '0' : c - 'A' + 10;
        value = value * 16 + digit;
        if (value > kMax) return kMax;
    }
    return value;
}

// An operator run such as "+-" or "+=" is cut into catalogue names, longest
// prefix first; a rest that starts with no name is left whole for the parser.
void splitOperators(std::string_view run, LexOutput& out) {
    while (!run.empty()) {
        if (run == ",") {
            out.emitText(LX_VIR, run);
            return;
        }
        std::size_t n = run.size();
        while (n > 0 && !out.isOperatorName(run.substr(0, n))) --n;
        if (n == 0) n = run.size();
        out.emitText(LX_OPR, run.substr(0, n));
        run.remove_prefix(n);
    }
}

void emit(std::uint8_t cls, std::string_view text, LexOutput& out) {
    switch (cls) {
        case LX_IDE:
        case LX_OPN:
        case LX_CLS:
        case LX_DEF: {
            std::uint8_t keyword = getLXType(text);
            out.emitText(keyword != 0 ? keyword : cls, text);
            break;
        }
        case LX_OPR:
            splitOperators(text, out);
            break;
        case LX_INT:
            out.emitInteger(decimalValue(text), LX_NUL);
            break;
        case LX_FLO:
            out.emitReal(realValue(text));
            break;
        case LX_HEX:
            out.emitInteger(hexValue(text), LX_HEX);
            break;
        default:
            out.emitText(cls, text);
    }
}

bool insideString(State s) { return s == StringBody || s == StringEscape; }

}  // namespace

LexResult lexLine(std::string_view line, LexOutput& out) {
    State state = LineStart;
    std::uint8_t pending = LX_NUL;
    char text[LX_MAX_TOKEN];  // the pending token's text (escapes and stray backslashes left out)
    std::size_t size = 0;
    std::size_t end = line.size();
    std::size_t comment = std::string_view::npos;  // from there on, the bytes read are line ends
    for (std::size_t i = 0; i < end; ++i) {
        // A comment runs to the end of the line; the line still ends with two line ends.
        if (comment == std::string_view::npos && !insideString(state) && line[i] == '/' && i + 1 < end &&
            line[i + 1] == '/') {
            comment = i;
            end = i + 2;
        }
        char byte = i < comment ? line[i] : '\r';
        const Transition& t = kTransitions[kFirst[state][kCharClass[static_cast<unsigned char>(byte)]]];
        if ((t.action & E) && pending != LX_NUL) {
            emit(pending, std::string_view(text, size), out);
            size = 0;
        }
        if (t.next != KeepState) {
            pending = t.cls;
            state = t.next;
        }
        if (t.action & A) {
            if (size == LX_MAX_TOKEN) return {60, i};
            text[size++] = byte;
        }
        if (t.action & F) return {t.error, i};
    }
    // The class still pending is the second line end's: it is dropped.
    return {};
}
