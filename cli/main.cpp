// Entry of the `zav` command: finds the sub-command and runs it.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "commands.h"

namespace {

// Families are walked in a fixed order, so this is both the order of the `zav --help` listing and
// the order in which find tries names; if two commands shared a name, the earlier family would
// win.
std::vector<const cli::Command*> allCommands() {
    std::vector<const cli::Command*> all;
    for (auto family : {cli::dicoCommands(), cli::searchCommands(), cli::anagramCommands(), cli::gameCommands(),
                        cli::expertCommands(), cli::scriptCommands()})
        for (const auto& c : family) all.push_back(&c);
    return all;
}

void printHelp() {
    std::printf(
        "zav : aide aux jeux de lettres en français, en ligne de commande.\n\n"
        "Usage : zav COMMANDE [ARGUMENTS] [OPTIONS]\n\n"
        "Commandes :\n");
    // %-16s pads each name to 16 columns so the summaries line up; a longer name pushes its
    // summary to the right instead of being cut.
    for (const cli::Command* c : allCommands()) std::printf("  %-16s %s\n", c->name, c->summary);
    std::printf(
        "\nOptions communes des recherches :\n"
        "  --dico \"a.qor;b.txt\"  dictionnaires à charger (par défaut : le dictionnaire français fourni)\n"
        "  --min N, --max N      longueur des mots (chaque commande a ses valeurs par défaut)\n"
        "  --tri ORDRE           alpha, alpha-inverse, taille, taille-inverse, rime, rime-inverse,\n"
        "                        valeur, valeur-inverse, aucun (ou leur code 0 à 8)\n"
        "  --apres MOT           reprendre la liste après ce mot\n"
        "  --capacite N          nombre maximal de résultats (2000 par défaut)\n"
        "  --tout                continuer jusqu'au bout de la liste\n"
        "  --phonetique          le dictionnaire est phonétique (prononciation;...;mot) : la\n"
        "                        recherche porte sur la prononciation, telle que tapée\n"
        "  --verbeux             affiche le journal du moteur\n\n"
        "« zav COMMANDE --help » explique chaque commande.\n");
}

// A family name such as "dico" groups sub-commands: "zav dico info".
const cli::Command* find(const std::string& name) {
    // A linear scan over every table; a two-word name such as "dico info" matches only a command
    // whose name holds that exact space.
    for (const cli::Command* c : allCommands())
        if (name == c->name) return c;
    return nullptr;
}

// "zav dico", alone or with --help, lists the family on stdout, as "zav" does;
// a word that is not one of its commands is an error, with the list on stderr.
int dicoUsage(const std::vector<char*>& args) {
    // args[0] is "dico" here. "zav dico" prints the list on stdout and answers 2, "zav dico
    // --help" answers 0, and "zav dico xyz" prints the error and the list on stderr and answers 2.
    bool help = args.size() > 1 && (std::strcmp(args[1], "--help") == 0 || std::strcmp(args[1], "-h") == 0);
    bool unknown = args.size() > 1 && !help;
    std::FILE* out = unknown ? stderr : stdout;
    if (unknown) std::fprintf(stderr, "zav : commande inconnue : dico %s\n\n", args[1]);
    std::fprintf(out, "Usage : zav dico COMMANDE ...\n\nCommandes du dictionnaire :\n");
    for (const auto& c : cli::dicoCommands()) std::fprintf(out, "  %-16s %s\n", c.name, c.summary);
    return help ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    std::vector<char*> args(argv + 1, argv + argc);
    // With no argument at all the help still prints, but the exit code is 2 because nothing was
    // asked for; an explicit --help or -h answers 0.
    if (args.empty() || std::strcmp(args[0], "--help") == 0 || std::strcmp(args[0], "-h") == 0) {
        printHelp();
        return args.empty() ? 2 : 0;
    }
    std::string name = args[0];
    std::size_t used = 1;
    // The two-word name is tried first: "zav dico info x" becomes "dico info" with used = 2. A
    // second word starting with '-' is never joined, which is how "zav dico --help" reaches
    // dicoUsage.
    if (args.size() > 1 && args[1][0] != '-' && find(name + " " + args[1]) != nullptr) {
        name += std::string(" ") + args[1];
        used = 2;
    }
    const cli::Command* command = find(name);
    // In this case "dico" is only a family, not a command, so it gets the family listing rather
    // than the generic error.
    if (command == nullptr && name == "dico") return dicoUsage(args);
    if (command == nullptr) {
        std::fprintf(stderr, "zav : commande inconnue : %s (voir zav --help)\n", name.c_str());
        return 2;
    }
    // The remaining arguments start after the one or two words that made up the name.
    std::span<char* const> rest(args.data() + used, args.size() - used);
    // --help counts only as the first argument; later on it is left to the Args parser.
    if (!rest.empty() && (std::strcmp(rest[0], "--help") == 0 || std::strcmp(rest[0], "-h") == 0)) {
        std::printf("%s", command->help);
        return 0;
    }
    try {
        // The flag list tells Args which options take no value. A UsageError thrown by parsing or
        // by the command maps to exit 2; other exceptions are not caught here.
        cli::Args parsed(rest, command->flags);
        return command->run(parsed);
    } catch (const cli::UsageError& e) {
        std::fprintf(stderr, "zav %s : %s\n", command->name, e.what());
        return 2;
    }
}
