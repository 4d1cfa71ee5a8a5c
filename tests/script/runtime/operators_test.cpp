// The operator handlers on a script thread's stack, one family per table: each
// case pushes its operands as the machine does (a private copy, or a borrowed
// value where the operator only reads it), calls the catalogue entry and reads
// the values left on the stack, or the error line the run ends with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "script/front/catalogue.h"
#include "script/front/instruction.h"
#include "script/runtime/zavthread.h"
#include "script/runtime/zavvm.h"
#include "script/values/listevar.h"
#include "script/values/phtoken.h"
#include "script/values/private_heap.h"
#include "script/values/stack.h"
#include "script/values/vecteur.h"
#include "support/test_support.h"
#include "zav_host.h"

namespace {

// The catalogue keeps separate entries for each shape of a name, so the shape picks the form. For
// example, infix "-" subtracts while prefix "-" reverses.
constexpr std::int32_t In = kShapeInfix, Pre = kShapePrefix, Post = kShapePostfix;

// One use of an operator: its name and shape, its operands written as values
// ('text', 12, 1.5, {a,b}), and what it leaves: the values shown the same way,
// or "!" and the error line.
struct Case {
    // Operator name in UTF-8; run() converts it to CP1252 before the lookup.
    const char* op;
    std::int32_t shape;
    // Operands in push order; run() pushes index 0 first.
    std::vector<const char*> operands;
    // The stack's values shown from slot count down to slot 1, joined by single spaces, or "!"
    // followed by the last logged line when the handler throws FatalError.
    const char* expected;
};

// Values written as text: 'text', integers, reals (with a point), #hex, {lists},
// @{protected lists}.
class Notation {
public:
    // Only views the text, which must outlive the parser; make() uses it as a temporary within one
    // full expression.
    Notation(PrivateHeap* heap, std::string_view text) : heap(heap), text(text) {}

    token* value() {
        // The '@' prefix sets code 86 on the parsed list, the same code show() prints back as
        // "@{".
        if (peek() == '@') {  // a list passed whole by the list variants
            ++at;
            token* whole = list();
            whole->set_code(86);
            return whole;
        }
        if (peek() == '{') return list();
        if (peek() == '\'') return quoted();
        return number();
    }

private:
    // Returns '\0' past the end, so an unterminated list stops its loop instead of reading out of
    // range.
    char peek() const { return at < text.size() ? text[at] : '\0'; }

    // Nested lists recurse through value(). A comma after an element is skipped, and "{}" yields
    // an empty vecteur. The closing brace is consumed even when it is missing, which leaves peek()
    // at '\0'.
    token* list() {
        ++at;
        auto* items = new (heap) vecteur(heap);
        while (peek() != '}' && peek() != '\0') {
            items->add(value());
            if (peek() == ',') ++at;
        }
        ++at;
        return new (heap) phtoken(heap, items);
    }

    token* quoted() {
        std::size_t end = text.find('\'', at + 1);
        // The quoted text is converted to CP1252 like the engine's strings, so 'é' becomes one
        // character. A conversion failure stores "?".
        std::string inside = zavhost::utf8ToCp1252(text.substr(at + 1, end - at - 1)).value_or("?");
        at = end + 1;
        return new (heap) phtoken(heap, std::string_view(inside));
    }

    token* number() {
        // A number runs to the next ',' or '}', or to the end of the text when neither follows.
        std::size_t end = text.find_first_of(",}", at);
        std::string word(text.substr(at, end == std::string_view::npos ? end : end - at));
        at += word.size();
        // "#C" is read in base 16 and built with the 8 argument. Results built that way print back
        // with '#', as the bit operators' "#8" shows.
        if (word[0] == '#') return new (heap) phtoken(heap, std::int64_t(std::stoll(word.substr(1), nullptr, 16)), 8);
        // Any point makes a real, so "7.0" is a real and "7.0 / 2" gives 3.500000, not 3.
        if (word.find('.') != std::string::npos) return new (heap) phtoken(heap, std::stod(word));
        return new (heap) phtoken(heap, std::int64_t(std::stoll(word)), std::uint8_t(0));
    }

