// Operator errors as a script meets them: each case is a script, the error line
// its operator logs and the line the run is abandoned at; the run ends abandoned
// (code 3).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/runtime/script_host.h"
#include "support/test_support.h"

namespace {

// One scenario: the script's lines, the text its operator is expected to log, and the 1-based
// script line the abandonment message must name. For a failure inside a user function, that line
// is the function's own line, not the calling line.
struct ErrorCase {
    std::vector<std::string> script;
    std::string message;
    int line;
};

// Each script runs alone in a fresh host, so no variable carries over between cases. Messages are
// kept exactly as logged, including a trailing space where the operator logs one.
const ErrorCase kCases[] = {
    {{"x = 1", "y = x - {1}"}, "(1 - {1}) illégal", 2},
    {{"x = \"AB\" * (0 - 1)"}, "(-1 * AB) interdit, multiplieur négatif", 1},
    {{"x = {1} * \"a\""}, "({1} * a) interdit, mauvais type de donnée", 1},
    {{"x = 1 / 0"}, "(1 / 0) interdit", 1},
    {{"x = 7 % 0"}, "Opération modulo zéro interdite", 1},
    {{"x = 2 ^ (0 - 1)"}, "(2 ^ -1) interdit", 1},
    {{"x = 21!"}, "overflow, factorielle de 21 non calculable par x!. Essayez Fact(x)", 1},
    {{"x = \"3\" > 3"}, "Opération 3 > 3 impossible, types d'arguments incompatibles", 1},
    {{"x = 5 ++ 1"}, "Opérateur ++ invalide: argument 5 non-chaîne", 1},
    {{"l = {1}", "x = l :: 3"}, "index :: 3 invalide", 2},
    {{"x = 5 :: 1"}, "arguments d'index :: invalides", 1},
    {{"l = {1}", "l :: \"a\" = 2"}, "utilisation illégale de l'opérateur index :: en partie gauche du signe égal ", 2},
    {{"l = {1}", "l :: 2 = 2"}, "Element de liste l::2 inexistant", 2},
    {{"l :: 1 = 2"}, "Variable l sans contenu", 1},
    {{"x = 5 ? 1"}, "arguments de l'opérateur ? invalides", 1},
    {{"x = \"abc\" µ 2"}, "Opérateur µ interdit, abc n'est pas une liste", 1},
    {{"x = {1} µ 0"}, "redimensionnement de taille 0 interdit", 1},
    {{"x = \"abc\"$"}, "conversion liste->chaine invalide, abc n'est pas une liste", 1},
    {{"x = ^{}"}, "Pas de 1er élement, la liste est vide", 1},
    {{"x = *5"}, "pointeur illégal ou inconnu: 5", 1},
    {{"*\"1x\" = 2"}, "opérateur * : nom de variable dynamique illégal : 1x", 1},
    {{"*{1} = 2"}, "opérateur * : type illégal : {1}", 1},
    {{"p = &absent"}, "Variable absent sans contenu", 1},
    {{"x = 1 °+ 2"}, "Distribution °+ invalide, aucun des arguments n'est une liste distribuable", 1},
    {{"x = 1 °+° 2"}, "Produit extérieur °+° invalide, aucun des arguments n'est une liste distribuable", 1},
    {{"x = +°(5)"}, "opération réduction +° invalide", 1},
    // An error inside a distributed user function names the function's line.
    {{"%f(a)", "    b = a / 0", "retour(b)", "x = °f({1, 2})"}, "(1 / 0) interdit", 2},
};

TEST(OperatorErrors, EachErrorAbandonsTheRunNamingItsLine) {
    for (const ErrorCase& c : kCases) {
        scripttest::ScriptHost host;
        // A start code of 0 means the script was accepted. Every error here comes only while it
        // runs.
        ASSERT_EQ(host.start(c.script), 0) << c.script.back();
        scripttest::ScriptHost::End end = host.waitEnd();
        std::string logs = host.allLogs();
        std::string ended = "ZAV - Exécution abandonnée de \"essai.zav\" en ligne " + std::to_string(c.line) + " ";
        EXPECT_EQ(end.code, 3) << c.script.back() << "\n" << logs;
        EXPECT_TRUE(host.logged(c.message)) << c.script.back() << "\n" << logs;
        // The leading newline requires the abandonment text to begin a log line, not merely appear
        // inside another message.
        EXPECT_TRUE(test::contains(logs, "\n" + ended)) << c.script.back() << "\n" << logs;
    }
}

}  // namespace
