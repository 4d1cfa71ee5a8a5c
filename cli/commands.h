// The command's sub-commands, grouped by family; each family's file ends with
// its table. Common helpers for search commands live here too.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "args.h"
#include "session.h"

namespace cli {

struct Command {
    const char* name;
    const char* summary;  // one line of French for `zav --help`
    const char* help;     // the sub-command's own help text
    std::vector<std::string> flags;  // options that take no value
    // Runs with the parsed arguments; answers the exit code.
    std::function<int(Args&)> run;
};

std::span<const Command> dicoCommands();
std::span<const Command> searchCommands();
std::span<const Command> anagramCommands();
std::span<const Command> gameCommands();

// Options shared by the search commands.
struct SearchOptions {
    SessionOptions session;
    int minLen = 1;
    int maxLen = 99;
    int order = 1;        // order code 0..8
    std::string after;    // continuation word (UTF-8)
    bool all = false;     // --tout
};

// Flags of SearchOptions, to list in Command::flags.
extern const std::vector<std::string> kSearchFlags;
// kSearchFlags and a command's own flags.
std::vector<std::string> flagsWith(std::initializer_list<const char*> extra);
// Reads --dico, --phonetique, --min, --max, --tri, --apres, --capacite, --tout, --verbeux.
SearchOptions readSearchOptions(Args& args);
// Order code from a French name or a code.
int parseOrder(const std::string& text);

// UTF-8 argument to the engine's code page; a usage error when impossible.
std::string toEngine(const std::string& utf8, const std::string& what);

// Runs a search that fills the result set and hands back a continuation word
// (100-byte buffer), prints its results, and with --tout continues from the
// continuation word until the search ends. Answers the exit code.
int runPaged(Session& session, const SearchOptions& options,
             const std::function<int(char* continuation)>& search);

// Prints the engine's message for a return code of the facade; answers 1.
int reportFailure(int code);

// Sorts a list gathered over several pages in one of the engine's orders (1..8).
void sortAll(std::vector<std::string>& words, int order);

}  // namespace cli
