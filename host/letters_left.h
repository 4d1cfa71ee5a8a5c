// Letters still to place on the Anagramme tab: the letters of the set less
// those of the chosen words, counted by alphabet position, with the set's
// jokers covering what the chosen words need beyond the set.
#pragma once

#include <QString>
#include <array>

namespace qor {

// Counts by alphabet position: 0 is the joker '?', k the k-th letter of the
// loaded dictionary's alphabet.
using LetterCounts = std::array<int, 256>;

// Counts the first 1000 characters of `text`, folded to the engine's capitals
// when `fold` is set; characters outside the alphabet are not counted.
LetterCounts countLetters(QString text, const QString& alphabet, bool fold);

struct LettersLeft {
    LetterCounts set{};     // the letter set (mAna)
    LetterCounts chosen{};  // the chosen words (mMotsChoisis)
    LetterCounts left{};    // what remains; negative where even the jokers fall short
    QString text;           // the remaining letters in alphabet order, then one '?' per joker left
    bool shortage = false;  // the chosen words need letters the set cannot give
};

LettersLeft lettersLeft(const QString& set, const QString& chosen, const QString& alphabet, bool fold);

}  // namespace qor
