// The lexer's automaton on single lines: tokens and their classes, operator
// runs, numbers, strings, comments, and the four lexical errors with their offset.
#include "script/front/lexer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "script/front/keywords.h"
#include "script/front/lx_codes.h"
#include "zav_host.h"

namespace {

// Script text in the tests is UTF-8; the engine reads CP1252.
std::string cp(std::string_view utf8) { return zavhost::utf8ToCp1252(utf8).value(); }

// Records tokens as the token dump prints them: "{class,text} ".
class Recorder : public LexOutput {
public:
    // Each token appends "{class,text} " here in emission order, so every expected string ends
    // with a space; an empty line still yields "{eol,} ".
    std::string tokens;
    // std::less<> makes the set transparent, so isOperatorName can look up a string_view without
    // building a std::string; lex() fills it with the CP1252 forms of kOperatorNames.
    std::set<std::string, std::less<>> operators;

    // Carriage returns are dropped from the shown text, so those of the "\r\r" that lex() appends
    // never appear inside a dump.
    void emitText(std::uint8_t cls, std::string_view text) override {
        std::string shown;
        for (char c : text)
            if (c != '\r') shown += c;
        add(cls, shown);
    }
    // Hexadecimal tokens print with a '#' and upper-case digits, all others in decimal: 31 with
    // LX_HEX gives "#1F". The cast to long long makes the argument match %lld and %llX whatever
    // type std::int64_t is.
    void emitInteger(std::int64_t value, std::uint8_t cls) override {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, cls == LX_HEX ? "#%llX" : "%lld", static_cast<long long>(value));
        add(cls, buffer);
    }
    // %lf prints six decimals, so 3.5 shows as "3.500000" and "12." as "12.000000"; reals are
    // shown with class LX_NUL, which is why they print as "nul" like integers.
    void emitReal(double value) override {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%lf", value);
        add(LX_NUL, buffer);
    }
    bool isOperatorName(std::string_view name) const override { return operators.find(name) != operators.end(); }

private:
    // getLXTlib gives the class's short name as the engine's dump prints it, padding included:
    // code 12 gives " if", hence "{ if,SI}".
    void add(std::uint8_t cls, const std::string& text) {
        tokens += "{" + std::string(getLXTlib(cls)) + "," + text + "} ";
    }
};

// The operator names of the catalogue, with the list variants of "+".
const char* const kOperatorNames[] = {"=",  ":=", "+=", ":+=", "-=", ":-=", ",",  "&&", "||", "&",   "|",  "&|",
                                      "<",  "<=", "==", "!=",  ">=", ">",   "+",  "-",  "$+", "$-",  "$&", "++",
                                      "<>", ">>", "<<", "*",   "/",  "%",   "::", "µ",  "?",  "??",  "^",  "%<",
                                      "%>", "$<", "$>", "!",   "$",  "--",  "@",  "[]", "{}", "°+°", "°+", "+°"};

// The token dump is turned back into UTF-8 so that expectations holding "°" or "µ" can be written
// as UTF-8.
struct Lexed {
    LexResult result;
    std::string tokens;
};

// Each call starts from a fresh Recorder holding the whole operator list, so no case affects
// another.
Lexed lex(std::string_view utf8) {
    Recorder out;
    for (const char* name : kOperatorNames) out.operators.insert(cp(name));
    // The line goes to lexLine in CP1252 with two carriage returns appended; the offsets in
    // LexResult count bytes of this string, where "é" takes a single byte.
    std::string line = cp(utf8) + "\r\r";
    LexResult result = lexLine(line, out);
    return {result, zavhost::cp1252ToUtf8(out.tokens)};
}

struct Case {
    const char* line;
    const char* tokens;
};

