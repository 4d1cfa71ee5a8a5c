// Conversions and text functions: `Chaine`, `Entier`, `Flottant`, `Hexa`,
// `Longueur`, `Minus`, `Majus`, `Debut`, `Fin`, `Partie`, `Debutinclus`,
// `Debutnoninclus`, `Transpose`, `Rang`, `Lettre`, `Separe`, `Assemble` and
// `Heure`. (`Format` lives with the selection list, in format.cpp.)
#include "script/runtime/builtins_text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

#include "script/front/handlers.h"
#include "script/runtime/builtins_support.h"
#include "script/values/phtoken.h"
#include "script/values/stack.h"
#include "script/values/vecteur.h"

using namespace opsupport;

namespace builtins {

namespace {

// The engine's folding tables (79 characters each, position by position), the
// same as the dictionary's automatic upper-casing.
constexpr std::string_view cminus = "aàáâäåãÀÁÂÂÄÅbcçÇdeéèêëÈÉÊËfghiîïìíÌÍÎÏjklmnñÑoòóôõöÒÓÔÕÖpqrstuùúûüÙÚÛÜvwxyýÿÝz";
constexpr std::string_view cmajus = "AAAAAAAAAAAAABCCCDEEEEEEEEEFGHIIIIIIIIIJKLMNNNOOOOOOOOOOOPQRSTUUUUUUUUUVWXYYYYZ";
// The two tables pair position by position, and `translation` stops at the shorter string, so a
// length mismatch would leave letters unmapped; the build fails instead.
static_assert(cminus.size() == 79 && cmajus.size() == 79);

// A byte-to-byte table: each character of `from` to the one at its position in
// `to`, the first occurrence counting; every other byte to itself.
std::array<char, 256> translation(std::string_view from, std::string_view to) {
    // The table starts as the identity, so bytes absent from `from` come out unchanged.
    std::array<char, 256> table{};
    // With `from` "aa" and `to` "xy", `set` makes 'a' map to 'x' and skips the second pair.
    std::array<bool, 256> set{};
    for (int c = 0; c < 256; ++c) table[std::size_t(c)] = char(c);
    // Surplus characters of the longer string are ignored.
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        // The cast keeps bytes above 127 at indices 128..255 rather than negative.
        auto c = static_cast<unsigned char>(from[i]);
        if (set[c]) continue;
        set[c] = true;
        table[c] = to[i];
    }
    return table;
}

std::string translate(std::string_view text, const std::array<char, 256>& table) {
    std::string out(text);
    for (char& c : out) c = table[static_cast<unsigned char>(c)];
    return out;
}

}  // namespace

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    // Only plain A..Z change, e.g. "ABc1" gives "abc1"; accented capitals are left as they are.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string upperPlain(std::string_view text) {
    // The table is built once, on the first call, and shared by every later call.
    static const std::array<char, 256> table = translation(cminus, cmajus);
    return translate(text, table);
}

std::string_view leftPart(std::string_view text, std::int64_t n) {
    // Since n is at least 1 here, the unsigned comparison is exact: "abcdef" with n 2 gives "ab",
    // with n 10 gives "abcdef".
    if (n < 1) return {};
    return text.substr(0, std::size_t(std::min<std::uint64_t>(std::uint64_t(n), text.size())));
}

std::string_view rightPart(std::string_view text, std::int64_t n) {
    if (n < 1) return {};
    // "abcdef" with n 2 keeps 2 and starts at offset 4, giving "ef".
    std::size_t kept = std::size_t(std::min<std::uint64_t>(std::uint64_t(n), text.size()));
    return text.substr(text.size() - kept);
}

Range partRange(std::size_t length, std::int64_t start, std::int64_t n) {
    // A start one past the end is refused too. Length 6, start 5, n 10: first 4, count min(10, 6 -
    // 4) = 2, the last two characters; start 7 gives the empty range {0, 0}.
    if (start < 1 || n < 0 || std::uint64_t(start) > length) return {};
    std::size_t first = std::size_t(start - 1);
    return {first, std::size_t(std::min<std::uint64_t>(std::uint64_t(n), length - first))};
}

