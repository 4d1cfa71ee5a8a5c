// The code generator on small programs: the instructions each expression
// gives (kinds, borrowed or copied operands, globals and locals, variadic
// counts, list variants), its errors, jump targets and the "#ZAVlist" dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "script/front/instruction.h"
#include "script/front/lxlist.h"
#include "support/log_capture.h"
#include "zav_host.h"

namespace {

// .value() throws std::bad_optional_access when a script character has no CP1252 form.
std::string cp(std::string_view utf8) { return zavhost::utf8ToCp1252(utf8).value(); }

using test::LogCapture;

// The unit is kept alive so that its listing and errorCode() can be read after compiling. result
// is -2 when include() rejects a line; otherwise it is compile()'s return value.
struct Compiled {
    std::unique_ptr<LXlist> unit;
    int result;
};

// Script lines are UTF-8 here; the unit reads CP1252.
Compiled compile(const std::vector<std::string>& lines) {
    // Each call builds a fresh unit, so no state carries over between cases.
    auto unit = std::make_unique<LXlist>(nullptr, 101);
    for (const std::string& line : lines)
        if (unit->include(cp(line), "test") != 0) return {std::move(unit), -2};
    int result = unit->compile();
    return {std::move(unit), result};
}

// Every element as the dump prints it: "{text} ", in list order.
std::string listing(const LXlist& unit) {
    std::string out;
    // One 128-byte buffer is reused for each element's text.
    char buffer[128];
    for (const token* t = unit.ZAVlist.head; t != nullptr; t = t->next)
        out += "{" + std::string(t->get_zavcode(buffer, sizeof buffer)) + "} ";
    return out;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Codegen, DumpOfTheWhileProgram) {
    Compiled c = compile({"a = 1", "tantque (a < 3)", "a = a + 1", "fintantque"});
    ASSERT_EQ(c.result, 0);
    // The capture starts after compile(), so only the dump's lines are caught.
    LogCapture log;
    c.unit->ZAVdump();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "ZAVcode",
                               "{0;goto 0} {1;advc a} {2;ctec 1} {3;oper =} {4;arv a} {5;ctec 3} {6;oper <} "
                               "{7;@ 14} {8;dpsw @if} {9;advc a} {10;arv a} {11;ctec 1} {12;oper +} {13;oper =} "
                               "{14;goto 3} ",
                           }));
}

// Each case expects a count constant before the operator that takes it: ctec 2 for Imprime(1, 2),
// 3 for Max(1, 2, 3), 4 for two targets with two values, and 2 and 1 before each "{}".
TEST(Codegen, ExpressionInstructions) {
    struct Case {
        std::vector<std::string> lines;
        std::string expected;  // the listing, UTF-8
    } cases[] = {
        {{"a = 1"}, "{0;goto 0} {1;advc a} {2;ctec 1} {3;oper =} "},
        {{"Imprime(1, 2)"}, "{0;goto 0} {1;cte 1} {2;cte 2} {3;ctec 2} {4;oper Imprime} "},
        {{"x = Max(1, 2, 3)"},
         "{0;goto 0} {1;advc x} {2;cte 1} {3;ctec 2} {4;ctec 3} {5;ctec 3} {6;oper Max} "
         "{7;oper =} "},
        {{"a = #1F"}, "{0;goto 0} {1;advc a} {2;ctec #1F} {3;oper =} "},
        {{"a = \"texte\""}, "{0;goto 0} {1;advc a} {2;ctec \"texte\"} {3;oper =} "},
        {{"a = 2.5"}, "{0;goto 0} {1;advc a} {2;ctec 2.500000} {3;oper =} "},
        {{"a = -b"}, "{0;goto 0} {1;advc a} {2;arv b} {3;oper -} {4;oper =} "},
        {{"a, b = 1, 2"}, "{0;goto 0} {1;advc a} {2;advc b} {3;ctec 1} {4;ctec 2} {5;ctec 4} {6;oper =} "},
        {{"l = Heure()"}, "{0;goto 0} {1;advc l} {2;oper Heure} {3;oper =} "},
        {{"exit"}, "{0;goto 0} {1;goto nullptr} "},
        {{"a = {1, 2} °+° {3}"},
         "{0;goto 0} {1;advc a} {2;ctec 1} {3;ctec 2} {4;ctec 2} {5;oper {}} {6;ctec 3} {7;ctec 1} {8;oper {}} "
         "{9;fter +} {10;oper °+°} {11;oper =} "},
    };
    // Expectations are converted to CP1252 because the unit's texts, "°+°" included, are in
    // CP1252.
    for (const Case& c : cases) {
        Compiled r = compile(c.lines);
        ASSERT_EQ(r.result, 0) << c.lines[0];
        EXPECT_EQ(listing(*r.unit), cp(c.expected)) << c.lines[0];
    }
}

