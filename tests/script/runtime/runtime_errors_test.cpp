// Run-time errors of scripts: each case is a script, the message its error
// logs and the line it names in the "Exécution abandonnée" line; the run ends
// abandoned (code 3) and the facade is free again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/runtime/script_host.h"
#include "support/test_support.h"

namespace {

struct ErrorCase {
    std::vector<std::string> script;
    std::string message;  // the error's own log line
    std::string ended;    // the start of the line that ends the path
};

const std::string kLongIndex(130, 'i');

const ErrorCase kCases[] = {
    {{"a = 1", "a = b"}, "Variable b sans contenu", "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 2 "},
    {{"%f()", "    x = y", "retour(x)", "z = f()"},
     "Variable y inconnue",
     "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 2 "},
    {{"t[1] = 2", "x = t[3]"}, "Variable t[3] sans contenu", "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 2 "},
    {{"t[\"" + kLongIndex + "\"] = 1"},
     "Nom d'élément de tableau trop grand pour t[...]",
     "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 1 "},
    {{"x = Format(\"%d\", \"texte\")"},
     "Format erroné : conversion %d incompatible avec la valeur texte",
     "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 1 "},
    {{"x = Format(\"%f\", \"1.5\")"},
     "Format erroné : conversion %f incompatible avec la valeur 1.5",
     "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 1 "},
    {{"x = Format(\"a%n\", 1)"},
     "Format erroné : conversion %n inconnue",
     "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 1 "},
    {{"x = Format(\"%*d\", 1)"},
     "Format erroné : conversion %* inconnue",
     "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 1 "},
    {{"Message(\"%d\", 1, 2)"},
     "Format erroné : 1 spécificateurs de format manquants",
     "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 1 "},
    {{"x = 5", "lireliste (x; e)", "finlireliste"},
     "L'argument de Lireliste n'est pas une liste",
     "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 2 "},
    // The loop variable is the list: the first element replaces it, the next pass finds no list.
    {{"l = {1, 2}", "lireliste (l; l)", "finlireliste"},
     "L'argument de Lireliste n'est pas une liste",
     "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 2 "},
    {{"lireliste (vide; e)", "finlireliste"},
     "Variable vide sans contenu",
     "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 1 "},
    {{"lirefichier (\"absent.txt\"; r)", "finlirefichier"},
     "Impossible d'ouvrir le fichier absent.txt",
     "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 1 "},
    {{"i++"}, "Variable i sans contenu", "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 1 "},
    {{"a = \"x\"", "", "a += b"}, "Variable b sans contenu", "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 3 "},
    {{"u += 1"}, "Variable u sans contenu", "ZAV - Exécution abandonnée de \"essai.zav\" en ligne 1 "},
    // An error in a child abandons the whole run: the waiting caller is interrupted.
    {{"%t() thread", "    x = inconnue", "retour(x)", "r = t()", "Message(\"%s\", r)"},
     "Variable inconnue inconnue",
     "thread t:1 - Exécution abandonnée de \"essai.zav\" en ligne 2 "},
};

TEST(RuntimeErrors, EachErrorAbandonsTheRunNamingItsLine) {
    for (const ErrorCase& c : kCases) {
        scripttest::ScriptHost host;
        ASSERT_EQ(host.start(c.script), 0) << c.script.back();
        scripttest::ScriptHost::End end = host.waitEnd();
        std::string logs = host.allLogs();
        EXPECT_EQ(end.code, 3) << c.script.back() << "\n" << logs;
        EXPECT_FALSE(end.paused) << c.script.back();
        EXPECT_TRUE(host.logged(c.message)) << c.script.back() << "\n" << logs;
        EXPECT_TRUE(test::contains(logs, "\n" + c.ended) || logs.starts_with(c.ended)) << c.script.back() << "\n"
                                                                                       << logs;
        // The facade takes a new script once the run has ended.
        EXPECT_EQ(host.whenFree([&] { return host.start({"a = 1"}); }), 0) << c.script.back();
        EXPECT_EQ(host.waitEnd().code, 0) << c.script.back();
    }
}

TEST(RuntimeErrors, AChildsErrorInterruptsItsCaller) {
    scripttest::ScriptHost host;
    ASSERT_EQ(host.start({"%t() thread", "    x = inconnue", "retour(x)", "r = t()", "Message(\"%s\", r)"}), 0);
    EXPECT_EQ(host.waitEnd().code, 3);
    // The caller stops at its next check, or inside its wait for the result.
    std::string logs = host.allLogs();
    EXPECT_TRUE(test::contains(logs, "ZAV - Exécution interrompue de \"essai.zav\"") ||
                test::contains(logs, "ZAV - Instruction interrompue de \"essai.zav\" en ligne 5 "))
        << logs;
    EXPECT_FALSE(host.logged("Message")) << host.allLogs();
}

}  // namespace
