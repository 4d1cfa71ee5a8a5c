// Command-line arguments of one sub-command: options ("--nom valeur" or
// "--nom=valeur"), flags and positional words, all UTF-8 as typed.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace cli {

// A user error in the command line; the text is shown as is (French).
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Args {
public:
    Args(std::span<char* const> argv, std::vector<std::string> flagNames);

    // Value of an option, removed from the list; nullopt when absent.
    std::optional<std::string> option(const std::string& name);
    // Every value of an option that may be repeated, in order, removed from the list.
    std::vector<std::string> options(const std::string& name);
    int intOption(const std::string& name, int fallback);
    bool flag(const std::string& name);
    const std::vector<std::string>& positional() const { return positional_; }
    // The n-th positional word, or a usage error naming `what`.
    const std::string& need(std::size_t n, const std::string& what) const;
    // Fails on options nobody asked for.
    void finish() const;

private:
    std::vector<std::string> positional_;
    std::vector<std::pair<std::string, std::string>> options_;
    std::vector<std::string> flags_;
    std::vector<std::string> asked_;
    // "--nom" followed by nothing or by another option: unknown unless a
    // command asks for its value, which it then lacks.
    std::vector<std::string> withoutValue_;
};

int parseInt(const std::string& text, const std::string& what);

}  // namespace cli