    PrivateHeap* heap;
    std::string_view text;
    std::size_t at = 0;
};

// Appended piece by piece: GCC 12 reports false overlaps in "literal" + std::string&&.
std::string joined(std::string_view before, std::string_view inner, std::string_view after = {}) {
    std::string out(before);
    out.append(inner).append(after);
    return out;
}

// A value shown with its kind: texts between quotes, lists element by element.
std::string show(const token* t) {
    // Integers and reals fall to get_string, so reals show six decimals (2.5 prints as 2.500000).
    // Texts are converted back to UTF-8 so expectations can be written with 'é'.
    if (t == nullptr) return "null";
    switch (t->kind()) {
        case token::Kind::text:
            return joined("'", zavhost::cp1252ToUtf8(t->get_string()), "'");
        case token::Kind::list: {
            // Lists join their elements with "," and no spaces; a list carrying code 86 opens with
            // "@{".
            std::string out = t->code() == 86 ? "@{" : "{";
            const char* separator = "";
            for (const token* item : t->get_vecteur()->elements()) {
                out.append(separator).append(show(item));
                separator = ",";
            }
            return out + "}";
        }
        case token::Kind::none:
            return "none";
        case token::Kind::reference:
            return joined("ref:", show(t->get_ref()));
        case token::Kind::variable:
            return "var:" + std::string(t->get_string());
        default:
            return t->get_string();
    }
}

// Members are built in declaration order: vm first, then heap, which refers to it, then locals and
// finally thread, which refers to both. Reordering them would hand out pointers to unbuilt
// objects.
class OperatorsTest : public ::testing::Test {
protected:
    OperatorsTest() {
        // Log lines go to the recorder, which is how call() recovers the error line of a failed
        // handler.
        MsgCallBack = recorder.install();
        // Makes locals a variable table of the thread, so the pointer and dynamic-name operators
        // find the variables the tests add to it.
        thread.pushTable(&locals, false);
    }
    ~OperatorsTest() override {
        // The stack is emptied before the kept tokens are deleted, so no slot still points at
        // freed memory.
        thread.operands()->raz();
        for (token* value : kept) delete value;
        MsgCallBack = nullptr;
    }

    // Every parsed token is remembered and deleted at teardown. A test that hands a token to a
    // variable pops it back off this list.
    token* make(std::string_view notation) {
        kept.push_back(Notation(&heap, notation).value());
        return kept.back();
    }

    // Pushes the operands and calls the entry; answers what it left.
    std::string run(const Case& c) {
        // Names are CP1252 in the catalogue ("°", "µ").
        const LXOperateur* entry = catalogue.getLXOper(zavhost::utf8ToCp1252(c.op).value_or(""), c.shape);
        // A missing entry becomes the result string, so the mismatch shows up in the expectation
        // rather than as a crash.
        if (entry == nullptr) return "no entry";
        stack* operands = thread.operands();
        // Clears anything left by an earlier case, including a failed call, which returns without
        // clearing.
        operands->raz();
        for (std::size_t j = 0; j < c.operands.size(); ++j) {
            // Operands the definition marks read-only are pushed in place with pushptrc, as the
            // machine borrows them; the others are pushed as copies.
            bool borrowed = (entry->definition->operandFlags(int(j)) & kAXReadOnly) != 0;
            token* value = make(c.operands[j]);
            borrowed ? operands->pushptrc(value) : operands->pushcopy(value);
        }
        // A side with negative arity takes a variable count, so the number of operands is pushed
        // on top. For example, "{}" with three operands pushes "3" after them.
        if (entry->definition->left.arity < 0 || entry->definition->right.arity < 0)
            operands->pushptrc(make(std::to_string(c.operands.size())));
        std::unique_ptr<ZAVinstbase> fter;
        // List variants, whose entry has a base, read that base from a ZI_FTER instruction pushed
        // last. The unique_ptr keeps the instruction alive until the call returns.
        if (entry->base != nullptr) {
            fter = std::make_unique<ZAVinstbase>(entry->base, ZI_FTER, 0, nullptr);
            operands->pushptrc(fter.get());
        }
        return call(*entry);
    }

