// The `expert` sub-command: up to six filters named as the engine names them,
// each with its value, joined by a logic of their numbers (1 to 6 in the order
// given), "et", "ou" and parentheses; the facade's Expert, page by page.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "commands.h"

namespace cli {

namespace {

// The position of each name is the number the engine receives for that filter: filterNumber
// answers the index, so "aucun" is 0 and "apres" is 15, and reordering the list would change what
// each name selects.
constexpr const char* kFilterNames[16] = {
    "aucun",  "inclus", "contient", "contientpas", "masque",  "saufmasque", "lexique", "valmin",
    "valmax", "lgmin",  "lgmax",    "mot",         "saufmot", "joker",      "avant",   "apres",
};

// The desktop program's first start leaves both length boxes unchecked.
constexpr Lengths kExpertLengths{0, 99};
// Expert is always handed six value pointers and six filter numbers; the slots beyond the filters
// given stay empty with filter -1.
constexpr std::size_t kMaxSlots = 6;

constexpr char kInvalidLogic[] =
    "Logique de filtre invalide : utilisez les chiffres 1 à 6 pour représenter les filtres 1 à 6, des "
    "parenthèses ( ) et des opérateurs 'et' et 'ou'. Exemples :\n  1 ou 2\n  (1 ou 2) et 3\n  1 ou (2 et 3)";

// Slot i holds the filter numbered i + 1 in the logic, so "1 et 2" joins the first two NOM=VALEUR
// words in the order they were typed.
struct Slots {
    std::array<std::string, kMaxSlots> values;  // CP1252, as the dictionary spells
    std::array<int, kMaxSlots> filters{-1, -1, -1, -1, -1, -1};
};

// A linear search over the sixteen names; an unknown name is refused with a UsageError that lists
// every known name, separated by ", ".
int filterNumber(const std::string& name) {
    for (int i = 0; i < 16; ++i)
        if (name == kFilterNames[i]) return i;
    std::string list;
    for (const char* known : kFilterNames) list += (list.empty() ? "" : ", ") + std::string(known);
    throw UsageError("filtre inconnu « " + name + " » (" + list + ")");
}

// "NOM=VALEUR" words after the logic, in order.
std::vector<std::pair<int, std::string>> readFilters(const Args& args) {
    std::vector<std::pair<int, std::string>> filters;
    // Positional word 0 is the logic, so the filters start at word 1.
    for (std::size_t i = 1; i < args.positional().size(); ++i) {
        const std::string& word = args.positional()[i];
        // The split is at the first '=', so "masque=A=B" gives the name masque and the value A=B.
        std::size_t eq = word.find('=');
        if (eq == std::string::npos) throw UsageError("filtre attendu sous la forme NOM=VALEUR : " + word);
        filters.emplace_back(filterNumber(word.substr(0, eq)), word.substr(eq + 1));
    }
    if (filters.empty()) throw UsageError("au moins un filtre NOM=VALEUR est attendu");
    if (filters.size() > kMaxSlots) throw UsageError("six filtres au plus");
    return filters;
}

int runExpert(Args& args) {
    SearchOptions options = readSearchOptions(args, kExpertLengths);
    std::string logic = toEngine(args.need(0, "logique"), "logique");
    auto filters = readFilters(args);
    // Every argument is read and checked before the dictionary is loaded, so a usage error costs
    // no loading time.
    args.finish();
    Session session(options.session);
    if (!session.ok()) {
        std::fprintf(stderr, "zav : le dictionnaire n'a pas pu être chargé : %s\n", session.dicoFiles().c_str());
        return 1;
    }
    // The values are converted only once the session exists, because asDicoText needs it.
    Slots slots;
    for (std::size_t i = 0; i < filters.size(); ++i) {
        slots.filters[i] = filters[i].first;
        slots.values[i] = asDicoText(session, options.session, toEngine(filters[i].second, "valeur"));
    }
    return runPaged(session, options, [&](char* continuation) {
        // The engine upper-cases the values and the logic in place: fresh copies every page.
        Slots page = slots;
        // Pointers into this page's copies, so each page starts again from the unchanged values.
        std::array<char*, kMaxSlots> values;
        for (std::size_t i = 0; i < kMaxSlots; ++i) values[i] = page.values[i].data();
        std::string text = logic;
        int code = session.engine().Expert(options.minLen, options.maxLen, continuation, values.data(),
                                           page.filters.data(), text.data());
        // Only -1 means the logic was refused; any other code goes back to runPaged as it is.
        if (code == -1) throw UsageError(kInvalidLogic);
        return code;
    });
}

}  // namespace

// The array is static, so the returned span stays valid after the call.
std::span<const Command> expertCommands() {
    static const Command commands[] = {
        {"expert", "jusqu'à six filtres combinés par une logique (et, ou, parenthèses)",
         "Usage : zav expert LOGIQUE FILTRE=VALEUR... [options]\n\n"
         "Jusqu'à six filtres, numérotés de 1 à 6 dans l'ordre donné, combinés par la LOGIQUE :\n"
         "leurs numéros, « et », « ou » et des parenthèses, par exemple \"(1 ou 2) et 3\".\n"
         "Filtres : aucun, inclus, contient, contientpas, masque, saufmasque, lexique, valmin,\n"
         "valmax, lgmin, lgmax, mot, saufmot, joker, avant, apres. Pour contient, contientpas et\n"
         "joker, la valeur peut finir par « ,N » : contient=CHNS,3 (au moins 3 de ces lettres),\n"
         "contientpas=AEIOU,1 (au plus une), joker=AEIOU,1 (lettres du joker 1).\n"
         "Exemple : zav expert \"1 et 2\" inclus=CHIENS masque='C*'\n"
         "\nOptions communes (voir zav --help) : --min, --max, --tri, --apres, --capacite, --tout,\n"
         "  --dico, --phonetique, --verbeux.\n",
         kSearchFlags, runExpert},
    };
    return commands;
}

}  // namespace cli
