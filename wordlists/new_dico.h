// The new-dictionary tool: reads word lists, collects their invalid characters,
// and builds a dictionary text from them (character actions applied, sorted in
// the engine's byte order, duplicates and reference words left out).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "charset.h"
#include "invalid_chars.h"
#include "reference_dico.h"

namespace wordlists {

struct NewDicoOptions {
    bool upperCase = true;         // "Convertir les mots en majuscules"
    bool removeDuplicates = true;  // "Eliminer les doublons des fichiers d'entrée"
};

struct NewDicoResult {
    std::vector<std::string> words;   // CP1252, sorted, ready to write
    std::size_t droppedByChar = 0;    // held a character whose action drops the word
    std::size_t emptied = 0;          // nothing left once characters were removed
    std::size_t unrepresentable = 0;  // a character a dictionary line cannot hold
    std::size_t tooLong = 0;          // longer than a dictionary word may be
    std::size_t inReference = 0;
    std::size_t duplicates = 0;
};

class NewDico {
public:
    static constexpr std::size_t kMaxWordLen = 99;

    explicit NewDico(NewDicoOptions options = {}) : options_(options) {}

    // Reads a list and keeps its non-empty lines; false when it cannot be read.
    bool addFile(const std::filesystem::path& path);
    void addLines(const std::vector<Word>& lines);
    void clear();

    // Duplicate removal may still change between reading and building.
    void setRemoveDuplicates(bool on) { options_.removeDuplicates = on; }

    std::size_t fileCount() const { return files_; }
    std::size_t wordCount() const { return words_.size(); }
    InvalidChars& invalidChars() { return invalid_; }
    const InvalidChars& invalidChars() const { return invalid_; }

    // The dictionary text's words; the words read stay as they are, so the
    // actions may be changed and the dictionary built again.
    NewDicoResult build(const ReferenceDico* reference = nullptr) const;

private:
    // The word as a dictionary line, or nullopt (counted in `result`).
    std::optional<std::string> prepare(Word word, NewDicoResult& result) const;

    NewDicoOptions options_;
    std::vector<Word> words_;
    InvalidChars invalid_;
    std::size_t files_ = 0;
};

}  // namespace wordlists
