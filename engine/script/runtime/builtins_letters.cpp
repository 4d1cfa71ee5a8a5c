// Letter and mask built-ins: `Inclus`, `Contient`, `Masque`, `Optionjoker`,
// `Joker`, `Setjoker` (both forms), `Lexique`, `Difference`, `Distance`,
// `Valeur`, `Poids`, `Schulz` and `Comptelettres`. The mask state (joker
// bytes, alphabets, captures) is the running thread's own result set.
#include "script/runtime/builtins_letters.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "dico/dico.h"
#include "dico/mask.h"
#include "dico/result_set.h"
#include "script/front/handlers.h"
#include "script/runtime/builtins_support.h"
#include "script/runtime/zavvm.h"
#include "script/values/phtoken.h"
#include "script/values/stack.h"
#include "script/values/vecteur.h"

using namespace opsupport;

namespace builtins {

namespace {

// Letters on hand less letters used, per byte value.
using Balance = std::array<std::int32_t, 256>;

std::size_t byte(char c) { return static_cast<unsigned char>(c); }

bool isJokerSign(char c) { return c == '?' || c == '*' || c == '+'; }

}  // namespace

// Each letter of the word takes the same letter, or else one of the "?"
// left once every letter is placed; a "?" of the word takes a "?".
bool madeFrom(std::string_view word, std::string_view letters) {
    Balance onHand{};
    for (char c : letters) ++onHand[byte(c)];
    std::int32_t missing = 0;
    for (char c : word) {
        if (onHand[byte(c)] > 0)
            --onHand[byte(c)];
        else if (c == '?')
            return false;
        else
            ++missing;
    }
    return missing <= onHand[byte('?')];
}

bool containsAll(std::string_view word, std::string_view letters) {
    Balance onHand{};
    for (char c : word) ++onHand[byte(c)];
    for (char c : letters)
        if (--onHand[byte(c)] < 0) return false;
    return true;
}

// One row of the distance table at a time: row[j] is the distance between the
// first i characters of `a` and the first j of `b`.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t(0));
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t above = row[j];
            std::size_t substitution = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, substitution});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::int64_t wordValue(std::string_view word, std::span<std::int32_t, 26> values) {
    std::int64_t total = 0;
    for (char c : word)
        if (c >= 'A' && c <= 'Z')
            total += std::atomic_ref<std::int32_t>(values[std::size_t(c - 'A')]).load(std::memory_order_relaxed);
    return total;
}

std::int64_t schulzSum(std::string_view text) {
    std::int64_t total = 0;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z') total += c - 'A' + 1;
        if (c >= 'a' && c <= 'z') total += c - 'a' + 1;
        if (c >= '0' && c <= '9') total += c - '0';
    }
    return total;
}

std::int64_t lettersFound(std::string_view letters, std::string_view text) {
    std::bitset<256> present;
    for (char c : text) present.set(byte(c));
    return std::count_if(letters.begin(), letters.end(), [&](char c) { return present[byte(c)]; });
}

std::string jokerCapture(const ResultSet& rs, std::string_view reference) {
    if (reference.empty() || !isJokerSign(reference[0])) return "";
    std::string text(reference);
    int n = 0;
    if (*dico::set_slot(text.c_str() + 1, n) != 0) return "";  // more than a number follows
    switch (text[0]) {
        case '?': {
            char c = char(rs.jokers[std::size_t(n)]);
            return c != 0 ? std::string(1, c) : "";
        }
        case '*':
            return *rs.GetSlot2(n);
        default:
            return *rs.GetSlot3(n);
    }
}

}  // namespace builtins

using namespace builtins;

namespace {

std::string textAt(const stack* operands, int slot) { return std::string(textOf(operand(operands, slot))); }

// A joker number of `Setjoker`: 0..26, or -1 for any other value.
int jokerNumber(const token* value) {
    std::int64_t n = value->get_long();
    return n >= 0 && n < ResultSet::kSlots ? int(n) : -1;
}

// `Comptelettres` on one value: a number, or for a list a new list of the
// number of each element.
token* lettersFoundIn(PrivateHeap* heap, std::string_view letters, const token* value) {
    const vecteur* list = value->get_vecteur();
    if (list == nullptr) return new (heap) phtoken(heap, lettersFound(letters, textOf(value)), 0);
    std::unique_ptr<vecteur> counts(newList(heap));
    for (const token* element : list->elements())
        counts->add(new (heap) phtoken(heap, lettersFound(letters, textOf(element)), 0));
    return new (heap) phtoken(heap, counts.release());
}

}  // namespace