std::size_t prefixIn(std::string_view text, std::string_view set) {
    // "aabx" with set "ab" gives 3; an empty set gives 0 unless the text is empty too.
    std::size_t end = text.find_first_not_of(set);
    return end == std::string_view::npos ? text.size() : end;
}

std::size_t prefixNotIn(std::string_view text, std::string_view set) {
    // "abc;d" with set ";" gives 3; an empty set finds nothing, so the whole length counts.
    std::size_t end = text.find_first_of(set);
    return end == std::string_view::npos ? text.size() : end;
}

std::string transposed(std::string_view text, std::string_view from, std::string_view to) {
    // Unlike `upperPlain`, the table is built afresh on each call.
    return translate(text, translation(from, to));
}

int letterRank(std::string_view text) {
    // Only the first character counts; accented letters and digits give 0, "b" gives 2.
    if (text.empty()) return 0;
    char c = text[0];
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    return 0;
}

// n 3 gives "C"; 0 and 27 give "".
std::string rankLetter(std::int64_t n) { return n >= 1 && n <= 26 ? std::string(1, char('A' + n - 1)) : ""; }

std::vector<std::string_view> splitPieces(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    while (at < text.size()) {
        // With no separators the whole text is one piece.
        std::size_t end = separators.empty() ? text.size() : text.find_first_of(separators, at);
        if (end == std::string_view::npos) end = text.size();
        // A piece is kept only when it has characters, so "a,,b," split on "," gives "a" and "b".
        // The pieces are views into `text`, which must outlive them.
        if (end > at) pieces.push_back(text.substr(at, end - at));
        // Steps past the separator; when `end` is the text's size, `at` passes it and the loop
        // ends.
        at = end + 1;
    }
    return pieces;
}

std::string clockText(const std::tm& time) {
    char text[16];
    // 16 bytes hold "hh:mm:ss" and its terminator; a field wider than two digits is cut by
    // snprintf.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

}  // namespace builtins

using namespace builtins;

namespace {

using ListPtr = std::unique_ptr<vecteur>;

// A copy, not a view: results built from it stay valid after the result replaces the operand's
// slot.
std::string textAt(const stack* operands, int slot) { return std::string(textOf(operand(operands, slot))); }

// The operand at `slot` must be a text, else `message` names its text.
std::string textOnly(const stack* operands, int slot, const char* message) {
    const token* value = operand(operands, slot);
    // A number or a list is refused here rather than read as its printed text.
    if (value->kind() != Kind::text) fin(message, textCopy(value).c_str());
    return std::string(textOf(value));
}

// `Partie` on a list: copies of the elements in the range.
void yieldListPart(ZAVThread& thread, stack* operands, const vecteur* list, Range range) {
    // The list is held by a unique_ptr until handed over, so a failure while copying frees it; the
    // elements are copies, the source list is untouched.
    ListPtr part(newList(thread.heap()));
    for (std::size_t i = range.first; i < range.first + range.count; ++i)
        part->add(copyOf(thread.heap(), list->at(std::uint32_t(i))));
    yieldList(thread, operands, 3, part.release());
}

}  // namespace

void zavh::chaine(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldText(thread, operands, 1, textAt(operands, 1));
}

void zavh::entier(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldInteger(thread, operands, 1, operand(operands, 1)->get_long());
}

void zavh::flottant(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldReal(thread, operands, 1, operand(operands, 1)->get_double());
}

void zavh::hexa(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::int64_t value = operand(operands, 1)->get_long();
    resultToken(thread, operands, 1)->set_long(value, tkcode::hex);
}

void zavh::longueur(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    // The length is in bytes, one per character for CP1252 texts.
    yieldInteger(thread, operands, 1, std::int64_t(textOf(operand(operands, 1)).size()));
}

