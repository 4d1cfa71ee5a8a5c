// Game sub-commands: word ladders (doublets, escalettre), Boggle, puzzles and
// palindrome help. Each reads its arguments, runs one facade operation and
// prints the results, one per line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "search_monitor.h"
#include "zav_host.h"

namespace cli {

namespace {

// 1u << 20 is 1048576 results.
constexpr unsigned kEveryResult = 1u << 20;  // capacity standing for "no limit"
// Sizes the path buffer (x coordinates in the first row, y in the second) and the least size of a
// continuation buffer.
constexpr int kPathRow = 100;                // a path record is two rows of 100 bytes
// Grid sides run from 2 to this value, as checkSide's message says.
constexpr int kMaxGridSide = 254;
constexpr Lengths kBoggleLengths{3, 99};
constexpr Lengths kPuzzleLengths{2, 99};

std::string utf8(const std::string& cp1252) { return zavhost::cp1252ToUtf8(cp1252); }

// Refuses the first positional word past the expected count, naming it in the message.
void noMorePositional(const Args& args, std::size_t expected) {
    if (args.positional().size() > expected) throw UsageError("argument inattendu : " + args.positional()[expected]);
}

// A zero-terminated copy that the engine may change in place.
std::vector<char> buffer(const std::string& text, std::size_t size = 0) {
    // The buffer holds at least text.size() + 1 bytes and is zero-filled past the text:
    // buffer("RAT", 100) gives 100 bytes, "RAT" and then 97 zeros, so the result stays terminated
    // even if the engine writes a longer word.
    std::vector<char> b(std::max(text.size() + 1, size), 0);
    std::copy(text.begin(), text.end(), b.begin());
    return b;
}

// Searches that cannot continue after a full result set list everything with --tout.
void widenForAll(SearchOptions& options) {
    // Only raises the capacity, and only with --tout; a larger --capacite is kept.
    if (options.all) options.session.capacity = std::max(options.session.capacity, kEveryResult);
}

bool sessionReady(const Session& session) {
    if (session.ok()) return true;
    std::fprintf(stderr, "zav : le dictionnaire n'a pas pu être chargé : %s\n", session.dicoFiles().c_str());
    return false;
}

void printWords(const std::vector<std::string>& words) {
    for (const std::string& w : words) std::printf("%s\n", utf8(w).c_str());
}

// Runs a search that resumes after its continuation word: one page, or with
// --tout every page gathered and sorted once. Answers the facade's code of a
// failure, or 0 with the words and the continuation word left (empty at the end).
int gather(Session& session, const SearchOptions& options, const std::function<int(char*)>& search,
           std::vector<std::string>& words, std::string& next) {
    // The continuation starts from --apres and has room for kPathRow bytes, because the engine
    // writes the next word into it after each page.
    std::vector<char> cont = buffer(asDicoText(session, options.session, toEngine(options.after, "--apres")), kPathRow);
    for (;;) {
        int code = search(cont.data());
        if (code < 0) return code;
        // With --tout each page is fetched unsorted (order 0) and everything is sorted once at the
        // end; without it the single page comes sorted by --tri.
        std::vector<std::string> page = session.fetchResults(options.all ? 0 : options.order);
        words.insert(words.end(), page.begin(), page.end());
        // The engine clears the continuation once nothing remains, so --tout stops on an empty
        // word and otherwise one page is enough.
        if (cont[0] == 0 || !options.all) break;
    }
    if (options.all) sortAll(words, options.order);
    // A word left here means results remain beyond the capacity; warnContinue reports it.
    next = cont.data();
    return 0;
}

void warnContinue(const SearchOptions& options, const std::string& next) {
    if (!next.empty()) warnLimited(options.session.capacity, next);
}

// ---- ladders ---------------------------------------------------------------------------

struct Ladder {
    // Selects CarollCible/CarollDistance when true, EchelleCible/EchelleDistance when false.
    bool doublets;              // change one letter per step; else add one letter
    std::string start, target;  // CP1252; no target: a distance search
    // readLadder sets 1 for doublets and 5 for escalettre unless --distance is given; --plus-loin
    // is passed to the engine as distance 0.
    int distance = 0;
};

Ladder readLadder(Args& args, bool doublets, SearchOptions& options) {
    // All options are read before args.finish(), which must come after the last option is taken.
    options = readSearchOptions(args, std::nullopt);
    std::optional<std::string> distance = args.option("--distance");
    bool farthest = args.flag("--plus-loin");
    args.finish();
    noMorePositional(args, 2);
    Ladder l{doublets, toEngine(args.need(0, "mot initial"), "mot initial"), "", doublets ? 1 : 5};
    if (args.positional().size() > 1) l.target = toEngine(args.positional()[1], "mot cible");
    // Counts how many of the three choices are present: a target together with --distance counts 2
    // and is refused.
    if (int(!l.target.empty()) + int(distance.has_value()) + int(farthest) > 1)
        throw UsageError("CIBLE, --distance et --plus-loin s'excluent");
    if (distance) l.distance = parseInt(*distance, "--distance");
    if (l.distance < 0) throw UsageError("--distance doit être positive");
    if (farthest) l.distance = 0;
    return l;
}

// Picks the message by case: without a target the start word is unknown; for doublets words of
// unequal length are reported as such and otherwise the start is unknown; for escalettre the start
// is unknown or lacks letters of the target. Always answers 1.
int ladderFailure(const Ladder& l) {
    if (l.target.empty())
        std::fprintf(stderr, "zav : mot inconnu du dictionnaire : %s\n", utf8(l.start).c_str());
    else if (l.doublets && l.start.size() != l.target.size())
        std::fprintf(stderr, "zav : %s et %s n'ont pas la même longueur\n", utf8(l.start).c_str(),
                     utf8(l.target).c_str());
    else if (l.doublets)
        std::fprintf(stderr, "zav : mot inconnu du dictionnaire : %s\n", utf8(l.start).c_str());
    else
        std::fprintf(stderr, "zav : %s est inconnu du dictionnaire, ou certaines de ses lettres manquent à %s\n",
                     utf8(l.start).c_str(), utf8(l.target).c_str());
    return 1;
}

// The engine delivers a ladder from the target back to the start; it is
// printed from the start.
int printPath(Session& session, const Ladder& l, int code) {
    // -1 is the ladder's own failure, explained by ladderFailure; other negative codes get the
    // generic report.
    if (code == -1) return ladderFailure(l);
    if (code < 0) return reportFailure(code);
    std::vector<std::string> path = session.fetchResults(0);
    // A successful call with no words means the two words are not linked.
    if (path.empty()) {
        std::fprintf(stderr, "zav : aucun chemin de %s à %s\n", utf8(l.start).c_str(), utf8(l.target).c_str());
        return 1;
    }
    // The engine lists the target first, so reversing prints start to target.
    std::reverse(path.begin(), path.end());
    printWords(path);
    return 0;
}

// Distance searches report a failure in the ladder's own words.
int distancePages(Session& session, const SearchOptions& options, const Ladder& l) {
    std::vector<std::string> words;
    std::string next;
    int code = gather(
        session, options,
        [&](char* cont) {
            // A fresh copy on every page, since the engine may change it in place.
            std::vector<char> word = buffer(l.start);
            ZAV_API& engine = session.engine();
            return l.doublets ? engine.CarollDistance(word.data(), l.distance, cont)
                              : engine.EchelleDistance(word.data(), l.distance, cont);
        },
        words, next);
    if (code == -1) return ladderFailure(l);
    if (code < 0) return reportFailure(code);
    printWords(words);
    warnContinue(options, next);
    return words.empty() ? reportNothingFound() : 0;
}

int runLadder(Args& args, bool doublets) {
    SearchOptions options;
    Ladder l = readLadder(args, doublets, options);
    Session session(options.session);
    if (!sessionReady(session)) return 1;
    // Both words are converted only after the session loads, because asDicoText needs it.
    l.start = asDicoText(session, options.session, l.start);
    l.target = asDicoText(session, options.session, l.target);
    // Without a target the distance search pages through its results; with one, a single path is
    // asked for.
    if (l.target.empty()) return distancePages(session, options, l);
    std::vector<char> start = buffer(l.start), target = buffer(l.target);
    ZAV_API& engine = session.engine();
    int code =
        doublets ? engine.CarollCible(start.data(), target.data()) : engine.EchelleCible(start.data(), target.data());
    return printPath(session, l, code);
}

int runDoublets(Args& args) { return runLadder(args, true); }
int runEscalettre(Args& args) { return runLadder(args, false); }

// ---- Boggle ----------------------------------------------------------------------------

struct Grid {
    // Rows are padded with spaces to the column count when they come '/'-separated.
    std::string letters;  // CP1252, row by row
    int columns = 0, rows = 0;
};

// Applies to both columns and rows, whether given or derived.
void checkSide(int side) {
    if (side < 2 || side > kMaxGridSide)
        throw UsageError("la grille doit avoir de 2 à 254 colonnes et de 2 à 254 lignes");
}

std::vector<std::string> splitRows(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // "AB/CD" gives "AB" and "CD"; a trailing '/' adds an empty last part; text without '/' stays
    // one part.
    for (std::size_t slash; (slash = text.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(text.substr(start, slash - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Rows may be separated by "/": each row is then padded to the longest one.
// Otherwise a missing size follows from the other one, or the grid is square.
// Letters (trailing spaces apart) that would fall outside the cells are not
// dropped: the grid is refused.
void checkFits(std::size_t letters, std::size_t cells, const std::string& what) {
    if (letters > cells)
        throw UsageError(what + " a " + counted(letters, "lettre", "lettres") + " pour " +
                         counted(cells, "case", "cases"));
}

std::size_t lettersIn(const std::string& text) {
    // Counts up to the last non-space: "AB  " holds 2 letters and an all-space text holds 0, so
    // trailing spaces never make a row overflow.
    std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? 0 : last + 1;
}

Grid readGrid(const std::string& text, std::optional<int> columns, std::optional<int> rows) {
    if (columns) checkSide(*columns);
    if (rows) checkSide(*rows);
    Grid g;
    std::vector<std::string> parts = splitRows(text);
    if (parts.size() > 1) {
        std::size_t widest = 0;
        for (const auto& p : parts) widest = std::max(widest, p.size());
        // The widest row is capped at kMaxGridSide so that a row too long for any grid is refused
        // by checkFits with its letter count rather than by checkSide.
        g.columns = columns.value_or(int(std::min<std::size_t>(widest, kMaxGridSide)));
        checkSide(g.columns);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            checkFits(lettersIn(parts[i]), std::size_t(g.columns), "la ligne " + std::to_string(i + 1));
            g.letters += parts[i];
            // Each row is padded with spaces to exactly columns letters, so row i ends at columns
            // * (i + 1): "ABC/DE" becomes "ABCDE " with 3 columns and 2 rows.
            g.letters.resize(std::size_t(g.columns) * (i + 1), ' ');
        }
        // --lignes may ask for more rows than the parts give; the final check then runs against
        // the larger cell count.
        g.rows = rows.value_or(int(parts.size()));
        checkSide(g.rows);
        checkFits(lettersIn(g.letters), std::size_t(g.columns) * std::size_t(g.rows), "la grille");
        return g;
    }
    g.letters = text;
    int n = int(text.size());
    // Rounded square root, so side * side equals n only for a square letter count: 9 letters give
    // a side of 3, while 10 letters need --colonnes or --lignes.
    int side = int(std::lround(std::sqrt(double(n))));
    if (!columns && !rows && side * side != n)
        throw UsageError("grille de " + counted(std::size_t(n), "lettre", "lettres") +
                         " : préciser --colonnes et --lignes");
    // A given row count sets the columns by ceiling division: 10 letters on --lignes 2 give (10 +
    // 1) / 2 = 5 columns.
    g.columns = columns.value_or(rows ? (n + *rows - 1) / *rows : side);
    checkSide(g.columns);
    // Likewise from the columns: 10 letters on --colonnes 4 give (10 + 3) / 4 = 3 rows, 12 cells.
    g.rows = rows.value_or((n + g.columns - 1) / g.columns);
    checkSide(g.rows);
    checkFits(lettersIn(g.letters), std::size_t(g.columns) * std::size_t(g.rows), "la grille");
    return g;
}

// Empty when the option is absent; otherwise parseInt checks the value under the option's name.
std::optional<int> intOption(Args& args, const std::string& name) {
    auto v = args.option(name);
    return v ? std::optional<int>(parseInt(*v, name)) : std::nullopt;
}

// The grid, and beside it the rank of each letter of the word in its path.
int printTrace(const Grid& g, const std::vector<char>& grid, const std::string& word, const char* path) {
    // The path's first row holds 1-based x coordinates and its second the matching y ones; n
    // counts the letters up to the first zero byte, at most kPathRow.
    int n = int(strnlen(path, kPathRow));
    if (n == 0) {
        std::fprintf(stderr, "zav : %s est absent de la grille\n", utf8(word).c_str());
        return 1;
    }
    std::vector<int> rank(std::size_t(g.columns * g.rows), 0);
    for (int i = 0; i < n; ++i) {
        int x = static_cast<unsigned char>(path[i]) - 1, y = static_cast<unsigned char>(path[kPathRow + i]) - 1;
        // For a 3-letter word path[0] is the third letter and gets rank 3, so rank 1 marks the
        // first letter.
        rank[std::size_t(x + y * g.columns)] = n - i;  // the path lists the last letter first
    }
    // Each line shows the row's letters, each after a space, then three spaces and the ranks
    // right-aligned in 3 characters, '.' for cells off the path.
    for (int y = 0; y < g.rows; ++y) {
        std::string line;
        for (int x = 0; x < g.columns; ++x) {
            line += ' ';
            line += utf8(std::string(1, grid[std::size_t(x + y * g.columns)]));
        }
        line += "   ";
        for (int x = 0; x < g.columns; ++x) {
            int r = rank[std::size_t(x + y * g.columns)];
            char cellText[8];
            // A rank is at most kPathRow, three digits, so 8 bytes hold the field and its
            // terminator.
            std::snprintf(cellText, sizeof cellText, "%3s", r > 0 ? std::to_string(r).c_str() : ".");
            line += cellText;
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

int boggleWord(Session& session, const Grid& g, const std::string& word) {
    // The grid buffer covers every cell plus a terminator, so letters short of the cell count
    // leave zeros.
    std::vector<char> grid = buffer(g.letters, std::size_t(g.columns * g.rows) + 1), text = buffer(word);
    // Those zeros become spaces, empty cells, while the final terminator is kept.
    std::replace(grid.begin(), grid.begin() + g.columns * g.rows, '\0', ' ');
    // Zero-filled, so a word not found leaves an empty path that printTrace reports as absent.
    char path[2 * kPathRow] = {};
    int code = session.engine().BoogleMot(g.columns, g.rows, 0, 0, grid.data(), text.data(), path);
    if (code < 0) return reportFailure(code);
    return printTrace(g, grid, text.data(), path);
}

// Words with their points, then the total: the first page's score counts
// every word of the grid, refused ones included.
int boggleWords(Session& session, const SearchOptions& options, const Grid& g) {
    std::optional<int> total;
    std::vector<std::string> words;
    std::string next;
    int code = gather(
        session, options,
        [&](char* cont) {
            std::vector<char> grid = buffer(g.letters);
            int score = 0;
            int r =
                session.engine().Boogle(&score, g.columns, g.rows, options.minLen, options.maxLen, grid.data(), cont);
            // Only the first page sets the total, because its score counts every word of the grid.
            if (!total) total = score;
            return r;
        },
        words, next);
    if (code < 0) return reportFailure(code);
    for (const std::string& w : words)
        std::printf("%s %d\n", utf8(w).c_str(), kBogglePoints[std::min<std::size_t>(w.size(), 15) - 1]);
    // A negative score prints as 0 points.
    std::printf("Total : %s\n", counted(std::size_t(std::max(total.value_or(0), 0)), "point", "points").c_str());
    warnContinue(options, next);
    return words.empty() ? reportNothingFound() : 0;
}

int runBoggle(Args& args) {
    SearchOptions options = readSearchOptions(args, kBoggleLengths);
    std::optional<int> columns = intOption(args, "--colonnes"), rows = intOption(args, "--lignes");
    std::optional<std::string> word = args.option("--mot");
    args.finish();
    noMorePositional(args, 1);
    // Grid and word are checked for the engine's characters before the dictionary loads.
    Grid g = readGrid(toEngine(args.need(0, "grille"), "grille"), columns, rows);
    std::optional<std::string> wordText;
    if (word) wordText = toEngine(*word, "--mot");
    Session session(options.session);
    if (!sessionReady(session)) return 1;
    std::string letters = asDicoText(session, options.session, g.letters);
    // One cell holds one letter: a ligature that the dictionary spells in two
    // letters has no cell to go to.
    if (letters.size() != g.letters.size())
        throw UsageError("une case de la grille ne tient qu'une lettre : écrire « œ » et « æ » en deux cases");
    g.letters = letters;
    if (wordText) return boggleWord(session, g, asDicoText(session, options.session, *wordText));
    return boggleWords(session, options, g);
}

// ---- puzzle and palindrome ---------------------------------------------------------------

int runPuzzle(Args& args) {
    // Puzzle runs once with no continuation, so --tout only widens the capacity (widenForAll).
    SearchOptions options = readSearchOptions(args, kPuzzleLengths);
    int minWords = args.intOption("--mots-min", 1), maxWords = args.intOption("--mots-max", 99);
    args.finish();
    args.need(0, "pièces");
    std::string pieces;
    // All positional words are joined by single spaces: `zav puzzle ab cd` passes "ab cd".
    for (const std::string& p : args.positional()) pieces += (pieces.empty() ? "" : " ") + p;
    std::string piecesText = toEngine(pieces, "pièces");
    widenForAll(options);
    // Pieces that cannot all be used may keep the search going a long time:
    // Ctrl-C ends it with the solutions found so far.
    SearchMonitor monitor(false);
    // The monitor exists before the dictionary loads, so Ctrl-C during loading is also caught; the
    // engine is attached once there is one.
    Session session(options.session);
    if (!sessionReady(session)) return 1;
    monitor.attach(&session.engine());
    std::vector<char> text = buffer(asDicoText(session, options.session, piecesText));
    // An interrupt before the search starts skips Puzzle and reports with the empty results.
    int code = monitor.interrupted() ? 0
                                     : session.engine().Puzzle(text.data(), options.minLen, options.maxLen, minWords,
                                                               maxWords);
    if (code < 0) return reportFailure(code);
    std::vector<std::string> solutions = session.fetchResults(options.order);
    for (std::string& s : solutions)
        if (!s.empty() && s.back() == ' ') s.pop_back();
    printWords(solutions);
    if (monitor.interrupted()) {
        std::fprintf(stderr, "zav : recherche interrompue\n");
        // 130 is the shell's code for a run ended by Ctrl-C (128 + SIGINT).
        return 130;
    }
    // Reaching the capacity may have cut solutions off; there is no continuation word to give.
    if (solutions.size() >= options.session.capacity) warnLimited(options.session.capacity, "");
    return solutions.empty() ? reportNothingFound("aucune solution trouvée") : 0;
}

// As the palindrome tab: the last word of the beginning and the first word of the end.
std::string lastWord(const std::string& text) {
    // Trailing spaces are ignored: "ESOPE RES*" gives "RES*", and a text of spaces only gives "".
    std::size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos) return "";
    std::size_t space = text.find_last_of(' ', end);
    std::size_t start = space == std::string::npos ? 0 : space + 1;
    return text.substr(start, end + 1 - start);
}

std::string firstWord(const std::string& text) {
    std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos) return "";
    // With no space after the word find answers npos, and the substr then runs to the end: "* SE
    // REPOSE" gives "*".
    return text.substr(start, text.find(' ', start) - start);
}

int runPalindrome(Args& args) {
    SearchOptions options = readSearchOptions(args, std::nullopt);
    // The engine receives 1 for --sens gauche, the default, and 0 for droite.
    int flag = 1;
    if (auto side = args.option("--sens")) {
        if (*side != "gauche" && *side != "droite")
            throw UsageError("--sens : valeur inconnue « " + *side + " » (gauche, droite)");
        flag = *side == "gauche" ? 1 : 0;
    }
    args.finish();
    noMorePositional(args, 2);
    std::string start = lastWord(toEngine(args.need(0, "début"), "début"));
    std::string end = firstWord(toEngine(args.need(1, "fin"), "fin"));
    Session session(options.session);
    if (!sessionReady(session)) return 1;
    start = asDicoText(session, options.session, start);
    end = asDicoText(session, options.session, end);
    // Fresh buffers on every page, since the engine may change them in place.
    return runPaged(session, options, [&](char* cont) {
        std::vector<char> a = buffer(start), b = buffer(end);
        return session.engine().Palindrome(a.data(), b.data(), cont, flag);
    });
}

// Common options of the searches that resume after a word, and of those
// that do not.
#define CONTINUED_OPTIONS_HELP                                                             \
    "\nOptions communes (voir zav --help) : --apres, --tri, --capacite, --tout, --dico,\n" \
    "  --phonetique, --verbeux.\n"
// Without --apres, for puzzle, whose single pass has no continuation.
#define SINGLE_PASS_OPTIONS_HELP                                                                \
    "\nOptions communes (voir zav --help) : --tri, --capacite, --tout, --dico, --phonetique,\n" \
    "  --verbeux.\n"

}  // namespace

// Built on first use: the flag lists copy kSearchFlags, defined in another file.
std::span<const Command> gameCommands() {
    // The array is built on first call, so flagsWith and kSearchFlags are only read then; the
    // ladders add --plus-loin to the common flags.
    static const Command commands[] = {
        {"doublets", "échelle de mots : changer une lettre à chaque pas",
         "Usage : zav doublets MOT [CIBLE] [--distance N | --plus-loin] [options]\n\n"
         "Avec CIBLE : un plus court chemin de MOT à CIBLE (même longueur), en ne changeant qu'une\n"
         "lettre à la fois ; il s'affiche du mot initial au mot cible.\n"
         "--distance N (1 par défaut) : les mots reliés à MOT par un plus court chemin de N pas.\n"
         "--plus-loin : les mots les plus éloignés de MOT.\n" CONTINUED_OPTIONS_HELP,
         flagsWith({"--plus-loin"}), runDoublets},
        {"escalettre", "échelle de mots : ajouter une lettre à chaque pas",
         "Usage : zav escalettre MOT [CIBLE] [--distance N | --plus-loin] [options]\n\n"
         "Chaque mot est une anagramme du précédent augmenté d'une lettre, sans le prolonger\n"
         "simplement (de RAT, on passe à TARE mais pas à RATE).\n"
         "Avec CIBLE : un plus court chemin de MOT à un mot formé des lettres de CIBLE ; il\n"
         "s'affiche du mot initial au mot cible.\n"
         "--distance N (5 par défaut) : les mots à N pas de MOT.\n"
         "--plus-loin : les mots les plus éloignés de MOT.\n" CONTINUED_OPTIONS_HELP,
         flagsWith({"--plus-loin"}), runEscalettre},
        {"boggle", "mots d'une grille de Boggle et leurs points",
         "Usage : zav boggle GRILLE [--colonnes C] [--lignes L] [--mot MOT] [options]\n\n"
         "GRILLE : les lettres ligne par ligne ('/' peut séparer les lignes ; une espace est une\n"
         "case vide, '?' une lettre quelconque). Sans --colonnes ni --lignes la grille est carrée.\n"
         "Affiche chaque mot avec ses points, puis le total. Longueur des mots : --min (3 par\n"
         "défaut) et --max.\n"
         "--mot MOT : la grille et le chemin de ce mot (1 = première lettre).\n" CONTINUED_OPTIONS_HELP,
         kSearchFlags, runBoggle},
        {"puzzle", "phrases qui utilisent toutes les pièces données",
         "Usage : zav puzzle PIECES... [--mots-min N] [--mots-max N] [options]\n\n"
         "Toutes les façons d'ordonner les pièces (séparées par des espaces, virgules,\n"
         "points-virgules, points ou tirets) et de les découper en mots du dictionnaire, les mots\n"
         "de chaque solution en ordre alphabétique.\n"
         "--mots-min, --mots-max : nombre de mots (1 et 99 par défaut).\n"
         "--min, --max : longueur des mots (2 lettres au moins par défaut).\n" SINGLE_PASS_OPTIONS_HELP,
         kSearchFlags, runPuzzle},
        {"palindrome", "aide à la construction de palindromes",
         "Usage : zav palindrome DEBUT FIN [--sens gauche|droite] [options]\n\n"
         "DEBUT : la phrase écrite de gauche à droite, dont le dernier mot est un masque (ex.\n"
         "\"ESOPE RES*\") ; FIN : la même lue depuis la fin, dont le premier mot est un masque\n"
         "(ex. \"* SE REPOSE\"). --sens gauche (par défaut) : les mots qui complètent le dernier\n"
         "mot du début et dont la partie remplacée par '*', renversée, termine un mot ;\n"
         "--sens droite : les mots qui, renversés à la place de '*' dans le premier mot de la fin,\n"
         "commencent un mot.\n" CONTINUED_OPTIONS_HELP,
         kSearchFlags, runPalindrome},
    };
    // The array is static, so the span stays valid for every later call.
    return commands;
}

#undef CONTINUED_OPTIONS_HELP
#undef SINGLE_PASS_OPTIONS_HELP

}  // namespace cli
