// The `anagramme` sub-command: multi-word anagrams through the facade's
// Anagramme, page by page. Ctrl-C asks the engine to stop, and the search ends
// with what it found; a progress bar shows on stderr when it is a terminal.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "commands.h"
#include "search_monitor.h"
#include "zav_host.h"

namespace cli {

namespace {

struct AnagramRequest {
    std::string letters;  // CP1252
    std::string masks;
    int minWords = 1;
    int maxWords = 0;  // 0: as many as there are letters
};

// The end message comes just before the facade is free again, so a request
// made right after it may still find it busy for a moment.
int startSearch(Session& session, const AnagramRequest& r, const SearchOptions& o, std::vector<char>& letters,
                std::vector<char>& masks, char* continuation) {
    int maxWords = r.maxWords > 0 ? r.maxWords : int(r.letters.size());
    for (int tries = 0;; ++tries) {
        letters.assign(r.letters.begin(), r.letters.end());
        letters.push_back(0);
        masks.assign(r.masks.begin(), r.masks.end());
        masks.push_back(0);
        int code = session.engine().Anagramme(masks.data(), letters.data(), continuation, maxWords, r.minWords,
                                              o.minLen, o.maxLen);
        if (code != -3 || tries >= 5000) return code;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A solution as shown: its words separated by single spaces.
std::string shown(const std::string& solution) {
    std::size_t end = solution.find_last_not_of(' ');
    return zavhost::cp1252ToUtf8(solution.substr(0, end == std::string::npos ? 0 : end + 1));
}

void hintContinuation(const std::string& last, bool interrupted, unsigned capacity) {
    std::fflush(stdout);
    if (interrupted)
        std::fprintf(stderr, "zav : recherche interrompue");
    else
        std::fprintf(stderr, "zav : liste limitée à %s", counted(capacity, "résultat", "résultats").c_str());
    if (!last.empty()) std::fprintf(stderr, " ; pour continuer : --apres \"%s\"", shown(last).c_str());
    std::fprintf(stderr, interrupted ? "\n" : " (ou --tout)\n");
}

// Output in blocks of about a megabyte: a million lines take a few writes and
// little memory. Plain capitals need no conversion.
class Printer {
public:
    Printer() { out.reserve(kBlock + 4096); }
    ~Printer() { flush(); }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    void line(std::string_view solution) {
        std::size_t end = solution.find_last_not_of(' ') + 1;  // 0 when only spaces
        std::string_view words = solution.substr(0, end);
        if (std::all_of(words.begin(), words.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            out.append(words);
        else
            out += shown(std::string(words));
        out += '\n';
        if (out.size() >= kBlock) flush();
    }
    void flush() {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    }

private:
    static constexpr std::size_t kBlock = 1 << 20;
    std::string out;
};

void printAll(const std::vector<std::string>& solutions) {
    Printer printer;
    for (const std::string& solution : solutions) printer.line(solution);
}

// Calls f(solution) for each solution of a page as the engine sends it, each
// followed by a carriage return.
template <class F>
void eachSolution(std::string_view text, F&& f) {
    for (std::size_t end = text.find('\r'); end != std::string_view::npos; end = text.find('\r')) {
        f(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
}

// Pages through the solutions: each page is one search continued from the
// last solution of the one before. With --tout pages come in dictionary order,
// so they print as they come unless another order needs the whole list.
int pages(Session& session, SearchMonitor& monitor, const AnagramRequest& r, const SearchOptions& o) {
    char continuation[128] = {};
    std::string after = asDicoText(session, o.session, toEngine(o.after, "--apres"));
    // A solution ends with a space; so does a continuation typed without it.
    if (!after.empty() && after.back() != ' ') after += ' ';
    std::strncpy(continuation, after.c_str(), 99);
    std::vector<char> letters, masks;
    bool gather = o.all && o.order > 1;
    std::vector<std::string> gathered;
    std::size_t found = 0;
    for (;;) {
        int code = startSearch(session, r, o, letters, masks, continuation);
        if (code < 0) return reportFailure(code);
        // Anagramme clears any earlier stop request: a Ctrl-C just before it
        // is asked again.
        if (monitor.interrupted()) session.engine().WantStop(true);
        monitor.searching(true);
        session.waitAnagramEnd();
        monitor.searching(false);
        // The page is printed from the engine's message itself.
        std::string last = after;
        session.fetchResultText(o.all ? 0 : o.order, [&](std::string_view page) {
            std::string_view greatest;
            Printer printer;
            eachSolution(page, [&](std::string_view solution) {
                greatest = std::max(greatest, solution);
                ++found;
                if (gather)
                    gathered.emplace_back(solution);
                else
                    printer.line(solution);
            });
            if (!greatest.empty()) last = greatest;
        });
        bool stopped = monitor.interrupted(), more = continuation[0] != 0;
        if (o.all && more && !stopped) {
            after = continuation;
            continue;
        }
        sortAll(gathered, o.order);
        printAll(gathered);
        if (stopped || more) hintContinuation(stopped ? last : continuation, stopped, o.session.capacity);
        if (stopped) return 130;
        return found == 0 ? reportNothingFound("aucune solution trouvée") : 0;
    }
}

// With --tout every page starts the search again from its continuation (the
// filtering of the whole dictionary, the threads), so pages are large unless
// --capacite says otherwise: a page holds about 40 bytes a solution in the
// engine and nothing more in the command, and comes every half million.
constexpr unsigned kPageForAll = 500000;
constexpr Lengths kAnagramLengths{2, 99};

int runAnagramme(Args& args) {
    std::optional<std::string> capacity = args.option("--capacite");
    SearchOptions options = readSearchOptions(args, kAnagramLengths);
    if (capacity) {
        options.session.capacity = unsigned(parseInt(*capacity, "--capacite"));
        if (int(options.session.capacity) < 1) throw UsageError("--capacite doit être au moins 1");
    } else if (options.all) {
        options.session.capacity = kPageForAll;
    }
    AnagramRequest request;
    request.minWords = args.intOption("--mots-min", 1);
    request.maxWords = args.intOption("--mots-max", 0);
    if (auto masks = args.option("--interdits")) request.masks = toEngine(*masks, "--interdits");
    args.finish();
    std::string letters;
    for (const std::string& piece : args.positional()) letters += piece;
    if (letters.empty()) throw UsageError("jeu de lettres manquant");
    request.letters = toEngine(letters, "jeu de lettres");
    if (request.minWords < 0 || request.maxWords < 0) throw UsageError("nombre de mots négatif");

    SearchMonitor monitor(isatty(STDERR_FILENO) != 0);
    Session session(options.session);
    if (!session.ok()) {
        std::fprintf(stderr, "zav : le dictionnaire n'a pas pu être chargé : %s\n", session.dicoFiles().c_str());
        return 1;
    }
    if (monitor.interrupted()) {
        std::fprintf(stderr, "zav : recherche interrompue\n");
        return 130;
    }
    request.letters = asDicoText(session, options.session, request.letters);
    request.masks = asDicoText(session, options.session, request.masks);
    monitor.attach(&session.engine());
    session.setProgress(monitor.progress());
    int code = pages(session, monitor, request, options);
    session.setProgress(nullptr);
    return code;
}

}  // namespace

std::span<const Command> anagramCommands() {
    static const Command commands[] = {
        {"anagramme", "anagrammes en plusieurs mots d'un jeu de lettres",
         "Usage : zav anagramme LETTRES [--mots-min N] [--mots-max N] [--min N] [--max N]\n"
         "                      [--interdits \"MASQUE1,MASQUE2\"] [options]\n\n"
         "Toutes les façons d'écrire le jeu de lettres en une suite de mots du dictionnaire,\n"
         "chaque lettre utilisée une fois ; '?' remplace une lettre quelconque et les espaces\n"
         "sont ignorés. Les mots d'une solution vont dans l'ordre du dictionnaire et un mot peut\n"
         "revenir plusieurs fois.\n\n"
         "  --mots-min N, --mots-max N  nombre de mots d'une solution (1 et sans limite par défaut)\n"
         "  --min N, --max N            longueur de chaque mot (2 lettres au moins par défaut)\n"
         "  --interdits LISTE           masques (?, *, +) séparés par des virgules ou des espaces :\n"
         "                              une solution qui contient un mot correspondant est écartée\n\n"
         "Ctrl-C arrête la recherche et affiche ce qui a été trouvé.\n\n"
         "Options communes (voir zav --help) : --tri, --apres, --capacite, --tout, --dico,\n"
         "  --phonetique, --verbeux.\n",
         kSearchFlags, runAnagramme},
    };
    return commands;
}

}  // namespace cli
