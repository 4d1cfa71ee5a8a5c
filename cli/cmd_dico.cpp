// Dictionary sub-commands: what the loaded dictionary holds, building a new
// dictionary from word lists, compressing a list to .qor and comparing two
// lists. The table of the family is at the end of the file.
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"
#include "list_compare.h"
#include "new_dico.h"
#include "word_list.h"
#include "zav_host.h"

namespace cli {

namespace {

using wordlists::CharAction;

// Reports a failure of the sub-command on stderr; answers the exit code 1.
int fail(const char* command, const std::string& text) {
    std::fprintf(stderr, "zav %s : %s\n", command, text.c_str());
    return 1;
}

// Engine texts are CP1252. A null pointer becomes an empty text before conversion.
std::string utf8(const char* text) { return zavhost::cp1252ToUtf8(text != nullptr ? text : ""); }

void noMorePositional(const Args& args, std::size_t expected) {
    // `expected` is the number of positional words allowed; the error names the first extra one.
    if (args.positional().size() > expected) throw UsageError("argument inattendu : " + args.positional()[expected]);
}

// ---- zav dico info ----------------------------------------------------------------

void printFiles(ZAV_API& engine) {
    // The engine returns one ';'-separated text that it must free itself. It is copied and
    // converted first, then freed before printing.
    char* files = engine.GetDicFiles();
    std::string list = utf8(files);
    engine.FreeDicFiles(files);
    int number = 1;
    // The loop runs while start <= size, so the field after the last ';' is printed too. Empty
    // fields are skipped without using up a number. Example: "a.qor;b.txt" prints a.qor as file 1
    // (end 5), then b.txt as file 2 (end capped at 11), and start 12 ends the loop.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t end = std::min(list.find(';', start), list.size());
        if (end > start) std::printf("Fichier %d : %s\n", number++, list.substr(start, end - start).c_str());
        start = end + 1;
    }
}

int runInfo(Args& args) {
    SessionOptions options;
    options.dico = args.option("--dico").value_or("");
    options.phonetic = args.flag("--phonetique");
    options.verbose = args.flag("--verbeux");
    // Options and flags are read before finish() so they are not taken for unknown ones. An
    // unknown option is reported before a surplus positional word.
    args.finish();
    noMorePositional(args, 0);
    Session session(options);
    if (!session.ok()) return fail("dico info", "le dictionnaire n'a pas pu être chargé");
    ZAV_API& engine = session.engine();
    printFiles(engine);
    std::printf("Nombre de mots : %d\n", engine.GetDicWCount());
    std::printf("Alphabet : %s\n", utf8(engine.GetJeuDeLettres()).c_str());
    std::printf("Casse native (isNatif) : %d\n", engine.isDicoNatif());
    std::printf("Temps de chargement : %.3f s\n", session.loadSeconds());
    return 0;
}

// ---- zav dico nouveau ---------------------------------------------------------------

struct ActionName {
    const char* name;
    CharAction action;
    const char* text;  // the tool's wording of the action
};

// One table serves two uses: parsing the names typed on the command line and printing the tool's
// wording for each action.
constexpr ActionName kActions[] = {
    {"retirer", CharAction::removeChar, "supprimer ce caractère des mots qui le contiennent"},
    {"supprimer", CharAction::dropWord, "supprimer les mots qui  contiennent ce caractère"},
    {"changer", CharAction::replace, "changer ce caractère en :"},
    {"conserver", CharAction::keep, "conserver le caractère tel quel"},
};

struct ActionChoice {
    CharAction action;
    // Only meaningful for the replace action; otherwise it stays 0.
    char32_t replacement = 0;
};

wordlists::Word decodeArgument(const std::string& text, const char* option) {
    // The text is checked as UTF-8 before decoding, and the error names the option it came from.
    if (!zavhost::isValidUtf8(text)) throw UsageError(std::string(option) + " : texte UTF-8 invalide");
    return wordlists::fromUtf8(text);
}

// "retirer", "supprimer", "conserver" or "changer:C".
ActionChoice parseAction(const std::string& text) {
    // Without ':', substr(0, npos) keeps the whole text as the name. "retirer:x" and a bare
    // "changer" fall through to the unknown-action error. "changer:" and "changer:ab" fail the
    // single-character check. "changer:_" returns replace with '_'.
    std::size_t colon = text.find(':');
    std::string name = text.substr(0, colon);
    for (const ActionName& a : kActions) {
        if (name != a.name) continue;
        bool takesChar = a.action == CharAction::replace;
        if (!takesChar && colon == std::string::npos) return {a.action};
        if (!takesChar || colon == std::string::npos) break;
        wordlists::Word by = decodeArgument(text.substr(colon + 1), "changer");
        if (by.size() != 1) throw UsageError("changer:C attend un seul caractère : " + text);
        return {a.action, by[0]};
    }
    throw UsageError("action inconnue : " + text + " (retirer, supprimer, changer:C ou conserver)");
}

const char* actionText(CharAction action) {
    for (const ActionName& a : kActions)
        if (a.action == action) return a.text;
    // Reached only for an action that is not in the table.
    return "";
}

struct NewDicoCommand {
    std::string output;
    std::vector<std::string> inputs;
    // Defaults to removing the character, the default that the help text states.
    ActionChoice all{CharAction::removeChar};
    std::vector<std::pair<char32_t, ActionChoice>> perChar;
    std::string reference;
    bool qor = false;
    bool verbose = false;
    wordlists::NewDicoOptions options;
};

// "C=ACTION": the action for one character.
std::pair<char32_t, ActionChoice> parseCharAction(const std::string& text) {
    wordlists::Word w = decodeArgument(text, "--car");
    // The text is decoded into characters, so C may be any single character, even one that takes
    // several bytes. It needs at least C, '=' and one character of action. "-=changer:_" gives '-'
    // and replace by '_'. "==retirer" is also valid for '='.
    if (w.size() < 3 || w[1] != U'=') throw UsageError("--car attend CARACTÈRE=ACTION : " + text);
    return {w[0], parseAction(wordlists::toUtf8(w.substr(2)))};
}

NewDicoCommand readNewDico(Args& args) {
    NewDicoCommand c;
    // All options and flags are read before finish(). The two "--sans-…"/"--garder-…" flags turn
    // off behaviour that is on by default.
    if (auto a = args.option("--invalides")) c.all = parseAction(*a);
    for (const std::string& v : args.options("--car")) c.perChar.push_back(parseCharAction(v));
    c.reference = args.option("--reference").value_or("");
    c.qor = args.flag("--qor");
    c.verbose = args.flag("--verbeux");
    c.options.upperCase = !args.flag("--sans-majuscules");
    c.options.removeDuplicates = !args.flag("--garder-doublons");
    args.finish();
    c.output = args.need(0, "fichier dictionnaire à créer");
    // The value is dropped: the call only checks that at least one word list follows the output
    // name.
    args.need(1, "liste de mots");
    c.inputs.assign(args.positional().begin() + 1, args.positional().end());
    // This check runs before any input is read.
    if (c.qor && !c.output.ends_with(".txt")) throw UsageError("--qor demande un fichier à créer terminé par « .txt »");
    return c;
}

// Reads every input; an unreadable one is reported and skipped.
bool readInputs(const NewDicoCommand& c, wordlists::NewDico& tool) {
    bool allRead = true;
    // An unreadable file does not stop the loop, so every failure is reported. The counts printed
    // afterwards cover only the files that were read.
    for (const std::string& input : c.inputs) {
        if (tool.addFile(input)) continue;
        fail("dico nouveau", "Impossible d'ouvrir le fichier " + input);
        allRead = false;
    }
    std::printf("Nombre de fichiers chargés : %zu\n", tool.fileCount());
    std::printf("Nombre total de mots lus : %zu\n", tool.wordCount());
    return allRead;
}

std::string describeChar(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    // Control characters (below 32 and DEL) show only as their code. Others are quoted with the
    // code after them, for example "« - » (U+002D)".
    if (c < 32 || c == 127) return code;
    return "« " + wordlists::toUtf8(std::u32string(1, c)) + " » (" + code + ")";
}

void applyActions(const NewDicoCommand& c, wordlists::InvalidChars& table) {
    // The global action is set first and the per-character ones after it, so a --car choice
    // overrides --invalides whatever order they were typed in.
    table.setAllActions(c.all.action, c.all.replacement);
    for (const auto& [ch, choice] : c.perChar) table.setAction(ch, choice.action, choice.replacement);
    if (table.entries().empty()) {
        std::printf("Aucun caractère illégal détecté\n");
        return;
    }
    std::printf("%s\n",
                counted(table.entries().size(), "caractère illégal détecté", "caractères illégaux détectés").c_str());
    for (const wordlists::InvalidChar& e : table.entries()) {
        std::string action = actionText(e.action);
        if (e.action == CharAction::replace)
            action.append(" ").append(wordlists::toUtf8(std::u32string(1, e.replacement)));
        std::printf("  %s dans %s : %s\n", describeChar(e.c).c_str(), counted(e.words, "mot", "mots").c_str(),
                    action.c_str());
    }
}

void printLeftOut(const wordlists::NewDicoResult& r) {
    struct LeftOut {
        std::size_t n;
        const char* one;
        const char* many;
    };
    // Only counts above zero are printed, always in this fixed order.
    const LeftOut counts[] = {
        {r.droppedByChar, "mot écarté pour un caractère illégal", "mots écartés pour un caractère illégal"},
        {r.emptied, "mot vide une fois les caractères retirés", "mots vides une fois les caractères retirés"},
        {r.unrepresentable, "mot écarté : caractère impossible dans un dictionnaire (hors CP1252 ou de contrôle)",
         "mots écartés : caractère impossible dans un dictionnaire (hors CP1252 ou de contrôle)"},
        {r.tooLong, "mot écarté : plus de 99 caractères", "mots écartés : plus de 99 caractères"},
        {r.inReference, "mot déjà dans le dictionnaire de référence", "mots déjà dans le dictionnaire de référence"},
        {r.duplicates, "doublon éliminé", "doublons éliminés"},
    };
    for (const LeftOut& c : counts)
        if (c.n > 0) std::printf("%s\n", counted(c.n, c.one, c.many).c_str());
}

// Builds and writes the dictionary text; answers the exit code.
int writeNewDico(const NewDicoCommand& c, const wordlists::NewDico& tool, Session& session) {
    // The reference object is built from the session engine in every case but loaded only when
    // --reference was given. A nonzero load result is a failure. build() gets nullptr when there
    // is no reference.
    wordlists::ReferenceDico reference(session.engine());
    if (!c.reference.empty() && reference.load(c.reference) != 0)
        return fail("dico nouveau", "Impossible de charger le dictionnaire de référence " + c.reference);
    wordlists::NewDicoResult result = tool.build(c.reference.empty() ? nullptr : &reference);
    // Summary counts are printed only after the text file was written.
    switch (wordlists::writeList(c.output, result.words)) {
        case wordlists::WriteStatus::openFailed:
            return fail("dico nouveau", "Impossible d'ouvrir le fichier " + c.output);
        case wordlists::WriteStatus::writeFailed:
            return fail("dico nouveau", "Erreur d'écriture du fichier " + c.output);
        case wordlists::WriteStatus::ok:
            break;
    }
    printLeftOut(result);
    std::printf("Nombre total de mots écrits : %zu\n", result.words.size());
    std::printf("Dictionnaire créé : %s\n", c.output.c_str());
    // The .qor is made from the file just written, so it must come after the write. CreateFileQor
    // answering 0 is treated as failure.
    if (!c.qor) return 0;
    if (session.engine().CreateFileQor(c.output.c_str()) == 0)
        return fail("dico nouveau", "Echec à la création du fichier qor");
    std::printf("Fichier qor créé\n");
    return 0;
}

int runNouveau(Args& args) {
    NewDicoCommand c = readNewDico(args);
    wordlists::NewDico tool(c.options);
    bool allRead = readInputs(c, tool);
    // Input files are read before any engine starts, so a run with no words never builds a
    // session.
    if (tool.wordCount() == 0) return fail("dico nouveau", "aucun mot lu, aucun dictionnaire créé");
    applyActions(c, tool.invalidChars());
    SessionOptions options;
    // The engine is needed only for a reference dictionary and for the .qor, so no default
    // dictionary is loaded.
    options.loadDico = false;
    options.verbose = c.verbose;
    Session session(options);
    if (!session.ok()) return fail("dico nouveau", "moteur indisponible");
    int code = writeNewDico(c, tool, session);
    // A failure while writing returns that code. Otherwise an unreadable input still gives 1 even
    // though the dictionary was written, for example two lists with one missing.
    return code != 0 ? code : allRead ? 0 : 1;
}

// ---- zav dico qor -----------------------------------------------------------------

int runQor(Args& args) {
    args.finish();
    const std::string& path = args.need(0, "fichier texte");
    noMorePositional(args, 1);
    // ends_with is case-sensitive, so "X.TXT" is refused.
    if (!path.ends_with(".txt")) throw UsageError("le fichier doit se terminer par « .txt » : " + path);
    SessionOptions options;
    options.loadDico = false;
    Session session(options);
    // A session that fails to start gets the same message as a failed CreateFileQor, which answers
    // 0 on failure.
    if (!session.ok() || session.engine().CreateFileQor(path.c_str()) == 0)
        return fail("dico qor", "Echec à la création du fichier qor");
    std::printf("Fichier qor créé\n");
    return 0;
}

// ---- zav dico compare -------------------------------------------------------------

struct CompareOutput {
    const char* option;
    const char* caption;
    // Pointer to the member of the comparison result that this output writes, read with `.*` in
    // writeOutputs.
    std::vector<wordlists::Word> wordlists::ListComparison::*words;
};

constexpr CompareOutput kCompareOutputs[] = {
    {"--seul-a", "Mots dans fichier 1 mais pas dans fichier 2", &wordlists::ListComparison::onlyFirst},
    {"--seul-b", "Mots dans fichier 2 mais pas dans fichier 1", &wordlists::ListComparison::onlySecond},
    {"--commun", "Mots dans fichier 2 et aussi dans fichier 1 (intersection)", &wordlists::ListComparison::both},
};

std::vector<std::string> toLines(const std::vector<wordlists::Word>& words) {
    std::vector<std::string> lines;
    lines.reserve(words.size());
    // Each word is converted to CP1252 text for writeList, with '?' passed as the second argument.
    for (const wordlists::Word& w : words) lines.push_back(wordlists::toCp1252(w, '?'));
    return lines;
}

// Writes the named outputs; answers false after reporting a failure.
bool writeOutputs(const std::vector<std::string>& names, const wordlists::ListComparison& result) {
    // names is parallel to kCompareOutputs, since runCompare fills it in table order. An empty
    // name skips that output. The first failure stops the loop after earlier files were written,
    // and any status other than ok is reported as an open failure.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        const auto& words = result.*kCompareOutputs[i].words;
        if (wordlists::writeList(names[i], toLines(words)) != wordlists::WriteStatus::ok) {
            fail("dico compare", "Impossible d'ouvrir le fichier " + names[i]);
            return false;
        }
        std::printf("%s : %zu\n", kCompareOutputs[i].caption, words.size());
    }
    return true;
}

