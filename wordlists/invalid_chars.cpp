// Collecting invalid characters and applying the chosen actions to words.
#include "invalid_chars.h"

#include <algorithm>

#include "upper_case.h"

namespace wordlists {

void InvalidChars::scan(std::u32string_view word) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        char32_t c = word[i];
        // Valid characters and repeats already seen earlier in the same word are skipped, so
        // `words` counts each word once per character.
        if (isValidChar(c) || word.substr(0, i).find(c) != std::u32string_view::npos) continue;
        // Only a new character gets the next index, so entries_ stays in first-appearance order
        // and positions_ maps each character to its slot in entries_.
        auto [at, added] = positions_.try_emplace(c, entries_.size());
        if (added) entries_.push_back({c});
        ++entries_[at->second].words;
    }
}

void InvalidChars::clear() {
    entries_.clear();
    // Both are cleared together because positions_ holds indexes into entries_.
    positions_.clear();
}

InvalidChar* InvalidChars::find(char32_t c) {
    auto at = positions_.find(c);
    // The pointer is invalidated when a later scan grows entries_.
    return at == positions_.end() ? nullptr : &entries_[at->second];
}

void InvalidChars::setAction(char32_t c, CharAction action, char32_t replacement) {
    // A character that is not in the table is ignored.
    if (InvalidChar* entry = find(c)) {
        entry->action = action;
        entry->replacement = replacement;
    }
}

void InvalidChars::setAllActions(CharAction action, char32_t replacement) {
    for (InvalidChar& entry : entries_) {
        entry.action = action;
        entry.replacement = replacement;
    }
}

const InvalidChar* InvalidChars::entryOf(char32_t c) const {
    // Valid and unscanned characters give null, which apply treats like keep.
    if (isValidChar(c)) return nullptr;
    auto at = positions_.find(c);
    return at == positions_.end() ? nullptr : &entries_[at->second];
}

bool InvalidChars::apply(Word& word) const {
    // The word is compacted in place: kept never passes the read position. For example, "AxB" with
    // x set to removeChar becomes "AB" with kept = 2.
    std::size_t kept = 0;
    for (char32_t c : word) {
        const InvalidChar* entry = entryOf(c);
        if (entry == nullptr || entry->action == CharAction::keep) {
            word[kept++] = c;
            continue;
        }
        if (entry->action == CharAction::dropWord) return false;
        if (entry->action == CharAction::removeChar) continue;
        // a replacement that is itself marked to drop its words drops this one
        const InvalidChar* target = entryOf(entry->replacement);
        // Only the replacement's dropWord action is checked; a replacement set to be removed or
        // replaced is still written as it is.
        if (target != nullptr && target->action == CharAction::dropWord) return false;
        word[kept++] = entry->replacement;
    }
    // Removals leave a tail to trim. On a false return the word is left partly rewritten, which is
    // why prepare passes a copy.
    word.resize(kept);
    return true;
}

}  // namespace wordlists