    std::string call(const LXOperateur& entry) {
        // Clearing first makes any logged line come from this call alone.
        recorder.clear();
        stack* operands = thread.operands();
        try {
            entry.handler(thread, operands, &locals, entry);
        } catch (const FatalError&) {
            // If a FatalError is thrown without logging anything, the result is a bare "!".
            return "!" + zavhost::cp1252ToUtf8(recorder.logs.empty() ? "" : recorder.logs.back());
        }
        std::string out;
        // Reads slot count first and slot 1 last, then empties the stack.
        for (int slot = operands->count(); slot >= 1; --slot) out += show(operands->get(slot)) + (slot > 1 ? " " : "");
        operands->raz();
        return out;
    }

    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            std::string shown;
            // Collects the operand text only to label a failing expectation.
            for (const char* o : c.operands) shown += std::string(o) + " ";
            EXPECT_EQ(run(c), c.expected) << c.op << " on " << shown;
        }
    }

    test::Recorder recorder;
    LXcatalogue catalogue;
    // The VM must be built before heap and thread, both of which take it.
    ZAVVM vm{nullptr, 16, 4, 4096, 4096, 16, 0, 0, nullptr, false, false, false};
    PrivateHeap heap{4096, 0, &vm};
    listevar locals{17};
    ZAVThread thread{vm, 0, &heap};
    std::vector<token*> kept;
};

// Text plus any value concatenates, with reals shown with six decimals. Integer addition wraps:
// 9223372036854775807 + 1 gives -9223372036854775808. A list followed by a value appends it and a
// value followed by a list prepends it. Two lists join one level deep: {1} + {2,{3}} gives
// {1,2,{3}}.
TEST_F(OperatorsTest, Addition) {
    check({
        {"+", In, {"'AB'", "1"}, "'AB1'"},
        {"+", In, {"1", "'AB'"}, "'1AB'"},
        {"+", In, {"'AB'", "'CD'"}, "'ABCD'"},
        {"+", In, {"'x'", "1.5"}, "'x1.500000'"},
        {"+", In, {"2.5", "'x'"}, "'2.500000x'"},
        {"+", In, {"1", "2.5"}, "3.500000"},
        {"+", In, {"2", "3"}, "5"},
        {"+", In, {"9223372036854775807", "1"}, "-9223372036854775808"},
        {"+", In, {"{1,2}", "3"}, "{1,2,3}"},
        {"+", In, {"3", "{1,2}"}, "{3,1,2}"},
        {"+", In, {"'a'", "{1,{2}}"}, "{'a',1,{2}}"},
        {"+", In, {"{1}", "{2,{3}}"}, "{1,2,{3}}"},
        {"+", In, {"{}", "'x'"}, "{'x'}"},
    });
}

// Text minus text drops every character of the right from the left, so BANANE - AN leaves BE. An
// integer on either side of a text is treated as text: 12345 - '24' gives '135'. A list drops
// every equal element, and '1' does not equal 1. Only a non-list minus a list is refused.
TEST_F(OperatorsTest, SubtractionRemovesCharactersAndElements) {
    check({
        {"-", In, {"'BANANE'", "'AN'"}, "'BE'"},
        {"-", In, {"'A1B2'", "2"}, "'A1B'"},
        {"-", In, {"12345", "'24'"}, "'135'"},
        {"-", In, {"7", "10"}, "-3"},
        {"-", In, {"7", "0.5"}, "6.500000"},
        {"-", In, {"{1,2,1,3}", "1"}, "{2,3}"},
        {"-", In, {"{'a','b',1}", "{'a',1}"}, "{'b'}"},
        {"-", In, {"{1,2}", "'1'"}, "{1,2}"},
        {"-", In, {"1", "{1}"}, "!(1 - {1}) illégal"},
        {"-", In, {"'AB'", "{1}"}, "!(AB - {1}) illégal"},
    });
}

// Text times a count repeats the text. A list times n repeats the whole list, while n times a list
// repeats each element: 2 * {1,2} gives {1,1,2,2}. A count of zero empties the result, and a
// negative count is refused either way round.
TEST_F(OperatorsTest, Multiplication) {
    check({
        {"*", In, {"'AB'", "3"}, "'ABABAB'"},
        {"*", In, {"3", "'AB'"}, "'ABABAB'"},
        {"*", In, {"'AB'", "0"}, "''"},
        {"*", In, {"'AB'", "-1"}, "!(-1 * AB) interdit, multiplieur négatif"},
        {"*", In, {"-2", "'AB'"}, "!(-2 * AB) interdit, multiplieur négatif"},
        {"*", In, {"6", "7"}, "42"},
        {"*", In, {"2", "1.5"}, "3.000000"},
        {"*", In, {"{1,2}", "2"}, "{1,2,1,2}"},
        {"*", In, {"2", "{1,2}"}, "{1,1,2,2}"},
        {"*", In, {"{1,2}", "0"}, "{}"},
        {"*", In, {"{1,2}", "-1"}, "!({1,2} * -1) interdit, multiplieur négatif"},
        {"*", In, {"-1", "{1,2}"}, "!(-1 * {1,2}) interdit, multiplieur négatif"},
        {"*", In, {"'AB'", "'CD'"}, "!(AB * CD) interdit, mauvais type de donnée"},
        {"*", In, {"'AB'", "1.5"}, "!(AB * 1.500000) interdit, mauvais type de donnée"},
        {"*", In, {"{1}", "{2}"}, "!({1} * {2}) interdit, mauvais type de donnée"},
    });
}