void printDifferences(const wordlists::ListComparison& result) {
    for (const auto& w : result.onlyFirst) std::printf("< %s\n", wordlists::toUtf8(w).c_str());
    for (const auto& w : result.onlySecond) std::printf("> %s\n", wordlists::toUtf8(w).c_str());
}

int runCompare(Args& args) {
    std::vector<std::string> names;
    // One name per table entry, in table order, even when the option is absent.
    for (const CompareOutput& o : kCompareOutputs) names.push_back(args.option(o.option).value_or(""));
    args.finish();
    std::string paths[2] = {args.need(0, "fichier 1"), args.need(1, "fichier 2")};
    noMorePositional(args, 2);
    std::optional<wordlists::WordList> lists[2];
    for (int i = 0; i < 2; ++i) {
        lists[i] = wordlists::readList(paths[i]);
        if (!lists[i]) return fail("dico compare", "Impossible d'ouvrir le fichier " + paths[i]);
    }
    // Line counts are taken before the lines are moved into compareLists, since a moved-from
    // vector must not be counted.
    std::size_t sizes[2] = {lists[0]->lines.size(), lists[1]->lines.size()};
    auto result = wordlists::compareLists(std::move(lists[0]->lines), std::move(lists[1]->lines));
    // Giving any output file switches the mode. Without one, the differences go to stdout and the
    // summary to stderr, so stdout holds only "<" and ">" lines. With files, the summary goes to
    // stdout and the three group counts are printed per file by writeOutputs.
    bool toFiles = names[0].size() + names[1].size() + names[2].size() > 0;
    if (!toFiles) printDifferences(result);
    std::FILE* summary = toFiles ? stdout : stderr;
    std::fprintf(summary, "Fichier 1 : %s\nFichier 2 : %s\n", counted(sizes[0], "ligne", "lignes").c_str(),
                 counted(sizes[1], "ligne", "lignes").c_str());
    if (!toFiles)
        std::fprintf(summary, "Seulement dans le fichier 1 : %zu\nSeulement dans le fichier 2 : %zu\nCommuns : %zu\n",
                     result.onlyFirst.size(), result.onlySecond.size(), result.both.size());
    // Write failures count only when files were asked for; the plain comparison always answers 0.
    return toFiles && !writeOutputs(names, result) ? 1 : 0;
}

