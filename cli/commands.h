// The command's sub-commands, grouped by family; each family's file ends with
// its table. Common helpers for search commands live here too.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "args.h"
#include "session.h"

namespace cli {

struct Command {
    const char* name;
    const char* summary;             // one line of French for `zav --help`
    const char* help;                // the sub-command's own help text
    std::vector<std::string> flags;  // options that take no value
    // Runs with the parsed arguments; answers the exit code.
    std::function<int(Args&)> run;
};

std::span<const Command> dicoCommands();
std::span<const Command> searchCommands();
std::span<const Command> anagramCommands();
std::span<const Command> gameCommands();
std::span<const Command> expertCommands();
std::span<const Command> scriptCommands();

// Word lengths a sub-command starts with when --min and --max are not given:
// the desktop program's first-start values for the same search, so that a
// first search does not open on one-letter entries.
struct Lengths {
    int min;
    int max;
};

// Options shared by the search commands.
struct SearchOptions {
    SessionOptions session;
    int minLen = 1;
    int maxLen = 99;
    bool minGiven = false;  // typed by the player: a command's own length
    bool maxGiven = false;  // rules leave it as it is
    int order = 1;          // order code 0..8
    std::string after;      // continuation word (UTF-8)
    bool all = false;       // --tout
};

// Flags of SearchOptions, to list in Command::flags.
extern const std::vector<std::string> kSearchFlags;
// kSearchFlags and a command's own flags.
std::vector<std::string> flagsWith(std::initializer_list<const char*> extra);
// Reads --dico, --phonetique, --min, --max, --tri, --apres, --capacite, --tout, --verbeux.
// A limit not given starts at its default and yields to the other one, as the
// desktop program's length boxes bound each other. Searches that take no
// lengths pass nullopt, and --min or --max is then an unknown option.
SearchOptions readSearchOptions(Args& args, std::optional<Lengths> defaults);
// Order code from a French name or a code.
int parseOrder(const std::string& text);

// UTF-8 argument to the engine's code page; a usage error when impossible.
std::string toEngine(const std::string& utf8, const std::string& what);

// A search argument (CP1252) spelled as the loaded dictionary spells its
// words. A dictionary of plain capitals was folded when it was made (lower-case
// and accented letters to capitals, "œ" and "æ" to OE and AE), so the argument
// is folded the same way; a native-case or phonetic dictionary takes it as typed.
std::string asDicoText(Session& session, const SessionOptions& options, std::string_view cp1252);

// Runs a search that fills the result set and hands back a continuation word
// (100-byte buffer), prints its results, and with --tout continues from the
// continuation word until the search ends. Answers the exit code.
int runPaged(Session& session, const SearchOptions& options, const std::function<int(char* continuation)>& search);

// Prints the engine's message for a return code of the facade; answers 1.
int reportFailure(int code);

// A search that found nothing says so on stderr and answers 1, as grep does.
int reportNothingFound(const char* what = "aucun mot trouvé");

// "1 mot", "0 mot", "3 mots": French puts 0 and 1 in the singular.
std::string counted(std::size_t n, std::string_view singular, std::string_view plural);

// Tells on stderr that the list stopped at the capacity, and how to go on:
// `next` is the continuation word (CP1252), or empty when the search cannot
// resume after a word.
void warnLimited(unsigned capacity, const std::string& next);

// Sorts a list gathered over several pages in one of the engine's orders (1..8).
void sortAll(std::vector<std::string>& words, int order);

}  // namespace cli