// Integer division and remainder truncate toward zero: -7 / 2 gives -3 and -7 % 3 gives -1. The
// minimum integer divided by -1 gives itself, and its remainder is 0, with no trap. Remainder
// reads reals and texts as integers: 7.9 % '3' gives 1. Integer powers wrap: 2 ^ 64 gives 0. A
// negative exponent is refused for an integer base but allowed for a real one. A negative base
// with a fractional exponent is refused.
TEST_F(OperatorsTest, DivisionRemainderPower) {
    check({
        {"/", In, {"7", "2"}, "3"},
        {"/", In, {"-7", "2"}, "-3"},
        {"/", In, {"7.0", "2"}, "3.500000"},
        {"/", In, {"7", "0.5"}, "14.000000"},
        {"/", In, {"-9223372036854775808", "-1"}, "-9223372036854775808"},
        {"/", In, {"1", "0"}, "!(1 / 0) interdit"},
        {"/", In, {"1.5", "0.0"}, "!(1.500000 / 0.000000) interdit"},
        {"/", In, {"'8'", "2"}, "!(8 / 2) interdit"},
        {"/", In, {"8", "{2}"}, "!(8 / {2}) interdit"},
        {"%", In, {"7", "3"}, "1"},
        {"%", In, {"-7", "3"}, "-1"},
        {"%", In, {"7.9", "'3'"}, "1"},
        {"%", In, {"-9223372036854775808", "-1"}, "0"},
        {"%", In, {"7", "0"}, "!Opération modulo zéro interdite"},
        {"^", In, {"2", "10"}, "1024"},
        {"^", In, {"-3", "3"}, "-27"},
        {"^", In, {"2", "64"}, "0"},
        {"^", In, {"2", "4294967297"}, "2"},
        {"^", In, {"5", "0"}, "1"},
        {"^", In, {"-2.0", "3"}, "-8.000000"},
        {"^", In, {"-2.0", "-2"}, "0.250000"},
        {"^", In, {"4", "0.5"}, "2.000000"},
        {"^", In, {"2", "-1"}, "!(2 ^ -1) interdit"},
        {"^", In, {"'2'", "2"}, "!(2 ^ 2) interdit"},
        {"^", In, {"-8", "0.5"}, "!(-8 ^ 0.500000) interdit"},
        {"^", In, {"-2.0", "0.5"}, "!(-2.000000 ^ 0.500000) interdit"},
        {"^", In, {"{2}", "2"}, "!({2} ^ 2) interdit"},
    });
}

// Prefix minus reverses text and the top level of a list only; the inner {2,3} keeps its order.
// 20! is the largest factorial that fits. 21 and -1 are refused with the same message, and '5' is
// read as 5.
TEST_F(OperatorsTest, PrefixMinusAndFactorial) {
    check({
        {"-", Pre, {"'abc'"}, "'cba'"},
        {"-", Pre, {"5"}, "-5"},
        {"-", Pre, {"2.5"}, "-2.500000"},
        {"-", Pre, {"{1,{2,3},4}"}, "{4,{2,3},1}"},
        {"-", Pre, {"{}"}, "{}"},
        {"!", Post, {"20"}, "2432902008176640000"},
        {"!", Post, {"0"}, "1"},
        {"!", Post, {"'5'"}, "120"},
        {"!", Post, {"21"}, "!overflow, factorielle de 21 non calculable par x!. Essayez Fact(x)"},
        {"!", Post, {"-1"}, "!overflow, factorielle de -1 non calculable par x!. Essayez Fact(x)"},
    });
}

