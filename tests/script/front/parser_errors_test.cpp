// Every compile error a script can reach: the script, the code, the exact
// message and the line the report names. Warnings are reported and the
// script still compiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_support.h"

namespace {

using fronttest::Compiled;
using fronttest::compileLines;

// One scripted failure: the UTF-8 lines fed to a fresh unit, the error number, the 1-based script
// line the report header names, and the message log line, which is compared byte for byte, spacing
// included.
struct ErrorCase {
    std::vector<std::string> script;
    int code;
    int line;  // the line the report names
    const char* message;
};

// Every log line of a report, as one text.
bool reports(const Compiled& c, int code, int line, const std::string& message) {
    // The buffer holds either header even with the longest int as the line number.
    char header[64];
    bool lexical = code == 56 || code == 58 || code == 60 || code == 61;
    if (lexical)
        std::snprintf(header, sizeof header, "Erreur lexicale - ligne %d", line);
    else
        std::snprintf(header, sizeof header, "Erreur de syntaxe - ligne %d - ", line);
    // Both flags accumulate over every log line, so neither the order of the lines nor extra
    // lines, such as a message a statement parser logs before the report, change the outcome.
    bool headerSeen = false, messageSeen = false;
    for (const std::string& log : c.logs) {
        // rfind at position 0 is a prefix test; the prefix includes the line number, which ties
        // the check to the reported line.
        headerSeen = headerSeen || log.rfind(header, 0) == 0;
        // ends_with needs C++20. For a lexical error the line holds the pointer text, then "|<--"
        // and the message, so only the suffix is compared.
        messageSeen = messageSeen || log == message || (lexical && log.ends_with("|<--" + message));
    }
    // Header and message are searched independently; both must appear somewhere in the logs.
    return headerSeen && messageSeen;
}

const ErrorCase kCases[] = {
    {{"liredico m", "finliredico"}, 1, 1, "E01 un argument entre parenthèses est attendu : liredico(mot)"},
    {{"liredico(a, b)", "finliredico"}, 2, 1, "E02 un seul nom de variable est attendu : liredico(mot)"},
    {{"x = 1", "x + 1"}, 3, 2, "E03 cette expression ne renvoie pas le nombre de valeurs attendues"},
    {{"liredicoex(a, b; 1; 2; 3)", "finliredicoex"},
     4,
     1,
     "E04 un nom de variable unique est attendu en 1er argument de liredicoex"},
    {{"liredicoex(m; 1, 2; 3; 4)", "finliredicoex"},
     5,
     1,
     "E05 un argument unique est attendu en 2ème argument (valeur début)"},
    {{"liredicoex(m; 1; 2, 3; 4)", "finliredicoex"},
     6,
     1,
     "E06 un argument unique est attendu en 3ème argument (longueur mini)"},
    {{"liredicoex(m; 1; 2; 3, 4)", "finliredicoex"},
     7,
     1,
     "E07 un argument unique est attendu en 4ème argument (longueur maxi)"},
    {{"%f[a]", "%return(a)"}, 8, 1, "E08 la définition des arguments d'entrée de la fonction est attendue"},
    {{"%Max(a)", "%return(a)"}, 9, 1, "E09 il est interdit de redéfinir une fonction déjà définie"},
    {{"%f(a)", "%return(a)", "%f(b)", "%return(b)"},
     9,
     3,
     "E09 il est interdit de redéfinir une fonction déjà définie"},
    {{"%f(a)", "return a"}, 10, 2, "E10 une liste des valeurs retours entre parenthèses est attendue"},
    {{"si x == 1", "finsi"}, 11, 1, "E11 une expression de condition entre parenthèses est attendue : si(condition)"},
    {{"si(1)", "sinonsi x", "finsi"},
     11,
     2,
     "E11 une expression de condition entre parenthèses est attendue : si(condition)"},
    {{"si(x, y)", "finsi"}, 12, 1, "E12 condition du if invalide"},
    {{"tantque x", "fintantque"}, 14, 1, "E14 une expression de condition entre parenthèses est attendue"},
    {{"tantque(x, y)", "fintantque"}, 15, 1, "E15 une seule valeur de condition est permise"},
    {{"boucle x", "finboucle"}, 16, 1, "E16 3 arguments entre parenthèses sont attendus : boucle(init;cond;boucle)"},
    {{"boucle(i; i < 3; i = i + 1)", "finboucle"},
     17,
     1,
     "E17 le 1er argument (initialisation) de l'instruction boucle est invalide"},
    {{"%f(a)", "%return(a) x"}, 18, 2, "E18 la fin de ligne était attendue"},
    {{"tantque(1)", "arrettantque x", "fintantque"}, 19, 2, "E19 la fin de ligne était attendue"},
    {{"si(1)", "finsi x"}, 19, 2, "E19 la fin de ligne était attendue"},
    {{"finliredico"}, 21, 1, "E21 finliredico sans instruction liredico associée"},
    {{"suiteliredico"}, 22, 1, "E22 suiteliredico sans instruction liredico associée"},
    {{"arretliredico"}, 23, 1, "E23 arretliredico sans instruction liredico associée"},
    {{"finboucle"}, 24, 1, "E24 finboucle sans instruction boucle associée"},
    {{"suiteboucle"}, 25, 1, "E25 suiteboucle sans instruction boucle associée"},
    {{"arretboucle"}, 26, 1, "E26 arretboucle sans instruction boucle associée"},
    {{"fintantque"}, 27, 1, "E27 fintantque  sans instruction tantque associée"},
    {{"suitetantque"}, 28, 1, "E28 suitetantque sans instruction tantque associée"},
    {{"x = 1", "arrettantque"}, 29, 2, "E29 arrettantque sans instruction tantque associée"},
    {{"sinon"}, 30, 1, "E30 instruction sinon hors d'un bloc si - finsi"},
    {{"finsi"}, 31, 1, "E31 finsi sans instruction si associée"},
    {{"x = 1", "%return(x)"}, 32, 2, "E32 %return hors d'un bloc de définition de fonction"},
    {{"thread"}, 33, 1, "E33 élément hors contexte non interprétable"},
    {{"%f(a)", "si(a)", "%return(a)", "finsi"}, 34, 3, "E34 %return hors d'un bloc de définition de fonction"},
    {{"boucle(i = 0; i, 1; i = i + 1)", "finboucle"},
     35,
     1,
     "E35 le 2ème argument (condition) de l'instruction boucle est invalide"},
    {{"boucle(i = 0; i < 3; i + 1)", "finboucle"},
     36,
     1,
     "E36 le 3ème argument (rebouclage) de l'instruction boucle est invalide"},
    {{"y = Anagramme(1, 2)"}, 38, 1, "E38 le nombre de valeurs fournies en entrée de cet opérateur est invalide"},
    {{"Imprime()"}, 38, 1, "E38 le nombre de valeurs fournies en entrée de cet opérateur est invalide"},
    {{"a, b = 1"}, 39, 1, "E39 les arguments à gauche et à droite de l'opérateur ne sont pas en nombre égal"},
    {{"x = 1)"}, 40, 1, "E40 cette parenthèse fermante n'est pas attendue ici"},
    {{"x, 3 = 1, 2"}, 41, 1, "E41 un nom de variable était attendu ici"},
    {{"x = 1", "y = f(2)"}, 42, 2, "E42 seul un nom de fonction peut être suivi d'une parenthèse"},
    {{"x = 1 y"}, 43, 1, "E43 cet identifiant ne peut pas suivre l'expression précédente"},
    {{"finlireliste"}, 44, 1, "E44 finlireliste sans instruction lireliste associée"},
    {{"x = == 1"}, 45, 1, "E45 seul un opérateur unaire droite est permis à cette position"},
    {{"suitelireliste"}, 46, 1, "E46 suitelireliste sans instruction lireliste associée"},
    {{"arretlireliste"}, 47, 1, "E47 arretlireliste sans instruction lireliste associée"},
    {{"lireliste x", "finlireliste"}, 48, 1, "E48 arguments de lireliste attendus : lireliste(liste;item)"},
    {{"x = 1 ~ 2"}, 49, 1, "E49 opérateur inconnu, ou illégal à cette position"},
    {{"x = {1, 2"}, 50, 1, "E50 la fin de ligne n'était pas attendue ici"},
    {{"x = 1}"}, 50, 1, "E50 la fin de ligne n'était pas attendue ici"},
    {{"y = t[1](2)"}, 51, 1, "E51 ce caractère n'est pas permis après une expression"},
    {{"lireliste(a, b; x)", "finlireliste"}, 52, 1, "E52 un argument liste est attendu : lireliste(liste ; item)"},
    {{"x = Max 1"}, 53, 1, "E53 l'argument de cette fonction est attendu entre des parenthèses"},
    {{"lireliste(l; a, b)", "finlireliste"}, 54, 1, "E54 un argument item est attendu : lireliste(liste ; item)"},
    {{"x = 1", ")"}, 56, 2, "E56 ce caractère fermant n'est pas autorisé en début de ligne"},
    {{"%f x"}, 58, 1, "E58 une parenthèse ouvrante était attendue ici"},
    {{"%f(a)", "%g(b)", "%return(b)", "%return(a)"},
     59,
     2,
     "E59 définition de fonction dans une autre définition de fonction"},
    {{"x = 12abc"}, 61, 1, "E61 ce caractère hors contexte n'est pas interprétable"},
    {{"sinonsi(1)"}, 62, 1, "E62 instruction sinonsi hors d'un bloc si - finsi"},
    {{"x = (1"}, 63, 1, "E63 une parenthèse fermante était attendue ici"},
    {{"x = t[1"}, 64, 1, "E64 un crochet fermant était attendu ici"},
    {{"boucle(i = 0)", "finboucle"}, 65, 1, "E65 un point-virgule était attendu ici"},
    {{"finlirefichier"}, 67, 1, "E67 finlirefichier sans instruction lirefichier associée"},
    {{"suitelirefichier"}, 68, 1, "E68 suitelirefichier sans instruction lirefichier associée"},
    {{"arretlirefichier"}, 69, 1, "E69 arretlirefichier sans instruction lirefichier associée"},
    {{"lirefichier x", "finlirefichier"},
     70,
     1,
     "E70 les arguments de lirefichier sont attendus : lirefichier(enreg; fichier)"},
    {{"lirefichier(a, b; r)", "finlirefichier"},
     71,
     1,
     "E71 un argument nom de fichier est attendu : lirefichier(fichier ; ...)"},
    {{"lirefichier(f; a, b)", "finlirefichier"},
     72,
     1,
     "E72 un argument enregistrement est attendu : lirefichier(... ; enreg)"},
    {{"si(1)", "sinon", "sinon", "finsi"}, 73, 3, "E73 clause illégale après une clause \"sinon\""},
    {{"si(1)", "sinon", "sinonsi(2)", "finsi"}, 73, 3, "E73 clause illégale après une clause \"sinon\""},
    {{"lireliste(l; x)", "y = x"}, 74, 2, "E74 une instruction finlireliste est manquante"},
    {{"si(1)", "y = 2"}, 75, 2, "E75 une instruction finsi est manquante"},
    {{"boucle(i = 0; i < 3; i = i + 1)"}, 76, 1, "E76 une instruction finboucle est manquante"},
    {{"a = 1", "tantque(a < 3)", "a = a + 1"}, 77, 3, "E77 une instruction fintantque est manquante"},
    {{"liredico(m)"}, 78, 1, "E78 une instruction finliredico est manquante"},
    {{"lirefichier(f; r)"}, 79, 1, "E79 une instruction finlirefichier est manquante"},
    {{"x = 1]"}, 81, 1, "E81 ce crochet fermant n'était pas attendu ici"},
    {{"x = 1;"}, 82, 1, "E82 ce point-virgule n'était pas attendu ici"},
    {{"x = lambda(x)"}, 83, 1, "E83 lambda-fonction invalide, [arg;ret] attendus après le mot clé lambda"},
    {{"x = 1 + (2, 3)"}, 84, 1, "E84 cette fonction ou opérateur est invalide avec ce nombre d'arguments"},
    {{"#global", "%f(a) thread", "%return(a)"},
     86,
     2,
     "E86 la clause #global et l'utilisation de threads sont incompatibles"},
    {{"%f(a)", "%return(g(a))", "%g(b)", "%return(f(b))"},
     87,
     3,
     "E87 déclaration de fonction manquante, ou déclarations en boucle"},
    {{"x = lambda[1; 2](3)"}, 88, 1, "E88 argument de lambda-fonction invalide, erreur entre [ et ;"},
    {{"x = lambda[a; b c](3)"}, 89, 1, "E89 retour de lambda-fonction invalide, erreur entre ; et ]"},
    {{"x = lambda[a; a] 3"}, 90, 1, "E90 lambda-fonction invalide, (args) attendus après le ]"},
};

// Each script compiles in its own unit through compileLines, so no function or open block left by
// one case reaches the next.
TEST(CompileErrors, EveryReachableCodeWithItsMessageAndLine) {
    for (const ErrorCase& c : kCases) {
        Compiled got = compileLines(c.script);
        std::string script;
        // The failure text shows each script line, cut to its first 60 bytes, between « and »,
        // which keeps blanks at either end visible.
        for (const std::string& line : c.script) script += "«" + line.substr(0, 60) + "» ";
        // A case counts as failed when an include refused a line, in which case compile() is never
        // run and result stays 0, or when compile() returns nonzero.
        bool failed = got.taken != 0 || got.result != 0;
        EXPECT_TRUE(failed) << script;
        // On a mismatch every captured log line is printed, so the actual header and message can
        // be set beside the expected ones.
        EXPECT_TRUE(reports(got, c.code, c.line, c.message)) << script << "\n" << got.joined();
    }
}

}  // namespace
