// Counting letters by alphabet position and what remains of a letter set once
// the chosen words are taken out of it.
#include "letters_left.h"

#include <algorithm>

#include "text_codec.h"

namespace qor {

LetterCounts countLetters(QString text, const QString& alphabet, bool fold) {
    LetterCounts counts{};
    text.truncate(1000);
    if (fold) text = foldCapitals(text);
    const qsizetype letters = std::min<qsizetype>(alphabet.size(), counts.size() - 1);
    for (QChar c : text) {
        if (c == QLatin1Char('?')) {
            ++counts[0];
        } else if (qsizetype k = alphabet.indexOf(c); k >= 0 && k < letters) {
            ++counts[std::size_t(k) + 1];
        }
    }
    return counts;
}

// Walks the alphabet in order: a letter the chosen words use beyond the set
// takes jokers while any are left; what the jokers cannot cover stays
// negative and is a shortage.
LettersLeft lettersLeft(const QString& set, const QString& chosen, const QString& alphabet, bool fold) {
    LettersLeft r;
    r.set = countLetters(set, alphabet, fold);
    r.chosen = countLetters(chosen, alphabet, fold);
    int jokers = r.set[0];
    const qsizetype letters = std::min<qsizetype>(alphabet.size(), r.left.size() - 1);
    for (qsizetype k = 1; k <= letters; ++k) {
        std::size_t i = std::size_t(k);
        int c = r.set[i] - r.chosen[i];
        if (c >= 0) {
            r.left[i] = c;
            r.text += QString(c, alphabet[k - 1]);
        } else if (c + jokers >= 0) {
            jokers += c;
        } else {
            r.left[i] = c + jokers;
            jokers = 0;
            r.shortage = true;
        }
    }
    // A '?' typed among the chosen words takes nothing from the set.
    r.left[0] = jokers;
    r.text += QString(jokers, QLatin1Char('?'));
    return r;
}

}  // namespace qor