TEST_F(OperatorsTest, ComparisonsLogicAndBits) {
    check({
        {"==", In, {"3", "3.0"}, "1"},
        {"==", In, {"'3'", "3"}, "0"},
        {"!=", In, {"{1,2}", "{1,2}"}, "0"},
        {"<", In, {"'ABC'", "'ABD'"}, "1"},
        {">", In, {"{1,2,0}", "{1,2}"}, "1"},
        {"<=", In, {"2", "2.0"}, "1"},
        {">=", In, {"1", "2"}, "0"},
        {">", In, {"'3'", "3"}, "!Opération 3 > 3 impossible, types d'arguments incompatibles"},
        {"&&", In, {"1", "'2'"}, "1"},
        {"&&", In, {"1", "0.5"}, "0"},
        {"||", In, {"0", "'0'"}, "0"},
        {"||", In, {"{}", "3"}, "1"},
        {"!", Pre, {"0"}, "1"},
        {"!", Pre, {"'x'"}, "1"},
        {"!", Pre, {"-4"}, "0"},
        {"&", In, {"12", "10"}, "#8"},
        {"|", In, {"12", "3"}, "#F"},
        {"&|", In, {"12", "10"}, "#6"},
        {"&", In, {"{'a','b','c'}", "{1,0,'7'}"}, "{'a','c'}"},
        {"&", In, {"{'a','b','c'}", "{0,1}"}, "{'b'}"},
        {"??", In, {"1", "'oui'", "'non'"}, "'oui'"},
        {"??", In, {"0.4", "'oui'", "{1}"}, "{1}"},
    });
}

// $- and $& treat texts as multisets of letters: $- removes one occurrence per letter, so BANANE
// $- AN gives BANE, and $& keeps the common counts (ABCC $& CXC gives CC). $+ keeps the larger
// count of each letter. ++ shifts letters cyclically within their case and leaves other characters
// alone: 27 acts as 1, and '-' and 'é' are unchanged.
TEST_F(OperatorsTest, LetterSetsAndLetterShift) {
    check({
        {"$-", In, {"'BANANE'", "'AN'"}, "'BANE'"},
        {"$-", In, {"'AAB'", "'AAAB'"}, "''"},
        {"$-", In, {"'BANANE'", "12"}, "'BANANE'"},
        {"$&", In, {"'ABCC'", "'CXC'"}, "'CC'"},
        {"$&", In, {"'ABCA'", "'AZ'"}, "'A'"},
        {"$+", In, {"'ABC'", "'BCD'"}, "'ABCD'"},
        {"$+", In, {"'A'", "'ABA'"}, "'ABA'"},
        {"$+", In, {"'éa'", "'aéé'"}, "'éaé'"},
        {"$+", In, {"5", "'A'"}, "5"},
        {"++", In, {"'ZOO'", "1"}, "'APP'"},
        {"++", In, {"'abc'", "-1"}, "'zab'"},
        {"++", In, {"'Az-é'", "27"}, "'Ba-é'"},
        {"++", In, {"5", "1"}, "!Opérateur ++ invalide: argument 5 non-chaîne"},
    });
}

// >> drops from the end and << drops from the start. A count past the length empties the result,
// and a negative count changes nothing. <> rotates right by the count modulo the length, so 7 on
// five letters rotates by 2 and gives DEABC; -1 rotates left. An integer on the left is treated as
// text.
TEST_F(OperatorsTest, ShiftsAndRotation) {
    check({
        {">>", In, {"'ABCDE'", "2"}, "'ABC'"},
        {">>", In, {"'ABCDE'", "9"}, "''"},
        {">>", In, {"'ABCDE'", "-1"}, "'ABCDE'"},
        {"<<", In, {"'ABCDE'", "2"}, "'CDE'"},
        {"<<", In, {"12345", "1"}, "'2345'"},
        {"<>", In, {"'ABCDE'", "1"}, "'EABCD'"},
        {"<>", In, {"'ABCDE'", "-1"}, "'BCDEA'"},
        {"<>", In, {"'ABCDE'", "7"}, "'DEABC'"},
        {"<>", In, {"''", "3"}, "''"},
        {">>", In, {"{1,2,3}", "1"}, "{1,2}"},
        {"<<", In, {"{1,2,3}", "2"}, "{3}"},
        {"<<", In, {"{1,2,3}", "5"}, "{}"},
        {"<>", In, {"{1,2,3}", "1"}, "{3,1,2}"},
        {"<>", In, {"{1,2,3}", "3"}, "{1,2,3}"},
        {"<>", In, {"{}", "1"}, "{}"},
    });
}

