// Compiling without running through the facade (PushSource with no text): the
// answer, the report and the dumps in the log, nothing run, the unit discarded,
// and a paused run left as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "script/runtime/script_host.h"

namespace {

using scripttest::ScriptHost;

// Pushes the UTF-8 lines, then asks for the compilation alone.
int compileOnly(ScriptHost& host, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    const std::string script = zavhost::utf8ToCp1252(text).value();
    int pushed = host.api->PushSource(script.c_str(), "essai.zav");
    return pushed != 0 ? pushed : host.api->PushSource(nullptr, "essai.zav");
}

TEST(FacadeCompile, CompilesRunsNothingAndDiscardsTheUnit) {
    ScriptHost host;
    ASSERT_EQ(compileOnly(host, {"#ZAVlist", "a = 1", "Message(\"exécuté\")"}), 0) << host.allLogs();
    EXPECT_TRUE(host.logged("Compilation terminée, sans exécution.")) << host.allLogs();
    EXPECT_TRUE(host.logged("{1;advc a} {2;ctec 1} {3;oper =} ")) << host.allLogs();
    for (const std::string& line : host.logs()) EXPECT_NE(line, "exécuté");  // the dump shows the text, no run
    EXPECT_EQ(host.waitEnd(std::chrono::seconds(1)).code, -1);               // no end of run
    // The unit is gone: nothing is left to run or to compile again.
    EXPECT_EQ(host.api->CompileRun(), -2);
    EXPECT_EQ(host.api->PushSource(nullptr, "essai.zav"), -1);
    // The facade is free for a run.
    ASSERT_EQ(host.start({"Message(\"ensuite\")"}), 0);
    EXPECT_EQ(host.waitEnd().code, 0);
    EXPECT_TRUE(host.logged("ensuite"));
}

TEST(FacadeCompile, ACompileErrorIsReportedAndLeavesTheFacadeIdle) {
    ScriptHost host;
    EXPECT_EQ(compileOnly(host, {"a = 1", "x = 1 + (2, 3)"}), -1);
    EXPECT_TRUE(host.logged("Erreur de syntaxe - ligne 2 - x = 1 + (2, 3)")) << host.allLogs();
    EXPECT_TRUE(host.logged("<===Erreur E84")) << host.allLogs();
    EXPECT_FALSE(host.logged("sans exécution"));
    EXPECT_EQ(host.api->CompileRun(), -2);
    ASSERT_EQ(host.start({"Message(\"ensuite\")"}), 0);
    EXPECT_EQ(host.waitEnd().code, 0);
}

// Pushed text is cut into lines at CR, LF or CR LF (one end), the last line
// with or without its end; the error names the line counted so.
TEST(FacadeCompile, LineEndsOfPushedText) {
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"a = 1\rb = 2\rx = 1 + (2, 3)", 3},         {"a = 1\n\nx = 1 + (2, 3)\n", 3},
        {"a = 1\r\n\r\nb = 2\r\nx = 1 + (2, 3)", 4}, {"a = 1\n\r\nx = 1 + (2, 3)\r", 3},
        {"a = 1\r\rx = 1 + (2, 3)\r\n", 3},          {"x = 1 + (2, 3)", 1},
    };
    for (const auto& c : cases) {
        ScriptHost host;
        ASSERT_EQ(host.api->PushSource(c.text, "essai.zav"), 0) << c.text;
        EXPECT_EQ(host.api->PushSource(nullptr, "essai.zav"), -1) << c.text;
        std::string report = "Erreur de syntaxe - ligne " + std::to_string(c.line) + " - x = 1 + (2, 3)";
        EXPECT_TRUE(host.logged(report)) << c.text << "\n" << host.allLogs();
    }
}

TEST(FacadeCompile, APausedRunIsNotTouched) {
    ScriptHost host;
    ASSERT_EQ(host.start({"Pause(\"p\")", "Message(\"suite\")"}), 0);
    ASSERT_TRUE(host.waitEnd().paused);
    EXPECT_EQ(host.whenFree([&] { return host.api->PushSource(nullptr, "essai.zav"); }), -1);
    ASSERT_EQ(host.whenFree([&] { return host.api->ContinueRun(); }), 0);
    EXPECT_EQ(host.waitEnd().code, 0);
    EXPECT_TRUE(host.logged("suite"));
}

}  // namespace
