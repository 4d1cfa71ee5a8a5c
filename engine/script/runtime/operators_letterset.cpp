// Letter-set operators of the word game: "$-" takes letters away, "$&" keeps
// the letters two draws share, "$+" joins two draws, each letter counted as
// often as it occurs (multisets of bytes). "++" shifts letters in the alphabet.
#include <array>
#include <cstdint>
#include <string>

#include "script/front/handlers.h"
#include "script/runtime/operators_support.h"
#include "script/values/stack.h"

using namespace opsupport;

namespace {

// How many times each byte occurs in a text.
using Counts = std::array<std::uint32_t, 256>;

Counts countBytes(std::string_view text) {
    Counts counts{};
    for (char c : text) ++counts[static_cast<unsigned char>(c)];
    return counts;
}

// The left text's letters, each paired with an unused equal letter of the right
// text or not: `keepPaired` keeps the paired ones ("$&"), otherwise the unpaired
// ones stay ("$-"). `unpaired` receives what the right text has left.
std::string pairLetters(std::string_view left, std::string_view right, bool keepPaired, Counts* unpaired) {
    Counts available = countBytes(right);
    std::string kept;
    for (char c : left) {
        std::uint32_t& n = available[static_cast<unsigned char>(c)];
        bool paired = n > 0;
        if (paired) --n;
        if (paired == keepPaired) kept += c;
    }
    if (unpaired != nullptr) *unpaired = available;
    return kept;
}

// The right text's letters left over after pairing, in the right text's order:
// its first occurrences are the paired ones.
std::string leftOver(std::string_view right, Counts unpaired) {
    Counts total = countBytes(right);
    std::string out;
    for (char c : right) {
        auto b = static_cast<unsigned char>(c);
        if (total[b]-- <= unpaired[b]) out += c;
    }
    return out;
}

// Runs `combine(left, right)` when both operands are texts and writes its text
// into the left operand; any other pair leaves the left operand as it is.
template <class Combine>
void letterSet(ZAVThread& thread, stack* operands, Combine&& combine) {
    const token* right = operand(operands, 1);
    const token* left = operand(operands, 2);
    if (left->kind() == Kind::text && right->kind() == Kind::text) {
        std::string result = combine(textOf(left), textOf(right));
        writable(thread, operands, 2)->set_string(result);
    }
    operands->pop();
}

char shiftLetter(char c, int n) {
    if (c >= 'A' && c <= 'Z') return char('A' + (c - 'A' + n) % 26);
    if (c >= 'a' && c <= 'z') return char('a' + (c - 'a' + n) % 26);
    return c;
}

}  // namespace

void zavh::retire(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    letterSet(thread, operands,
              [](std::string_view left, std::string_view right) { return pairLetters(left, right, false, nullptr); });
}

void zavh::intersect(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    letterSet(thread, operands,
              [](std::string_view left, std::string_view right) { return pairLetters(left, right, true, nullptr); });
}

void zavh::ajoute(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    letterSet(thread, operands, [](std::string_view left, std::string_view right) {
        Counts unpaired{};
        pairLetters(left, right, true, &unpaired);
        return std::string(left) + leftOver(right, unpaired);
    });
}

void zavh::decale(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* right = operand(operands, 1);
    const token* left = operand(operands, 2);
    if (left->kind() != Kind::text) fin("Opérateur ++ invalide: argument %s non-chaîne", textCopy(left).c_str());
    int n = int(right->get_long() % 26);
    if (n < 0) n += 26;
    std::string text(textOf(left));
    for (char& c : text) c = shiftLetter(c, n);
    writable(thread, operands, 2)->set_string(text);
    operands->pop();
}