TEST_F(OperatorsTest, ListBuildingAndAccess) {
    check({
        {"{}", Pre | kShapeSeveral, {"1", "'a'", "{2}"}, "{1,'a',{2}}"},
        {"{}", Pre, {}, "{}"},
        {"::", In, {"'BONJOUR'", "4"}, "'JOUR'"},
        {"::", In, {"'BONJOUR'", "0"}, "''"},
        {"::", In, {"'BONJOUR'", "9"}, "''"},
        {"::", In, {"{10,20,30}", "2"}, "20"},
        {"::", In, {"{10,{20},30}", "2"}, "{20}"},
        {"::", In, {"{10,20,30}", "4"}, "!index :: 4 invalide"},
        {"::", In, {"{10,20,30}", "0"}, "!index :: 0 invalide"},
        {"::", In, {"'ABCDE'", "{5,1,9,2}"}, "'EAB'"},
        {"::", In, {"{10,20,30}", "{3,0,1}"}, "{30,10}"},
        {"::", In, {"{10,20,30}", "'2'"}, "!arguments d'index :: invalides"},
        {"::", In, {"5", "1"}, "!arguments d'index :: invalides"},
        {"?", In, {"'ABRACADABRA'", "'BRA'"}, "{2,9}"},
        {"?", In, {"'AAAA'", "'AA'"}, "{1,2,3}"},
        {"?", In, {"'ABC'", "''"}, "{}"},
        {"?", In, {"{5,6,7,6}", "6"}, "{2,4}"},
        {"?", In, {"{5,6,7}", "{7,8,5}"}, "{3,0,1}"},
        {"?", In, {"'567'", "{7}"}, "!arguments de l'opérateur ? invalides"},
        {"?", In, {"567", "7"}, "!arguments de l'opérateur ? invalides"},
        {"µ", In, {"{1,2,3,4,5}", "2"}, "{{1,2},{3,4},{5}}"},
        {"µ", In, {"{1,2}", "5"}, "{{1,2}}"},
        {"µ", In, {"{}", "2"}, "{}"},
        {"µ", In, {"'abc'", "2"}, "!Opérateur µ interdit, abc n'est pas une liste"},
        {"µ", In, {"{1}", "0"}, "!redimensionnement de taille 0 interdit"},
        {"µ", Pre, {"{{1,{2,3}},4,{}}"}, "{1,2,3,4}"},
        {"µ", Pre, {"'abc'"}, "'abc'"},
    });
}

// Prefix % builds 1..n, and text gives {}. Postfix % counts elements, and a text counts as one.
// Prefix $ splits into characters, an integer via its text; postfix $ flattens and joins. Prefix ^
// on '' gives '', but on {} it is refused.
TEST_F(OperatorsTest, ListConversionsAndFirstItem) {
    check({
        {"%", Pre, {"3"}, "{1,2,3}"},
        {"%", Pre, {"0"}, "{}"},
        {"%", Pre, {"'3'"}, "{}"},
        {"%", Post, {"{4,5}"}, "2"},
        {"%", Post, {"'abc'"}, "1"},
        {"$", Pre, {"'ABC'"}, "{'A','B','C'}"},
        {"$", Pre, {"12"}, "{'1','2'}"},
        {"$", Pre, {"''"}, "{}"},
        {"$", Post, {"{'A',{'B',{'C'}},1}"}, "'ABC1'"},
        {"$", Post, {"'ABC'"}, "!conversion liste->chaine invalide, ABC n'est pas une liste"},
        {"^", Pre, {"'XYZ'"}, "'X'"},
        {"^", Pre, {"''"}, "''"},
        {"^", Pre, {"{{7},8}"}, "{7}"},
        {"^", Pre, {"{}"}, "!Pas de 1er élement, la liste est vide"},
    });
}

// %< and %> order by value, with texts that are not numbers placed below numbers ('x' ahead of
// '1'). $< and $> order as text, so 10 sorts before 2. On a text, $< and $> sort its letters,
// while %< leaves it as it is.
TEST_F(OperatorsTest, SortingPrefixesAreStable) {
    check({
        {"%<", Pre, {"{3,'1',2.5,'x'}"}, "{'x','1',2.500000,3}"},
        {"%>", Pre, {"{1,'3a',2,3}"}, "{'3a',3,2,1}"},
        {"%<", Pre, {"'cba'"}, "'cba'"},
        {"$<", Pre, {"{'b',10,'a',2}"}, "{10,2,'a','b'}"},
        {"$>", Pre, {"{'b','é','a'}"}, "{'é','b','a'}"},
        {"$<", Pre, {"'DCBéA'"}, "'ABCDé'"},
        {"$>", Pre, {"'abc'"}, "'cba'"},
        {"$<", Pre, {"12"}, "12"},
        {"$<", Pre, {"{'z'}"}, "{'z'}"},
    });
}

