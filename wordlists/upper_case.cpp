// The conversion table of the tools: the engine's cminus / cmajus pair, plus
// the two ligatures, which the table alone would leave as invalid characters.
#include "upper_case.h"

#include <algorithm>
#include <array>

namespace wordlists {

namespace {

// Same 79 characters, position for position, as the engine's folding table.
constexpr std::u32string_view kSource =
    U"aàáâäåãÀÁÂÂÄÅbcçÇdeéèêëÈÉÊËfghiîïìíÌÍÎÏjklmnñÑoòóôõöÒÓÔÕÖpqrstuùúûüÙÚÛÜvwxyýÿÝz";
constexpr std::u32string_view kTarget =
    U"AAAAAAAAAAAAABCCCDEEEEEEEEEFGHIIIIIIIIIJKLMNNNOOOOOOOOOOOPQRSTUUUUUUUUUVWXYYYYZ";
static_assert(kSource.size() == 79 && kTarget.size() == 79);

struct Ligature {
    char32_t c;
    std::u32string_view spelled;
};
constexpr Ligature kLigatures[] = {{U'œ', U"OE"}, {U'Œ', U"OE"}, {U'æ', U"AE"}, {U'Æ', U"AE"}};

// Target of every Latin-1 character; 0 where the conversion leaves it alone.
std::array<char32_t, 256> makeFolding() {
    std::array<char32_t, 256> folding{};
    for (std::size_t i = 0; i < kSource.size(); ++i) folding[kSource[i]] = kTarget[i];
    return folding;
}

const Ligature* findLigature(char32_t c) {
    for (const Ligature& l : kLigatures)
        if (l.c == c) return &l;
    return nullptr;
}

void spellLigatures(Word& word) {
    Word out;
    out.reserve(word.size() + 2);
    for (char32_t c : word) {
        if (const Ligature* l = findLigature(c))
            out += l->spelled;
        else
            out += c;
    }
    word = std::move(out);
}

}  // namespace

void toUpperCase(Word& word) {
    static const std::array<char32_t, 256> folding = makeFolding();
    bool ligature = false;
    for (char32_t& c : word) {
        if (c < 256 && folding[c] != 0)
            c = folding[c];
        else if (findLigature(c) != nullptr)
            ligature = true;
    }
    if (ligature) spellLigatures(word);
}

bool isValidChar(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
    return c >= 0x80 && kSource.find(c) != std::u32string_view::npos;
}

}  // namespace wordlists