void zavh::minus(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string text = textOnly(operands, 1, "Minus invalide: argument %s non-chaîne");
    yieldText(thread, operands, 1, lowerAscii(text));
}

void zavh::majus(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string text = textOnly(operands, 1, "Majus invalide: argument %s non-chaîne");
    yieldText(thread, operands, 1, upperPlain(text));
}

void zavh::gauche(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    // Operands: the text in slot 2, the count in slot 1; `text` is copied because the result views
    // it while slot 2 is replaced.
    std::string text = textAt(operands, 2);
    yieldText(thread, operands, 2, leftPart(text, operand(operands, 1)->get_long()));
}

void zavh::droite(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string text = textAt(operands, 2);
    yieldText(thread, operands, 2, rightPart(text, operand(operands, 1)->get_long()));
}

void zavh::partie(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* value = operand(operands, 3);
    std::int64_t start = operand(operands, 2)->get_long();
    std::int64_t n = operand(operands, 1)->get_long();
    // On a list the range counts elements, on any other value characters of its text.
    if (const vecteur* list = value->get_vecteur()) {
        yieldListPart(thread, operands, list, partRange(list->size(), start, n));
        return;
    }
    std::string text(textOf(value));
    Range range = partRange(text.size(), start, n);
    // The empty range {0, 0} gives an empty text.
    yieldText(thread, operands, 3, std::string_view(text).substr(range.first, range.count));
}

void zavh::debutinclus(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    // Operands: the text in slot 2, the set of characters in slot 1.
    std::size_t n = prefixIn(textOf(operand(operands, 2)), textOf(operand(operands, 1)));
    yieldInteger(thread, operands, 2, std::int64_t(n));
}

void zavh::debutnoninclus(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::size_t n = prefixNotIn(textOf(operand(operands, 2)), textOf(operand(operands, 1)));
    yieldInteger(thread, operands, 2, std::int64_t(n));
}

void zavh::transpose(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::string text = textAt(operands, 3), from = textAt(operands, 2), to = textAt(operands, 1);
    // Unequal lengths would otherwise have their extra characters silently dropped.
    if (from.size() != to.size())
        fin("Transpose invalide: chaînes %s et %s de longueurs différentes", from.c_str(), to.c_str());
    yieldText(thread, operands, 3, transposed(text, from, to));
}

void zavh::rang(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldInteger(thread, operands, 1, letterRank(textOf(operand(operands, 1))));
}

void zavh::lettre(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldText(thread, operands, 1, rankLetter(operand(operands, 1)->get_long()));
}

void zavh::separe(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    // `text` is held here so the views from `splitPieces` stay valid while each piece becomes a
    // text record.
    std::string text = textAt(operands, 2), separators = textAt(operands, 1);
    ListPtr list(newList(thread.heap()));
    for (std::string_view piece : splitPieces(text, separators))
        list->add(new (thread.heap()) phtoken(thread.heap(), piece));
    yieldList(thread, operands, 2, list.release());
}

void zavh::assemble(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* value = operand(operands, 2);
    const vecteur* list = value->get_vecteur();
    if (list == nullptr) fin("%s n'est pas une liste, fonction Assemble invalide", textCopy(value).c_str());
    std::string separator = textAt(operands, 1), joined;
    for (std::uint32_t i = 0; i < list->size(); ++i) {
        // The separator goes only between elements: "a", "b", "c" with "-" give "a-b-c", and an
        // empty list gives "".
        if (i > 0) joined += separator;
        joined += textOf(list->at(i));
    }
    yieldText(thread, operands, 2, joined);
}

void zavh::heure(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own `local`, so concurrent script threads do not share a
    // result buffer.
    localtime_r(&now, &local);
    // With no operand to replace, the time is yielded at slot 0.
    yieldText(thread, operands, 0, clockText(local));
}