// Worked cases: "#FFFFFFFF" comes out as #7FFFFFFF and a 20-digit decimal as 9223372036854775807,
// the largest int64; ".5" is the operator "." then 5; a backslash inside a name is dropped ("a\b"
// gives "ab"); "Si2" stays an identifier; "//" inside a string is text, not a comment.
TEST(Lexer, TokensOfWellFormedLines) {
    const Case cases[] = {
        {"", "{eol,} "},
        {"a = 1 // note", "{ide,a} {opr,=} {nul,1} {eol,} "},
        {"s = \"a//b\" // c", "{ide,s} {opr,=} {str,a//b} {eol,} "},
        {R"(s = "q\"d\\b\n")", R"({ide,s} {opr,=} {str,q"d\bn} {eol,} )"},
        {"x=y+-3", "{ide,x} {opr,=} {ide,y} {opr,+} {opr,-} {nul,3} {eol,} "},
        {"x+=1", "{ide,x} {opr,+=} {nul,1} {eol,} "},
        {"x = a%b", "{ide,x} {opr,=} {ide,a} {opr,%} {ide,b} {eol,} "},
        {"t = %<l", "{ide,t} {opr,=} {opr,%<} {ide,l} {eol,} "},
        {"x = #1F", "{ide,x} {opr,=} {hex,#1F} {eol,} "},
        {"x = #FFFFFFFF", "{ide,x} {opr,=} {hex,#7FFFFFFF} {eol,} "},
        {"x = # ", "{ide,x} {opr,=} {hex,#0} {eol,} "},
        {"x = 3.5", "{ide,x} {opr,=} {nul,3.500000} {eol,} "},
        {"x = 12.", "{ide,x} {opr,=} {nul,12.000000} {eol,} "},
        {"x = 99999999999999999999", "{ide,x} {opr,=} {nul,9223372036854775807} {eol,} "},
        {"x = .5", "{ide,x} {opr,=} {opr,.} {nul,5} {eol,} "},
        {"SI(x)", "{ if,SI} {pao,(} {ide,x} {paf,)} {eol,} "},
        {"Si2 = 0", "{ide,Si2} {opr,=} {nul,0} {eol,} "},
        {"TantQue (a<3)", "{whi,TantQue} {pao,(} {ide,a} {opr,<} {nul,3} {paf,)} {eol,} "},
        {"%f(a, b)", "{def,f} {pao,(} {ide,a} {vir,,} {ide,b} {paf,)} {eol,} "},
        {"%retour(a)", "{ret,retour} {pao,(} {ide,a} {paf,)} {eol,} "},
        {"l = {1,2}[0]", "{ide,l} {opr,=} {aco,{} {nul,1} {vir,,} {nul,2} {acf,}} {cro,[} {nul,0} {crf,]} {eol,} "},
        {"a\\b = 1", "{ide,ab} {opr,=} {nul,1} {eol,} "},
        {"x = a °+° b", "{ide,x} {opr,=} {ide,a} {opr,°+°} {ide,b} {eol,} "},
        {"x = °Max(l)", "{ide,x} {opr,=} {ide,°Max} {pao,(} {ide,l} {paf,)} {eol,} "},
        {"x = Max°(l)", "{ide,x} {opr,=} {ide,Max°} {pao,(} {ide,l} {paf,)} {eol,} "},
        {"m = °lambda°[x; x*2](l)",
         "{ide,m} {opr,=} {lbda,°lambda°} {cro,[} {ide,x} {pvi,;} {ide,x} {opr,*} {nul,2} {crf,]} {pao,(} "
         "{ide,l} {paf,)} {eol,} "},
        {"y = x µ 2", "{ide,y} {opr,=} {ide,x} {opr,µ} {nul,2} {eol,} "},
        {"i++", "{ide,i} {opr,++} {eol,} "},
        {"  finsi", "{eif,finsi} {eol,} "},
        {", a", "{vir,,} {ide,a} {eol,} "},
        {"x = 1 ~ 2", "{ide,x} {opr,=} {nul,1} {opr,~} {nul,2} {eol,} "},
    };
    for (const Case& c : cases) {
        Lexed got = lex(c.line);
        EXPECT_EQ(got.result.error, 0) << c.line;
        EXPECT_EQ(got.tokens, c.tokens) << c.line;
    }
}

// An unclosed string raises no error, yet neither the string token nor the end-of-line token is
// emitted.
TEST(Lexer, UnterminatedStringSwallowsTheLineEnds) {
    Lexed got = lex("s = \"abc");
    EXPECT_EQ(got.result.error, 0);
    EXPECT_EQ(got.tokens, "{ide,s} {opr,=} ");
}

struct ErrorCase {
    const char* line;
    int error;
    std::size_t at;  // byte offset in the CP1252 line
};

// 56, 58, 60 and 61 are the lexical error codes. Offsets point at the offending byte: "x = #1f"
// stops at 6, the lower-case 'f'; "x = 3.5.2" at 7, the second '.'; "x = é" at 4, the single
// CP1252 byte of "é"; "%f" at 2, just past the name.
TEST(Lexer, LexicalErrorsAndWhereTheyPoint) {
    const ErrorCase cases[] = {
        {")", 56, 0},       {"  ]", 56, 2},       {"  (", 61, 2},       {"1 = a", 61, 0},
        {"\"s\"", 61, 0},   {"%f x", 58, 2},      {"%f", 58, 2},  // the line end after the name
        {"x = #1f", 61, 6}, {"x = 3.5.2", 61, 7}, {"x = 12abc", 61, 6}, {"x = 12(", 61, 6},
        {"#lxlist", 61, 0}, {"a.b = 1", 61, 1},   {"x = 'a'", 61, 4},   {"x = é", 61, 4},
    };
    for (const ErrorCase& c : cases) {
        Lexed got = lex(c.line);
        EXPECT_EQ(got.result.error, c.error) << c.line;
        EXPECT_EQ(got.result.at, c.at) << c.line;
    }
}

// The limit lies between 4999 and 5000 characters: the longer name fails with 60 at offset 4 +
// 4999 = 5003, the byte of its 5000th character.
TEST(Lexer, TokenOfFiveThousandCharactersIsTooLong) {
    std::string name(4999, 'a');
    EXPECT_EQ(lex("x = " + name).result.error, 0);
    Lexed got = lex("x = " + name + "a");
    EXPECT_EQ(got.result.error, 60);
    EXPECT_EQ(got.result.at, 4u + 4999u);
}

// getLXType matches whole words regardless of case, so "finsix" and "lambdas" give 0.
// "suitelirefichier" and "arretlirefichier" are the longest words, and one extra letter gives 0.
// Punctuation such as "{", "," and "(" has codes too, and the empty string gives 0.
TEST(Keywords, CaseInsensitiveWithEnglishSynonyms) {
    const struct {
        const char* text;
        std::uint8_t code;
    } cases[] = {
        {"si", LX_IF},
        {"IF", LX_IF},
        {"Sinon", LX_ELS},
        {"finliredicoex", LX_FLD},
        {"arrettantque", LX_BWH},
        {"breakwhile", LX_BWH},
        {"boucle", LX_FOR},
        {"itere", LX_FOR},
        {"{", LX_ACO},
        {",", LX_VIR},
        {"sinonsi", LX_ELIF},
        {"TLAMBDA", LX_TLBDA},
        {"Si2", 0},
        {"", 0},
        {"finsix", 0},
        {"lambdas", 0},
        // The longest keywords, and one character more.
        {"suitelirefichier", LX_SLF},
        {"ARRETLIREFICHIER", LX_ALF},
        {"suitelirefichiers", 0},
        {"(", LX_PAO},
    };
    for (const auto& c : cases) EXPECT_EQ(getLXType(c.text), c.code) << c.text;
    // Words containing "°" are converted to CP1252 first, the form the lexer passes.
    EXPECT_EQ(getLXType(cp("°lambda°")), LX_LBDA);
    EXPECT_EQ(getLXType(cp("°tlambda")), LX_TLBDA);
}

// The if class prints as " if" with a leading space, code 56 has an empty name, and codes 87 and
// 255 both give "ERR".
TEST(Codes, NamesOfTheCodeSpace) {
    EXPECT_STREQ(getLXTlib(0), "nul");
    EXPECT_STREQ(getLXTlib(12), " if");
    EXPECT_STREQ(getLXTlib(55), "tlbda");
    EXPECT_STREQ(getLXTlib(56), "");
    EXPECT_STREQ(getLXTlib(83), "fter");
    EXPECT_STREQ(getLXTlib(87), "ERR");
    EXPECT_STREQ(getLXTlib(255), "ERR");
}

}  // namespace
