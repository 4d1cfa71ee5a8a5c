// Parsing of sub-command arguments.
#include "args.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace cli {

namespace {

// A word is an option only when "--" is followed by at least one more character. A bare "--", "-x"
// and ordinary words are positional.
bool isOption(std::string_view a) { return a.size() >= 3 && a.starts_with("--"); }

}  // namespace

// "--a=b" always becomes an option, whatever the flag names. A listed flag name never takes the
// next word. Any other "--a" takes the next word as its value unless that word is itself an
// option; otherwise it goes to withoutValue_. Example: `--min 3 --qor X` with flag `--qor` gives
// option (--min, 3), flag --qor and positional X.
Args::Args(std::span<char* const> argv, std::vector<std::string> flagNames) {
    for (std::size_t i = 0; i < argv.size(); ++i) {
        std::string a = argv[i];
        if (!isOption(a)) {
            positional_.push_back(a);
            continue;
        }
        std::size_t eq = a.find('=');
        if (eq != std::string::npos) {
            options_.emplace_back(a.substr(0, eq), a.substr(eq + 1));
        } else if (std::find(flagNames.begin(), flagNames.end(), a) != flagNames.end()) {
            flags_.push_back(a);
        } else if (i + 1 < argv.size() && !isOption(argv[i + 1])) {
            options_.emplace_back(a, argv[++i]);
        } else {
            withoutValue_.push_back(a);
        }
    }
}

// A valueless occurrence is an error even when a valued one exists. Every entry with this name is
// erased and the last one's value is kept, so `--min 2 --min 5` gives "5".
std::optional<std::string> Args::option(const std::string& name) {
    asked_.push_back(name);
    if (std::find(withoutValue_.begin(), withoutValue_.end(), name) != withoutValue_.end())
        throw UsageError("option " + name + " sans valeur");
    std::optional<std::string> value;
    for (auto it = options_.begin(); it != options_.end();) {
        if (it->first == name) {
            value = it->second;
            it = options_.erase(it);
        } else {
            ++it;
        }
    }
    return value;
}

std::vector<std::string> Args::options(const std::string& name) {
    // Values are collected before option() erases them. option() then removes them and raises the
    // error if a valueless occurrence exists.
    std::vector<std::string> values;
    for (const auto& [key, value] : options_)
        if (key == name) values.push_back(value);
    option(name);
    return values;
}

int Args::intOption(const std::string& name, int fallback) {
    auto v = option(name);
    return v ? parseInt(*v, name) : fallback;
}

bool Args::flag(const std::string& name) {
    // Only one occurrence is removed, so a repeated flag stays in flags_ and finish() rejects it.
    asked_.push_back(name);
    auto it = std::find(flags_.begin(), flags_.end(), name);
    if (it == flags_.end()) return false;
    flags_.erase(it);
    return true;
}

const std::string& Args::need(std::size_t n, const std::string& what) const {
    if (n >= positional_.size()) throw UsageError(what + " manquant");
    return positional_[n];
}

// Call this after every query. Only entries that the queries removed escape the error. Leftover
// options are reported first, then flags, then valueless options.
void Args::finish() const {
    if (!options_.empty()) throw UsageError("option inconnue : " + options_.front().first);
    if (!flags_.empty()) throw UsageError("option inconnue : " + flags_.front());
    if (!withoutValue_.empty()) throw UsageError("option inconnue : " + withoutValue_.front());
}

int parseInt(const std::string& text, const std::string& what) {
    int value = 0;
    // from_chars must use up the whole text and fit in an int. "12x", "", " 3", "+3" and
    // out-of-range numbers all raise the usage error.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw UsageError("valeur entière attendue pour " + what + " : " + text);
    return value;
}

}  // namespace cli