// °op pairs elements and stops at the shorter list; a non-list is paired with every element. °op°
// pairs every left with every right, running through the left elements for each right element in
// turn: 11, 21, 12, 22. Reduction op° folds the list; a single element comes back as it is, and {}
// gives {}.
TEST_F(OperatorsTest, ListVariantsOverBuiltins) {
    check({
        {"°+", In, {"{1,2,3}", "{10,20,30}"}, "{11,22,33}"},
        {"°+", In, {"{1,2,3}", "{10,20}"}, "{11,22}"},
        {"°+", In, {"'A'", "{'x','y'}"}, "{'Ax','Ay'}"},
        {"°*", In, {"{1,2,3}", "2"}, "{2,4,6}"},
        {"°+", In, {"{}", "{1}"}, "{}"},
        {"°-", Pre, {"{1,'ab'}"}, "{-1,'ba'}"},
        {"°::", In, {"{'abc','de'}", "2"}, "{'bc','e'}"},
        {"°+", In, {"1", "2"}, "!Distribution °+ invalide, aucun des arguments n'est une liste distribuable"},
        {"°+°", In, {"{1,2}", "{10,20}"}, "{11,21,12,22}"},
        {"°+°", In, {"{'a','b'}", "'!'"}, "{'a!','b!'}"},
        {"°+°", In, {"{1,2}", "{}"}, "{}"},
        {"°+°", In, {"1", "'x'"}, "!Produit extérieur °+° invalide, aucun des arguments n'est une liste distribuable"},
        {"°??°", In, {"{1,0}", "{'a','b'}", "'z'"}, "{'a','b','z','z'}"},
        {"+°", Pre, {"{3,1,2}"}, "6"},
        {"+°", Pre, {"{'a','b','c'}"}, "'abc'"},
        {"+°", Pre, {"{7}"}, "7"},
        {"+°", Pre, {"{}"}, "{}"},
        {"*°", Pre, {"{2,3,4}"}, "24"},
        {"$+°", Pre, {"{'AB','BC','CD'}"}, "'ABCD'"},
        {"+°", Pre, {"'abc'"}, "!opération réduction +° invalide"},
    });
}

// The variants read their base from the "fter" instruction under the call; a
// call without one, or whose base leaves references, is refused.
TEST_F(OperatorsTest, ListVariantsRefuseInvalidBases) {
    // The variants are fetched by their internal names, and withTop pushes a given token where
    // run() would put the ZI_FTER instruction. Both an integer and an instruction based on the
    // reference form of :: are refused. The double space in the second message is exactly what the
    // handler logs.
    const LXOperateur& distrib = *catalogue.getLXOper("@lstdistrib");
    const LXOperateur& outer = *catalogue.getLXOper("@lstprdext");
    const LXOperateur& reduce = *catalogue.getLXOper("@lstreduc");
    const LXOperateur& indexlv = *catalogue.getLXOper("::", kShapeReference | In);
    ZAVinstbase targetBase(&indexlv, ZI_FTER, 0, nullptr);
    auto withTop = [&](const LXOperateur& variant, token* top) {
        thread.operands()->pushcopy(make("{1,2}"));
        thread.operands()->pushptrc(top);
        return call(variant);
    };
    EXPECT_EQ(withTop(distrib, make("5")), "!__lstdistrib : erreur interne, foncteur invalide");
    EXPECT_EQ(withTop(outer, make("5")), "!__lstprdext :  erreur interne foncteur invalide");
    EXPECT_EQ(withTop(reduce, make("5")), "!opération réduction 5° invalide");
    EXPECT_EQ(withTop(distrib, &targetBase), "!__lstdistrib : erreur interne, foncteur invalide");
    EXPECT_EQ(withTop(reduce, &targetBase), "!opération réduction ::° invalide");
}