// The base's operand 0 of "+" is a value it may change (copied), operand 1
// is only read, and there is no operand 2.
TEST(Codegen, ListVariantNamesItsBaseAndHowOperandsPass) {
    Compiled r = compile({"a = {1} °+° {2}"});
    ASSERT_EQ(r.result, 0);
    // The loop keeps the last fter in the list; this program has one.
    const ZAVinstbase* fter = nullptr;
    for (const token* t = r.unit->ZAVlist.head; t != nullptr; t = t->next)
        if (t->code() == ZI_FTER) fter = static_cast<const ZAVinstbase*>(t);
    ASSERT_NE(fter, nullptr);
    EXPECT_EQ(std::string(fter->get_oper()->name), "+");
    EXPECT_EQ(fter->get_flagc(0), 0);
    EXPECT_EQ(fter->get_flagc(1), 1);
    EXPECT_EQ(fter->get_flagc(2), 1);
}

TEST(Codegen, LocalsGlobalsAndTheGlobalDirective) {
    // Inside the function body, x and the parameter p are local, while _y is global. z is assigned
    // after retour and is global.
    const std::vector<std::string> function = {"%f(p)", "x = p", "_y = p", "retour(x)", "z = f(1)"};
    Compiled local = compile(function);
    ASSERT_EQ(local.result, 0);
    std::string code = listing(*local.unit);
    EXPECT_TRUE(contains(code, "adlc x} ")) << code;
    EXPECT_TRUE(contains(code, "arlc p} ")) << code;
    EXPECT_TRUE(contains(code, "advc _y} ")) << code;
    EXPECT_TRUE(contains(code, "advc z} ")) << code;

    std::vector<std::string> withGlobal = function;
    withGlobal.insert(withGlobal.begin(), "#global");
    // With "#global" first, x and p use the global forms and no adlc appears.
    Compiled global = compile(withGlobal);
    ASSERT_EQ(global.result, 0);
    code = listing(*global.unit);
    EXPECT_TRUE(contains(code, "advc x} ")) << code;
    EXPECT_TRUE(contains(code, "arvc p} ")) << code;
    EXPECT_FALSE(contains(code, "adlc")) << code;
}

TEST(Codegen, Errors) {
    struct Case {
        std::vector<std::string> lines;
        int error;
    } cases[] = {
        {{"x, 3 = 1, 2"}, 41},  // a line cannot begin with a digit: "3 = x" is a lexical error          {{"y =
                                // Anagramme(1, 2)"}, 38},
        {{"x = 1 + (2, 3)"}, 84},
        {{"x = 1 +"}, 84},  // no "+" takes a left operand only
        {{"x = Existe(1)"}, 41},
        {{"a, b = 1"}, 39},
        {{"x = Abs()"}, 38},
    };
    // Each case has its own capture, so one case's logged error is not seen in the next.
    for (const Case& c : cases) {
        LogCapture log;
        Compiled r = compile(c.lines);
        EXPECT_EQ(r.result, -1) << c.lines[0];
        EXPECT_EQ(r.unit->errorCode(), c.error) << c.lines[0];
    }
}

TEST(Codegen, PostfixIncrementAndDecrementAsStatements) {
    struct Case {
        const char* statement;
        const char* handler;  // of the last instruction
    } cases[] = {{"i++", "postinc0"}, {"i--", "postdec0"}};
    for (const Case& c : cases) {
        Compiled statement = compile({"i = 0", c.statement});
        ASSERT_EQ(statement.result, 0) << c.statement;
        // A postfix operator used as a statement ends the list with the form that keeps no old
        // value (postinc0, postdec0).
        const token* last = statement.unit->ZAVlist.tail;
        ASSERT_EQ(last->code(), ZI_OPER) << c.statement;
        EXPECT_EQ(std::string(static_cast<const LXOperateur*>(last->get_oper())->handlerName), c.handler)
            << c.statement;
    }

    // Where a value is wanted, the forms that leave the old value.
    Compiled value = compile({"i = 0", "j = i++"});
    ASSERT_EQ(value.result, 0);
    // Where a value is wanted, "i++" gives the "++" entry before the assignment.
    EXPECT_TRUE(contains(listing(*value.unit), "{5;adv i} {6;oper ++} {7;oper =} ")) << listing(*value.unit);
    Compiled down = compile({"i = 0", "j = i--"});
    ASSERT_EQ(down.result, 0);
    const token* assign = down.unit->ZAVlist.tail;
    const token* decrement = down.unit->ZAVlist.head;
    while (decrement->next != assign) decrement = decrement->next;
    EXPECT_EQ(std::string(static_cast<const LXOperateur*>(decrement->get_oper())->handlerName), "postdec");

    // Both step forms are accepted in a loop header.
    Compiled step = compile({"boucle (i = 0; i < 3; i++)", "finboucle"});
    EXPECT_EQ(step.result, 0);
    Compiled stepDown = compile({"boucle (i = 3; i > 0; i--)", "finboucle"});
    EXPECT_EQ(stepDown.result, 0);
}