void zavh::inclus(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    bool made = madeFrom(textOf(operand(operands, 2)), textOf(operand(operands, 1)));
    yieldInteger(thread, operands, 2, made ? 1 : 0);
}

void zavh::contient(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    bool all = containsAll(textOf(operand(operands, 2)), textOf(operand(operands, 1)));
    yieldInteger(thread, operands, 2, all ? 1 : 0);
}

// Bindings made by the match are kept only when it succeeds, so that several
// masks tested on one word share their jokers.
void zavh::masque(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string word = textAt(operands, 2), mask = textAt(operands, 1);
    ResultSet& rs = thread.workSet();
    std::array<std::uint8_t, ResultSet::kSlots> jokers = rs.jokers;
    bool matched = matchMask(rs, word.c_str(), mask.c_str(), jokers.data(), thread.optionJoker, true);
    if (matched) rs.jokers = jokers;
    yieldInteger(thread, operands, 2, matched ? 1 : 0);
}

void zavh::optionjoker(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::int64_t rule = operand(operands, 1)->get_long();
    if (rule >= 0 && rule <= 2) thread.optionJoker = int(rule);
    yieldNothing(operands, 1);
}

// n references and their count on top; n captures in their places.
void zavh::joker(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    int n = operandCount(operands);
    const ResultSet& rs = thread.workSet();
    std::vector<std::string> captures;
    for (int slot = n + 1; slot >= 2; --slot) captures.push_back(jokerCapture(rs, textOf(operand(operands, slot))));
    operands->pop(n + 1);
    for (const std::string& capture : captures) yieldText(thread, operands, 0, capture);
}

void zavh::setjoker(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string letters = textAt(operands, 2);
    int n = jokerNumber(operand(operands, 1));
    auto& alphabets = thread.workSet().alphabets;
    if (n >= 0 && letters.size() < alphabets[0].size()) {
        auto& alphabet = alphabets[std::size_t(n)];
        std::copy(letters.begin(), letters.end(), alphabet.begin());
        alphabet[letters.size()] = 0;
    }
    yieldNothing(operands, 2);
}

// Joker n may stand for any character again.
void zavh::resetjoker(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    int n = jokerNumber(operand(operands, 1));
    if (n >= 0) {
        auto& alphabet = thread.workSet().alphabets[std::size_t(n)];
        for (std::size_t c = 1; c < alphabet.size(); ++c) alphabet[c - 1] = char(c);
        alphabet.back() = 0;
    }
    yieldNothing(operands, 1);
}

void zavh::lexique(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string word = textAt(operands, 2), fragments = textAt(operands, 1);
    ItemTable items;
    dico::SetItemLex(fragments.c_str(), items);
    yieldInteger(thread, operands, 2, dico::call_lexique(word.c_str(), items) ? 1 : 0);
}

void zavh::difference(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string a = textAt(operands, 2), b = textAt(operands, 1);
    yieldInteger(thread, operands, 2, dico::difference(a.c_str(), b.c_str()));
}

void zavh::distance(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string a = textAt(operands, 2), b = textAt(operands, 1);
    yieldInteger(thread, operands, 2, std::int64_t(editDistance(a, b)));
}

void zavh::valeur(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::int64_t value =
        wordValue(textOf(operand(operands, 1)), std::span<std::int32_t, 26>(thread.vm().letterValues(), 26));
    yieldInteger(thread, operands, 1, value);
}

// The values are shared by every thread of the run; each is written whole.
void zavh::poids(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::int32_t* values = thread.vm().letterValues();
    for (int letter = 0; letter < 26; ++letter) {
        auto value = std::int32_t(operand(operands, 26 - letter)->get_long());
        std::atomic_ref<std::int32_t>(values[letter]).store(value, std::memory_order_relaxed);
    }
    yieldNothing(operands, 26);
}

void zavh::schulz(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldInteger(thread, operands, 1, schulzSum(textOf(operand(operands, 1))));
}

// The letters, n values and their count on top; n results where the letters
// and the values stood.
void zavh::comptelettres(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    int n = operandCount(operands) - 1;
    std::string letters = textAt(operands, n + 2);
    std::vector<std::unique_ptr<token>> results;
    for (int slot = n + 1; slot >= 2; --slot)
        results.emplace_back(lettersFoundIn(thread.heap(), letters, operand(operands, slot)));
    operands->pop(n + 2);
    for (auto& result : results) operands->pushptr(result.release());
}