// ---- help texts ---------------------------------------------------------------------

constexpr const char* kInfoHelp =
    "Usage : zav dico info [--dico \"a.qor;b.txt\"] [--phonetique] [--verbeux]\n\n"
    "Charge le dictionnaire (par défaut le dictionnaire français fourni) et affiche\n"
    "ses fichiers, son nombre de mots, son alphabet, son indicateur de casse native\n"
    "(1 quand il contient des minuscules ou des lettres accentuées) et le temps de\n"
    "chargement.\n\n"
    "  --dico LISTE     fichiers à charger, séparés par « ; » (.txt, .qor, .por)\n"
    "  --phonetique     dictionnaire phonétique\n"
    "  --verbeux        affiche le journal du moteur\n";

constexpr const char* kNouveauHelp =
    "Usage : zav dico nouveau SORTIE.txt LISTE... [OPTIONS]\n\n"
    "Crée un dictionnaire (texte CP1252, lignes terminées par CR LF) à partir de\n"
    "listes de mots en UTF-8 ou CP1252 : conversion en majuscules sans accents\n"
    "(« œ » et « æ » deviennent OE et AE), traitement des caractères illégaux, tri,\n"
    "élimination des doublons. Les lignes vides sont ignorées.\n\n"
    "Caractères illégaux (chiffres, espaces, tirets, apostrophes...) : actions\n"
    "  retirer      supprimer ce caractère des mots qui le contiennent (par défaut)\n"
    "  supprimer    supprimer les mots qui contiennent ce caractère\n"
    "  changer:C    changer ce caractère en C\n"
    "  conserver    conserver le caractère tel quel\n\n"
    "Options :\n"
    "  --invalides ACTION     action pour tous les caractères illégaux\n"
    "  --car \"C=ACTION\"       action pour le caractère C (option répétable),\n"
    "                         par exemple --car \"-=changer:_\"\n"
    "  --sans-majuscules      garder les mots tels quels (minuscules et accents valides)\n"
    "  --garder-doublons      ne pas éliminer les doublons\n"
    "  --reference LISTE      écarter les mots déjà présents dans ces dictionnaires\n"
    "                         (séparés par « ; »)\n"
    "  --qor                  crée aussi SORTIE.qor, le dictionnaire compressé\n"
    "  --verbeux              affiche le journal du moteur\n\n"
    "Exemple : zav dico nouveau francais.txt /usr/share/dict/french --invalides supprimer --qor\n";