TEST(Codegen, LoopsAndJumps) {
    // A loop at the very start goes back to instruction 0.
    Compiled first = compile({"tantque (a < 3)", "a = a + 1", "fintantque"});
    ASSERT_EQ(first.result, 0);
    EXPECT_TRUE(contains(listing(*first.unit), "goto 0} ")) << listing(*first.unit);
    // rfind with position 0 checks that the listing starts with "{0;goto 0} ".
    EXPECT_EQ(listing(*first.unit).rfind("{0;goto 0} ", 0), 0u);

    // An empty body: the step follows the conditional call directly.
    Compiled empty = compile({"boucle (i = 0; i < 3; i = i + 1)", "finboucle"});
    ASSERT_EQ(empty.result, 0);
    // With no body, the step "i = i + 1" comes right after the conditional call at 8, from 9 to
    // 13.
    EXPECT_TRUE(contains(listing(*empty.unit), "dpsw @if} {9;advc i} {10;arv i} {11;ctec 1} {12;oper +} {13;oper =} "))
        << listing(*empty.unit);
}

// Scans every captured line for the part as a substring.
bool logged(const std::string& part) {
    for (const std::string& line : LogCapture::lines())
        if (contains(line, part)) return true;
    return false;
}

TEST(Codegen, WarningsLetCompilationGoOn) {
    struct Case {
        std::vector<std::string> lines;
        const char* warning;  // null: none expected
    } cases[] = {
        {{"Evalue(\"1\")"}, "W66"},
        {{"a = Difference(\"AB\", \"AC\")"}, "W66"},
        {{"a, b := 1, 2"}, "W66"},
        {{"%f(p) thread", "_x = p", "retour(p)"}, "W85"},
        {{"%f(p)", "_x = p", "retour(p)"}, nullptr},
        {{"%f(p) thread", "x = p", "retour(p)"}, nullptr},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(compile(c.lines).result, 0) << c.lines[0];
        // Each case checks both codes, so an expected warning must appear and the other must not.
        // With nullptr, neither may appear.
        for (const char* code : {"W66", "W85"})
            EXPECT_EQ(logged(code), c.warning != nullptr && std::string(c.warning) == code)
                << c.lines[0] << " " << code;
    }
}

TEST(Codegen, InstructionsKnowTheirLine) {
    Compiled r = compile({"a = 1", "", "b = 2"});
    ASSERT_EQ(r.result, 0);
    const token* last = r.unit->ZAVlist.tail;
    EXPECT_EQ(last->get_numtoken(), 6);
    EXPECT_EQ(last->get_ligne(), 3);
    EXPECT_EQ(std::string(last->get_src()), "test");
    EXPECT_EQ(r.unit->ZAVlist.head->get_ligne(), 1);
}

// A long list goes out in log lines of at most 1024 characters, nothing lost.
TEST(Codegen, DumpIsCutIntoLogLines) {
    // The "#ZAVlist" line at the top makes compile() print the dump itself, so the capture is
    // started before compiling.
    std::vector<std::string> lines(120, "abcdefgh = abcdefgh + 1");
    lines.insert(lines.begin(), "#ZAVlist");
    LogCapture log;
    Compiled r = compile(lines);
    ASSERT_EQ(r.result, 0);
    auto at = std::find(log.lines().begin(), log.lines().end(), "ZAVcode");
    ASSERT_NE(at, log.lines().end());
    std::string joined;
    int count = 0;
    for (++at; at != log.lines().end(); ++at, ++count) {
        EXPECT_LE(at->size(), 1024u);
        joined += *at;
    }
    // At least two lines show that the dump was split. Their concatenation must equal the full
    // listing, so nothing is dropped or repeated at a cut.
    EXPECT_GT(count, 1);
    EXPECT_EQ(joined, listing(*r.unit));
}

}  // namespace
