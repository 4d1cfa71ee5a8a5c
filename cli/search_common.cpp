// Options and paging shared by the search sub-commands.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "commands.h"
#include "upper_case.h"
#include "zav_host.h"

namespace cli {

// These options take no value, so Args must not treat the word after them as their argument.
const std::vector<std::string> kSearchFlags = {"--tout", "--phonetique", "--verbeux"};

// The extra flags are appended after the shared ones, and duplicates are kept.
std::vector<std::string> flagsWith(std::initializer_list<const char*> extra) {
    std::vector<std::string> flags = kSearchFlags;
    flags.insert(flags.end(), extra.begin(), extra.end());
    return flags;
}

namespace {

struct OrderName {
    const char* name;
    int code;
};

constexpr OrderName kOrders[] = {
    {"aucun", 0}, {"alpha", 1},        {"alpha-inverse", 2}, {"taille", 3},         {"taille-inverse", 4},
    {"rime", 5},  {"rime-inverse", 6}, {"valeur", 7},        {"valeur-inverse", 8},
};

}  // namespace

// A French name is matched first ("taille" gives 3). Anything else is read by parseInt and must
// lie in 0..8, so "5" gives 5 and "9" is a usage error.
int parseOrder(const std::string& text) {
    for (const auto& o : kOrders)
        if (text == o.name) return o.code;
    int code = parseInt(text, "--tri");
    if (code < 0 || code > 8) throw UsageError("ordre de tri inconnu : " + text);
    return code;
}

// utf8ToCp1252 answers nothing when a character has no CP1252 form; `what` names the option in the
// message.
std::string toEngine(const std::string& utf8, const std::string& what) {
    auto text = zavhost::utf8ToCp1252(utf8);
    if (!text) throw UsageError(what + " : caractère non représentable : " + utf8);
    return *text;
}

namespace {

// A limit that was not given yields to the one that was. With defaults {2, 15}, "--min 20" alone
// gives 20..20 and "--max 1" alone gives 1..1. When both are given they are kept as typed, even if
// min > max.
void readLengths(Args& args, Lengths defaults, SearchOptions& o) {
    std::optional<std::string> minText = args.option("--min"), maxText = args.option("--max");
    o.minGiven = minText.has_value();
    o.maxGiven = maxText.has_value();
    o.minLen = o.minGiven ? parseInt(*minText, "--min") : defaults.min;
    o.maxLen = o.maxGiven ? parseInt(*maxText, "--max") : defaults.max;
    if (!o.maxGiven) o.maxLen = std::max(o.maxLen, o.minLen);
    if (!o.minGiven) o.minLen = std::min(o.minLen, o.maxLen);
}

}  // namespace

// Phonetic dictionaries and those where isDicoNatif is nonzero take the bytes unchanged. Otherwise
// the text goes through wordlists' Word so that it is folded to capitals, as the dictionary's
// words were.
std::string asDicoText(Session& session, const SessionOptions& options, std::string_view cp1252) {
    if (options.phonetic || session.engine().isDicoNatif() != 0) return std::string(cp1252);
    wordlists::Word word = wordlists::fromCp1252(cp1252);
    wordlists::toUpperCase(word);
    return wordlists::toCp1252(word, '?');
}

// Lengths are read only when defaults are given; otherwise --min and --max remain unread options.
SearchOptions readSearchOptions(Args& args, std::optional<Lengths> defaults) {
    SearchOptions o;
    if (auto d = args.option("--dico")) o.session.dico = *d;
    o.session.phonetic = args.flag("--phonetique");
    o.session.verbose = args.flag("--verbeux");
    o.session.capacity = unsigned(args.intOption("--capacite", 2000));
    // The unsigned value is cast back to int, so "--capacite -5" is rejected as -5 rather than
    // passing as a huge unsigned number; 0 is rejected too.
    if (int(o.session.capacity) < 1) throw UsageError("--capacite doit être au moins 1");
    if (defaults) readLengths(args, *defaults, o);
    if (auto t = args.option("--tri")) o.order = parseOrder(*t);
    if (auto a = args.option("--apres")) o.after = *a;
    o.all = args.flag("--tout");
    return o;
}

// Only -1, -2 and -3 have their own message, and any other code is printed as a number. The answer
// is always 1.
int reportFailure(int code) {
    switch (code) {
        case -1:
            std::fprintf(stderr, "zav : la recherche a échoué\n");
            break;
        case -2:
            std::fprintf(stderr, "zav : aucun dictionnaire chargé\n");
            break;
        case -3:
            std::fprintf(stderr, "zav : le moteur est occupé\n");
            break;
        default:
            std::fprintf(stderr, "zav : erreur %d\n", code);
    }
    return 1;
}

int reportNothingFound(const char* what) {
    // stdout is flushed first so that results already printed come before this line when both
    // streams share a terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "zav : %s\n", what);
    return 1;
}

std::string counted(std::size_t n, std::string_view singular, std::string_view plural) {
    // Only n > 1 takes the plural: 0 gives "0 mot" and 3 gives "3 mots".
    return std::to_string(n) + " " + std::string(n > 1 ? plural : singular);
}

void warnLimited(unsigned capacity, const std::string& next) {
    std::fflush(stdout);
    std::string limit = "liste limitée à " + counted(capacity, "résultat", "résultats");
    if (next.empty())
        std::fprintf(stderr, "zav : %s ; augmenter --capacite (ou --tout)\n", limit.c_str());
    else
        std::fprintf(stderr, "zav : %s ; pour continuer : --apres \"%s\" (ou --tout)\n", limit.c_str(),
                     zavhost::cp1252ToUtf8(next).c_str());
}

namespace {

// Only the bytes 'A'..'Z' score, through kLetterValues[c - 'A']; every other byte, accented or
// lower-case letters included, adds 0.
int wordValue(const std::string& word) {
    int v = 0;
    for (char c : word)
        if (c >= 'A' && c <= 'Z') v += kLetterValues[c - 'A'];
    return v;
}

// The rhyme orders compare words from their last byte, so "maison" sorts by "nosiam".
std::string reversed(const std::string& word) { return {word.rbegin(), word.rend()}; }

}  // namespace

// The engine's eight orders on a whole list (std::string compares bytes as
// unsigned, like the engine); used when --tout gathers several pages.
void sortAll(std::vector<std::string>& words, int order) {
    // stable_sort keeps gathered order among equal keys. A descending sort swaps the arguments
    // instead of negating the test, which keeps a strict weak ordering. The key is recomputed on
    // every comparison.
    auto by = [&](auto key, bool descending) {
        std::stable_sort(words.begin(), words.end(), [&](const std::string& a, const std::string& b) {
            return descending ? key(b) < key(a) : key(a) < key(b);
        });
    };
    // Words of equal length, or of equal value below, are then ordered by their bytes.
    auto size = [](const std::string& w) { return std::make_pair(w.size(), w); };
    auto value = [](const std::string& w) { return std::make_pair(wordValue(w), w); };
    switch (order) {
        case 1:
            by([](const std::string& w) { return w; }, false);
            break;
        case 2:
            by([](const std::string& w) { return w; }, true);
            break;
        case 3:
            by(size, false);
            break;
        case 4:
            by(size, true);
            break;
        case 5:
            by(reversed, false);
            break;
        case 6:
            by(reversed, true);
            break;
        case 7:
            by(value, false);
            break;
        case 8:
            by(value, true);
            break;
        // Order 0, and any code outside 1..8, leaves the list in gathered order.
        default:
            break;
    }
}

namespace {

// Words the engine flagged for emphasis are shown in bold on a terminal.
void print(const Session& session, const std::vector<std::string>& words) {
    // Being static, this is tested once per process, on the first call.
    static const bool terminal = isatty(STDOUT_FILENO) != 0;
    for (const std::string& word : words) {
        bool bold = terminal && session.isFlagged(word);
        std::printf(bold ? "\033[1m%s\033[0m\n" : "%s\n", zavhost::cp1252ToUtf8(word).c_str());
    }
}

}  // namespace

// The zero-filled 128-byte buffer with at most 99 copied bytes stays terminated. The search writes
// the next continuation word into it, and an empty buffer means the search has ended.
int runPaged(Session& session, const SearchOptions& options, const std::function<int(char*)>& search) {
    char continuation[128] = {};
    // The --apres word is converted and folded like the dictionary's words so that the engine can
    // compare it with them.
    std::string after = asDicoText(session, options.session, toEngine(options.after, "--apres"));
    std::strncpy(continuation, after.c_str(), 99);
    std::vector<std::string> all;  // --tout: every page, sorted once at the end
    for (;;) {
        int code = search(continuation);
        if (code < 0) return reportFailure(code);
        // With --tout each page is fetched in order 0, because the pages are sorted together once
        // at the end.
        auto page = session.fetchResults(options.all ? 0 : options.order);
        if (options.all)
            all.insert(all.end(), page.begin(), page.end());
        else
            print(session, page);
        // Only --tout loops, and only while a continuation word remains.
        if (continuation[0] != 0 && options.all) continue;
        if (options.all) {
            sortAll(all, options.order);
            print(session, all);
        } else if (continuation[0] != 0) {
            // Without --tout, one page is printed; a leftover continuation word means the capacity
            // cut the list short.
            warnLimited(options.session.capacity, continuation);
        }
        // "Nothing found" needs both the last page and the gathered list to be empty; without
        // --tout the gathered list is always empty.
        return page.empty() && all.empty() ? reportNothingFound() : 0;
    }
}

}  // namespace cli