// An operand read in place (borrowed) belongs to someone else: the operator
// leaves its result elsewhere.
TEST_F(OperatorsTest, BorrowedOperandsStayUnchanged) {
    // Every operand here is pushed in place with pushptrc, whatever its flags say, and the left
    // operand's shown value must match before and after the call.
    struct Borrowed {
        const char* op;
        std::int32_t shape;
        const char* left;
        const char* right;
        const char* result;
    };
    const Borrowed cases[] = {
        {"+", In, "{1,2}", "3", "{1,2,3}"},    {"-", In, "'BANANE'", "'A'", "'BNNE'"},
        {"$-", In, "'ABC'", "'B'", "'AC'"},    {"<>", In, "{1,2,3}", "1", "{3,1,2}"},
        {"*", In, "{1}", "2", "{1,1}"},        {"++", In, "'AB'", "1", "'BC'"},
        {"-", Pre, "{1,2}", nullptr, "{2,1}"}, {"%<", Pre, "{2,1}", nullptr, "{1,2}"},
    };
    for (const Borrowed& c : cases) {
        const LXOperateur* entry = catalogue.getLXOper(c.op, c.shape);
        token* left = make(c.left);
        std::string before = show(left);
        thread.operands()->pushptrc(left);
        if (c.right != nullptr) thread.operands()->pushptrc(make(c.right));
        EXPECT_EQ(call(*entry), c.result) << c.op;
        EXPECT_EQ(show(left), before) << c.op;
    }
}

TEST_F(OperatorsTest, PointersAndDynamicNames) {
    // Value-form * reads the variable a text names, and target-form * gives the variable itself,
    // printed "var:". A dynamic name that starts with a digit, contains a space or is empty is
    // refused. Prefix @ marks a list to be kept whole, so a distribution pairs it with each
    // element as a single value: {1,2} °+ @{10,20} gives {{1,10,20},{2,10,20}}.
    constexpr std::int32_t Value = kShapeValue | Pre, Target = kShapeReference | Pre;
    locals.addvar("v")->set_value(make("7"));
    kept.pop_back();  // the variable owns it now
    check({
        {"&", Pre, {"'v'"}, "'v'"},
        {"&", Pre, {"'absent'"}, "!Variable absent sans contenu"},
        {"*", Value, {"'v'"}, "7"},
        {"*", Value, {"'absent'"}, "!Variable absent sans contenu"},
        {"*", Value, {"5"}, "!pointeur illégal ou inconnu: 5"},
        {"*", Target, {"'t[2]'"}, "var:t[2]"},
        {"*", Target, {"'1x'"}, "!opérateur * : nom de variable dynamique illégal : 1x"},
        {"*", Target, {"'a b'"}, "!opérateur * : nom de variable dynamique illégal : a b"},
        {"*", Target, {"''"}, "!opérateur * : nom de variable dynamique illégal : "},
        {"*", Target, {"{1}"}, "!opérateur * : type illégal : {1}"},
        {"@", Pre, {"{1,2}"}, "@{1,2}"},
        {"@", Pre, {"5"}, "5"},
        {"°+", In, {"{1,2}", "@{10,20}"}, "{{1,10,20},{2,10,20}}"},
        {"°+", In, {"@{1}", "@{2}"}, "!Distribution °+ invalide, aucun des arguments n'est une liste distribuable"},
        {"+°", Pre, {"@{1,2}"}, "!opération réduction +° invalide"},
    });
}

TEST_F(OperatorsTest, ListElementAsTarget) {
    // The reference form of :: takes a variable name and an index and leaves a reference to that
    // element, nested lists included.
    variable* l = locals.addvar("l");
    l->set_value(make("{10,{20,30}}"));
    kept.pop_back();  // the variable owns it now
    const LXOperateur& indexlv = *catalogue.getLXOper("::", kShapeReference | In);
    auto target = [&](const char* name, const char* at) {
        thread.operands()->pushcopy(make(name));
        thread.operands()->pushcopy(make(at));
        return call(indexlv);
    };
    EXPECT_EQ(target("'l'", "1"), "ref:10");
    EXPECT_EQ(target("'l'", "2"), "ref:{20,30}");
    EXPECT_EQ(target("'l'", "3"), "!Element de liste l::3 inexistant");
    EXPECT_EQ(target("'l'", "'1'"), "!utilisation illégale de l'opérateur index :: en partie gauche du signe égal ");
    // A variable added without set_value has no content, so indexing it is refused.
    locals.addvar("vide");
    EXPECT_EQ(target("'vide'", "1"), "!Variable vide sans contenu");
}

}  // namespace
