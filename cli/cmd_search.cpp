// Single-word search sub-commands, one per search tab (inclus, masque,
// contient, contientpas, lexique) and `filtre`, which reaches any of the
// sixteen filters. Each runs the facade's Explore page by page.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"

namespace cli {

namespace {

// Filter numbers of the engine, in its table's order.
constexpr const char* kFilterNames[16] = {
    "aucun",  "inclus", "contient", "contientpas", "masque",  "saufmasque", "lexique", "valmin",
    "valmax", "lgmin",  "lgmax",    "mot",         "saufmot", "joker",      "avant",   "apres",
};

enum FilterNumber { kInclus = 1, kContient = 2, kContientPas = 3, kMasque = 4, kLexique = 6 };

// One Explore request; the value is copied afresh for every page because the
// engine upper-cases (and for reverse order reverses) it in place.
struct Request {
    std::string value;  // CP1252
    int filter = 0;
    int flag = 0;
    int argument = 0;
    // Settings that count the letters as the dictionary spells them ("œ" may
    // be two letters): applied once the value is.
    std::function<void(SearchOptions&, Request&)> counted;
};

int runRequest(SearchOptions options, Request request) {
    Session session(options.session);
    if (!session.ok()) {
        std::fprintf(stderr, "zav : le dictionnaire n'a pas pu être chargé : %s\n", session.dicoFiles().c_str());
        return 1;
    }
    request.value = asDicoText(session, options.session, request.value);
    if (request.counted) request.counted(options, request);
    return runPaged(session, options, [&](char* continuation) {
        std::vector<char> value(request.value.begin(), request.value.end());
        value.push_back(0);
        return session.engine().Explore(value.data(), options.minLen, options.maxLen, request.filter, continuation,
                                        request.flag, request.argument);
    });
}

// Index of `text` among `names`, or a usage error listing them.
int choose(const std::string& text, std::initializer_list<const char*> names, const std::string& option) {
    int i = 0;
    std::string list;
    for (const char* name : names) {
        if (text == name) return i;
        list += (i++ > 0 ? ", " : "") + std::string(name);
    }
    throw UsageError(option + " : valeur inconnue « " + text + " » (" + list + ")");
}

void noMorePositional(const Args& args, std::size_t expected) {
    if (args.positional().size() > expected) throw UsageError("argument inattendu : " + args.positional()[expected]);
}

// Reads the common options, the rest through `fill`, then checks that nothing is left.
template <class Fill>
int search(Args& args, std::size_t positional, Lengths lengths, Fill&& fill) {
    SearchOptions options = readSearchOptions(args, lengths);
    Request request;
    fill(args, options, request);
    args.finish();
    noMorePositional(args, positional);
    return runRequest(options, request);
}

// The longest word that letters can make is as long as they are: no upper
// limit of its own.
constexpr Lengths kInclusLengths{2, 99};
constexpr Lengths kContientLengths{2, 15};
constexpr Lengths kLexiqueLengths{2, 15};
constexpr Lengths kFiltreLengths{2, 99};

// A mask with '*' or '+' leaves the length open, from 2 letters; any other
// mask fixes it, and the limits stay out of the way.
Lengths masqueLengths(const Args& args) {
    if (args.positional().empty()) return {2, 99};
    const std::string& mask = args.positional()[0];
    bool open = mask.find_first_of("*+") != std::string::npos;
    return open ? Lengths{2, 99} : Lengths{0, 99};
}

int runInclus(Args& args) {
    return search(args, 1, kInclusLengths, [](Args& a, SearchOptions&, Request& r) {
        r.value = toEngine(a.need(0, "jeu de lettres"), "jeu de lettres");
        r.filter = kInclus;
        if (auto order = a.option("--ordre")) r.flag = choose(*order, {"aucun", "meme", "inverse"}, "--ordre");
        if (a.flag("--anagramme"))
            r.counted = [](SearchOptions& o, Request& r) { o.minLen = o.maxLen = int(r.value.size()); };
    });
}

int runMasque(Args& args) {
    return search(args, 1, masqueLengths(args), [](Args& a, SearchOptions&, Request& r) {
        r.value = toEngine(a.need(0, "masque"), "masque");
        r.filter = kMasque;
        if (auto rule = a.option("--regle"))
            r.flag = choose(*rule, {"application", "injection", "bijection"}, "--regle");
    });
}

// A word holding N of the letters has at least N letters: the lengths make
// room for them unless given.
int runContient(Args& args) {
    return search(args, 1, kContientLengths, [](Args& a, SearchOptions&, Request& r) {
        r.value = toEngine(a.need(0, "lettres"), "lettres");
        r.filter = kContient;
        std::optional<std::string> wanted = a.option("--nombre");
        std::optional<int> number;
        if (wanted) number = parseInt(*wanted, "--nombre");
        r.flag = a.flag("--ordre") ? 1 : 0;
        r.counted = [number](SearchOptions& o, Request& r) {
            r.argument = number.value_or(int(r.value.size()));
            if (!o.minGiven) o.minLen = std::max(o.minLen, r.argument);
            if (!o.maxGiven) o.maxLen = std::max(o.maxLen, o.minLen);
        };
    });
}

int runContientPas(Args& args) {
    return search(args, 1, kContientLengths, [](Args& a, SearchOptions& o, Request& r) {
        r.value = toEngine(a.need(0, "lettres"), "lettres");
        r.filter = kContientPas;
        r.argument = a.intOption("--tolere", 0);
        if (!o.maxGiven) o.maxLen = std::max(o.maxLen, r.argument);
    });
}

int runLexique(Args& args) {
    return search(args, args.positional().size(), kLexiqueLengths, [](Args& a, SearchOptions&, Request& r) {
        a.need(0, "fragments");
        for (const std::string& piece : a.positional()) r.value += (r.value.empty() ? "" : " ") + piece;
        r.value = toEngine(r.value, "fragments");
        r.filter = kLexique;
    });
}

int filterNumber(const std::string& text) {
    for (int i = 0; i < 16; ++i)
        if (text == kFilterNames[i]) return i;
    int n = parseInt(text, "numéro de filtre");
    if (n < 0 || n > 15) throw UsageError("numéro de filtre hors de 0..15 : " + text);
    return n;
}

int runFiltre(Args& args) {
    return search(args, 2, kFiltreLengths, [](Args& a, SearchOptions&, Request& r) {
        r.filter = filterNumber(a.need(0, "numéro de filtre"));
        if (a.positional().size() > 1) r.value = toEngine(a.positional()[1], "valeur");
        r.argument = a.intOption("--argument", 0);
        r.flag = a.intOption("--drapeau", 0);
    });
}

#define SEARCH_OPTIONS_HELP                                                                      \
    "\nOptions communes (voir zav --help) : --min, --max, --tri, --apres, --capacite, --tout,\n" \
    "  --dico, --phonetique, --verbeux.\n"

}  // namespace

// Built on first use: the flag lists copy kSearchFlags, defined in another file.
std::span<const Command> searchCommands() {
    static const Command commands[] = {
        {"inclus", "mots constructibles avec un jeu de lettres ('?' : une lettre quelconque)",
         "Usage : zav inclus LETTRES [--ordre aucun|meme|inverse] [--anagramme] [options]\n\n"
         "Mots constructibles avec les lettres données, chacune utilisée une fois ; '?' remplace\n"
         "une lettre quelconque. --ordre meme : les lettres du mot se présentent dans le même ordre\n"
         "que dans le jeu ; inverse : dans l'ordre inverse. --anagramme : seulement les mots qui\n"
         "utilisent toutes les lettres (longueurs min et max égales au nombre de lettres).\n"
         "Longueur des mots : 2 lettres au moins par défaut (--min 1 pour tout voir).\n" SEARCH_OPTIONS_HELP,
         flagsWith({"--anagramme"}), runInclus},
        {"masque", "mots qui satisfont un masque (?, ?1 à ?26, *, +)",
         "Usage : zav masque MASQUE [--regle application|injection|bijection] [options]\n\n"
         "'?' remplace une lettre, '*' zéro ou plusieurs, '+' une ou plusieurs ; un numéro (1 à 26)\n"
         "après le signe nomme un joker. --regle injection : un même joker numéroté correspond\n"
         "chaque fois à la même lettre ; bijection : de plus, une même lettre correspond toujours\n"
         "au même joker.\n"
         "Longueur des mots : celle du masque ; avec '*' ou '+', 2 lettres au moins par défaut.\n" SEARCH_OPTIONS_HELP,
         kSearchFlags, runMasque},
        {"contient", "mots qui contiennent des lettres données",
         "Usage : zav contient LETTRES [--nombre N] [--ordre] [options]\n\n"
         "Mots qui contiennent au moins N des lettres données (toutes par défaut), chaque lettre\n"
         "du mot comptant une fois. --ordre : dans le même ordre que dans le jeu de lettres.\n"
         "Longueur des mots : de 2 (ou N) à 15 lettres par défaut.\n" SEARCH_OPTIONS_HELP,
         flagsWith({"--ordre"}), runContient},
        {"contientpas", "mots qui ne contiennent pas des lettres données",
         "Usage : zav contientpas LETTRES [--tolere N] [options]\n\n"
         "Mots dont au plus N lettres (0 par défaut) figurent parmi les lettres données ; chaque\n"
         "occurrence compte.\n"
         "Longueur des mots : de 2 à 15 lettres par défaut.\n" SEARCH_OPTIONS_HELP,
         kSearchFlags, runContientPas},
        {"lexique", "mots formés de fragments donnés",
         "Usage : zav lexique FRAGMENTS... [options]\n\n"
         "Mots qui sont une suite de fragments, chacun réutilisable à volonté. Les fragments sont\n"
         "séparés par des espaces, virgules, points-virgules, points ou tirets.\n"
         "Longueur des mots : de 2 à 15 lettres par défaut.\n" SEARCH_OPTIONS_HELP,
         kSearchFlags, runLexique},
        {"filtre", "un des seize filtres du moteur, par numéro ou par nom",
         "Usage : zav filtre N [VALEUR] [--argument N] [--drapeau N] [options]\n\n"
         "Filtres : 0 aucun, 1 inclus, 2 contient, 3 contientpas, 4 masque, 5 saufmasque,\n"
         "6 lexique, 7 valmin, 8 valmax, 9 lgmin, 10 lgmax, 11 mot, 12 saufmot, 13 joker,\n"
         "14 avant, 15 apres. --argument : l'entier du filtre (nombre de lettres, valeur,\n"
         "longueur, numéro de joker) ; --drapeau : l'ordre ou la règle des jokers.\n"
         "Longueur des mots : 2 lettres au moins par défaut.\n" SEARCH_OPTIONS_HELP,
         kSearchFlags, runFiltre},
    };
    return commands;
}

#undef SEARCH_OPTIONS_HELP

}  // namespace cli
