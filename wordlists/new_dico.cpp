// Reading the input lists and building the dictionary text of the
// new-dictionary tool.
#include "new_dico.h"

#include <algorithm>

#include "upper_case.h"
#include "word_list.h"

namespace wordlists {

namespace {

// The engine's readers end a line at CR or LF and skip the other bytes below
// 27, so a word holding one of them would not load as written.
bool fitsDictionaryLine(std::string_view word) {
    return std::none_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 27; });
}

}  // namespace

bool NewDico::addFile(const std::filesystem::path& path) {
    auto list = readList(path);
    if (!list) return false;
    ++files_;
    addLines(list->lines);
    return true;
}

void NewDico::addLines(const std::vector<Word>& lines) {
    words_.reserve(words_.size() + lines.size());
    for (Word word : lines) {
        if (word.empty()) continue;
        if (options_.upperCase) toUpperCase(word);
        invalid_.scan(word);
        words_.push_back(std::move(word));
    }
}

void NewDico::clear() {
    words_.clear();
    invalid_.clear();
    files_ = 0;
}

std::optional<std::string> NewDico::prepare(Word word, NewDicoResult& result) const {
    if (!invalid_.apply(word)) {
        ++result.droppedByChar;
        return std::nullopt;
    }
    auto line = toCp1252(word);
    if (word.empty()) {
        ++result.emptied;
    } else if (!line || !fitsDictionaryLine(*line)) {
        ++result.unrepresentable;
    } else if (line->size() > kMaxWordLen) {
        ++result.tooLong;
    } else {
        return line;
    }
    return std::nullopt;
}

NewDicoResult NewDico::build(const ReferenceDico* reference) const {
    NewDicoResult result;
    std::vector<std::string> lines;
    lines.reserve(words_.size());
    for (const Word& word : words_)
        if (auto line = prepare(word, result)) lines.push_back(std::move(*line));
    // std::string orders its bytes as unsigned, as the engine does
    std::sort(lines.begin(), lines.end());
    result.words.reserve(lines.size());
    // Reference words go first: an equal word after one of them is in the
    // reference too, so the last word kept is the previous word of the list.
    for (std::string& line : lines) {
        if (reference != nullptr && reference->contains(line)) {
            ++result.inReference;
        } else if (options_.removeDuplicates && !result.words.empty() && line == result.words.back()) {
            ++result.duplicates;
        } else {
            result.words.push_back(std::move(line));
        }
    }
    return result;
}

}  // namespace wordlists
