// Palindrome help: the words whose part matched by the mask's "*", read
// backwards and put into a pattern, begins (left to right) or ends (right to
// left) another dictionary word, so that the sentence can go on mirrored.
#include <algorithm>
#include <cstring>

#include "dico/dico.h"
#include "dico/result_set.h"

namespace {

constexpr std::size_t kPatternMax = 198;

// The pattern (cut at 198 characters) with every "*" replaced by `text`.
std::string fillStars(std::string_view pattern, std::string_view text) {
    std::string out;
    for (char c : pattern.substr(0, kPatternMax)) {
        if (c == '*')
            out += text;
        else
            out += c;
    }
    return out;
}

cell* firstAfter(const dico& d, const char* cont) {
    if (cont == nullptr || *cont == 0) return d.first();
    cell* c = d.get_index(cont);
    while (c != nullptr && std::strcmp(c->word(), cont) == 0) c = c->next;
    return c;
}

}  // namespace

void dico::palindrome(ResultSet& rs, const char* mask, const char* pattern, const char* cont, int mode) const {
    if (!isOK || mask == nullptr || pattern == nullptr) return;
    if (mode != 0) build_inverse();
    for (cell* c = firstAfter(*this, cont); c != nullptr; c = c->next) {
        rs.RazJoker1();
        rs.SetSlot2(0, {});
        if (!call_masque(rs, c->word(), mask, rs.jokers.data(), 0)) continue;
        std::string reversed = *rs.GetSlot2(0);
        std::reverse(reversed.begin(), reversed.end());
        std::string built = fillStars(pattern, reversed);
        if (!(mode == 0 ? isdebut(built) : isfin(built))) continue;
        // The capture is a palindrome in itself: the word can close the sentence.
        bool mirror = !reversed.empty() && reversed == *rs.GetSlot2(0);
        if (rs.AddWord(c, mirror ? 1 : 0) != 0) return;
    }
}
