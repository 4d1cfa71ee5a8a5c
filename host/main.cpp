// The program qor: reads its arguments, creates the application object and the
// main window, and runs the event loop.
#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "fqor.h"

namespace {

// Help text for --help and -h. It is printed with fputs before any Qt object exists, so it goes to
// stdout as plain UTF-8 bytes with no translation step.
constexpr const char* kUsage =
    "Usage : qor [SCRIPT.zav [RUN|RUNCLOSE]] | qor UNINSTALL\n"
    "\n"
    "Verbolune, aide aux jeux de lettres : anagrammes, masques, mots contenant ou non\n"
    "des lettres, doublets, escalettres, palindromes, lexiques, puzzles et Boggle.\n"
    "\n"
    "  SCRIPT.zav       ouvre ce script ZAV dans l'éditeur (interface expert)\n"
    "  RUN              exécute le script à la fin du démarrage\n"
    "  RUNCLOSE         l'exécute, puis ferme QOR à la fin de l'exécution\n"
    "  UNINSTALL        efface tous les paramètres enregistrés de QOR et se termine\n"
    "  --help           affiche cette aide\n"
    "\n"
    "Variable d'environnement :\n"
    "  QOR_DICO_DEFAUT  dictionnaire chargé quand aucun n'a été choisi (vide : aucun)\n"
    "\n"
    "Maintenir Ctrl+Maj enfoncées à l'ouverture de la fenêtre rend à QOR ses\n"
    "paramètres d'origine.\n";

}  // namespace

int main(int argc, char** argv) {
    // Checks every argument, not just the first, so "--help" anywhere on the line prints the help
    // and exits with 0 before QApplication is ever constructed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verbolune"));
    QApplication::setApplicationDisplayName(QStringLiteral("Verbolune"));
    QApplication::setOrganizationName(QStringLiteral("Vendrasolumix"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/qor.svg")));
    QStringList args = QApplication::arguments();
    // QStringList::value gives an empty QString for a missing index: "qor" alone passes two empty
    // strings, while "qor a.zav RUN" passes "a.zav" and "RUN".
    qor::FQOR window(qor::CommandLine{args.value(1), args.value(2)});
    // -1 means no code was requested. Any code of 0 or more sent through terminationRequested
    // replaces the exit code of the event loop.
    int exitCode = -1;
    QObject::connect(&window, &qor::FQOR::terminationRequested, &app, [&exitCode](int code) { exitCode = code; });
    window.show();
    int code = app.exec();
    // For example, terminationRequested(3) makes the program return 3. Without that signal it
    // returns whatever app.exec() gave.
    return exitCode >= 0 ? exitCode : code;
}