constexpr const char* kQorHelp =
    "Usage : zav dico qor FICHIER.txt\n\n"
    "Crée FICHIER.qor, le dictionnaire compressé, à partir du dictionnaire texte\n"
    "FICHIER.txt (le nom doit se terminer par « .txt » en minuscules). Un fichier\n"
    ".qor existant est remplacé.\n";

constexpr const char* kCompareHelp =
    "Usage : zav dico compare FICHIER1 FICHIER2 [--seul-a F] [--seul-b F] [--commun F]\n\n"
    "Compare deux listes de mots (UTF-8 ou CP1252, une ligne par mot, lignes vides\n"
    "comprises). Sans option, affiche les mots du fichier 1 absents du fichier 2\n"
    "(précédés de « < ») puis ceux du fichier 2 absents du fichier 1 (« > ») ;\n"
    "les nombres de lignes vont sur la sortie d'erreur.\n\n"
    "  --seul-a F    écrit dans F les mots dans fichier 1 mais pas dans fichier 2\n"
    "  --seul-b F    écrit dans F les mots dans fichier 2 mais pas dans fichier 1\n"
    "  --commun F    écrit dans F les mots présents dans les deux (intersection)\n"
    "Les fichiers écrits sont en CP1252, lignes terminées par CR LF.\n";

}  // namespace

std::span<const Command> dicoCommands() {
    // The vector is static, so the returned span stays valid for the whole program. Each entry's
    // list names exactly the options its run function reads with flag(); dico qor and dico compare
    // read none.
    static const std::vector<Command> commands = {
        {"dico info", "décrit le dictionnaire chargé", kInfoHelp, {"--phonetique", "--verbeux"}, runInfo},
        {"dico nouveau",
         "crée un dictionnaire à partir de listes de mots",
         kNouveauHelp,
         {"--qor", "--sans-majuscules", "--garder-doublons", "--verbeux"},
         runNouveau},
        {"dico qor", "crée le dictionnaire compressé .qor d'un dictionnaire .txt", kQorHelp, {}, runQor},
        {"dico compare", "compare deux listes de mots", kCompareHelp, {}, runCompare},
    };
    return commands;
}

}  // namespace cli
