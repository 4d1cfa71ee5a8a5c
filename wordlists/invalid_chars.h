// The invalid-character table of the new-dictionary tool: every character
// found outside the valid set, in order of first appearance, with the action
// chosen for it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "charset.h"

namespace wordlists {

// Numbered as the tool's four choices.
enum class CharAction {
    removeChar = 0,  // "supprimer ce caractère des mots qui le contiennent"
    dropWord = 1,    // "supprimer les mots qui  contiennent ce caractère"
    replace = 2,     // "changer ce caractère en :"
    keep = 3,        // "conserver le caractère tel quel"
};

struct InvalidChar {
    char32_t c;
    CharAction action = CharAction::removeChar;
    char32_t replacement = 0;  // for CharAction::replace
    std::size_t words = 0;     // words holding the character when scanned
};

class InvalidChars {
public:
    // Adds the word's invalid characters that the table does not hold yet.
    void scan(std::u32string_view word);
    void clear();

    std::span<const InvalidChar> entries() const { return entries_; }
    // Null when the character is not in the table.
    InvalidChar* find(char32_t c);
    void setAction(char32_t c, CharAction action, char32_t replacement = 0);
    void setAllActions(CharAction action, char32_t replacement = 0);

    // Replaces and removes characters as their actions say; false when the
    // word holds a character whose action drops the word.
    bool apply(Word& word) const;

private:
    // Entry of an invalid character of the table; null otherwise.
    const InvalidChar* entryOf(char32_t c) const;

    std::vector<InvalidChar> entries_;
    std::unordered_map<char32_t, std::size_t> positions_;
};

}  // namespace wordlists
