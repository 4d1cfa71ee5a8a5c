// List operators: building "{}", reading "::" and "?", regrouping "µ",
// flattening, series "%", counts, texts to lists and back "$", the first item
// "^" and the sorting prefixes "%<" "%>" "$<" "$>". Positions count from 1.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "script/front/handlers.h"
#include "script/runtime/operators_support.h"
#include "script/values/phtoken.h"
#include "script/values/stack.h"
#include "script/values/vecteur.h"

using namespace opsupport;

namespace {

using ListPtr = std::unique_ptr<vecteur>;

// The unique_ptr frees the list if a later step throws before release hands it to a slot.
ListPtr makeList(ZAVThread& thread) { return ListPtr(newList(thread.heap())); }

// Puts `value` (owned) in slot `count` and pops the operands above it.
void yieldOwned(stack* operands, int count, token* value) {
    operands->setptr(count, value);
    if (count > 1) operands->pop(count - 1);
}

// The item at a position counted from 1, or null outside 1..size.
const token* itemAt(const vecteur* list, std::int64_t position) {
    // Positions run from 1: in a list of 3, position 3 reads at(2), while 0, negatives and 4 give
    // null.
    return position >= 1 && position <= std::int64_t(list->size()) ? list->at(std::uint32_t(position - 1)) : nullptr;
}

void addText(vecteur* list, PrivateHeap* heap, std::string_view text) { list->add(new (heap) phtoken(heap, text)); }
void addInteger(vecteur* list, PrivateHeap* heap, std::int64_t n) {
    list->add(new (heap) phtoken(heap, n, std::uint8_t(0)));
}

// string :: list and list :: list: the items at each listed position, in order.
void yieldPicked(ZAVThread& thread, stack* operands, const token* container, const vecteur* positions) {
    // A text picks one byte per position, skipping positions outside it and empty entries (read as
    // 0): "abc" :: {3; 1; 9} gives "ca".
    if (container->kind() == Kind::text) {
        std::string_view text = textOf(container);
        std::string picked;
        for (const token* p : positions->elements()) {
            std::int64_t at = p != nullptr ? p->get_long() : 0;
            if (at >= 1 && at <= std::int64_t(text.size())) picked += text[std::size_t(at - 1)];
        }
        yieldText(thread, operands, 2, picked);
        return;
    }
    // A list picks copies of its items the same way, leaving out positions with no item.
    ListPtr out = makeList(thread);
    for (const token* p : positions->elements())
        if (const token* item = itemAt(container->get_vecteur(), p != nullptr ? p->get_long() : 0))
            out->add(copyOf(thread.heap(), item));
    yieldList(thread, operands, 2, out.release());
}

// The first position, from 1, of an element equal to `value`, or 0 when there is none; empty
// places never match.
std::int64_t positionIn(const vecteur* list, const token* value) {
    for (std::uint32_t i = 0; i < list->size(); ++i)
        if (list->at(i) != nullptr && list->at(i)->egal(value)) return std::int64_t(i) + 1;
    return 0;
}

// Every position, from 1, where `pattern` starts in `text`, overlaps included.
void addOccurrences(vecteur* out, PrivateHeap* heap, std::string_view text, std::string_view pattern) {
    // An empty pattern adds nothing. Each search resumes one byte after the last start, so "aaa" ?
    // "aa" gives {1; 2}.
    if (pattern.empty()) return;
    for (std::size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, at + 1))
        addInteger(out, heap, std::int64_t(at) + 1);
}

// Nested lists are joined depth first and empty places skipped: {"a"; {"b"; "c"}} gives "abc".
void appendTexts(std::string& out, const vecteur* list) {
    for (const token* item : list->elements()) {
        if (item == nullptr) continue;
        if (const vecteur* nested = item->get_vecteur())
            appendTexts(out, nested);
        else
            out += textOf(item);
    }
}

// Sorts the list in slot 1 in place, stably, by `key(item)` and `before(a, b)`.
template <class Key, class Before>
void sortList(token* holder, Key&& key, Before&& before) {
    vecteur* list = holder->get_vecteur();
    using K = decltype(key(static_cast<const token*>(nullptr)));
    std::vector<std::pair<K, token*>> items;
    items.reserve(list->size());
    for (token* item : list->elements()) items.emplace_back(key(item), item);
    // The sort is stable, so items with equal keys keep their order in both directions.
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto& a, const auto& b) { return before(a.first, b.first); });
    // The items leave the list without being destroyed and come back in order;
    // the list keeps its capacity, so adding them cannot fail.
    while (list->size() > 0) list->cut();
    for (auto& item : items) list->add(item.second);
}

std::int64_t integerKey(const token* t) { return t != nullptr ? t->get_long() : 0; }
std::string textKey(const token* t) { return std::string(textOf(t)); }

// "%<" "%>": lists by integer value; "$<" "$>": lists by text, texts by bytes.
void sortOperand(ZAVThread& thread, stack* operands, bool byText, bool descending) {
    const token* value = operand(operands, 1);
    // Descending swaps the arguments rather than negating the test, which keeps equal items in
    // their first order.
    auto order = [descending](const auto& a, const auto& b) { return descending ? b < a : a < b; };
    if (isList(value)) {
        // A list of fewer than two items is left as it is, without making the slot writable.
        if (value->get_vecteur()->size() < 2) return;
        if (byText)
            sortList(writable(thread, operands, 1), textKey, order);
        else
            sortList(writable(thread, operands, 1), integerKey, order);
    } else if (byText && value->kind() == Kind::text && textOf(value).size() >= 2) {
        std::string text(textOf(value));
        std::stable_sort(text.begin(), text.end(), [&](char a, char b) {
            return order(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
        });
        writable(thread, operands, 1)->set_string(text);
    }
}

}  // namespace

// {a; b; ...}: the operand count on top, the operands below it in order.
void zavh::lstoper(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    int count = operandCount(operands);
    ListPtr list = makeList(thread);
    // For {a; b; c} the count 3 is in slot 1 and a, b, c in slots 4, 3, 2; copying from slot count
    // + 1 down keeps source order, and yielding into slot 4 pops the other three. With no operands
    // the list replaces the count in slot 1.
    for (int slot = count + 1; slot >= 2; --slot) list->add(copyOf(thread.heap(), operand(operands, slot)));
    yieldList(thread, operands, count + 1, list.release());
}

void zavh::index(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* at = operand(operands, 1);
    const token* container = operand(operands, 2);
    bool byInteger = at->kind() == Kind::integer;
    // A text with an integer gives its suffix from that position: "abcd" :: 2 gives "bcd", and a
    // position outside the text gives "". A list with an integer position outside it is refused.
    if (container->kind() == Kind::text && byInteger) {
        std::string_view text = textOf(container);
        std::int64_t i = at->get_long();
        std::string suffix(i >= 1 && i <= std::int64_t(text.size()) ? text.substr(std::size_t(i - 1)) : "");
        yieldText(thread, operands, 2, suffix);
    } else if (isList(container) && byInteger) {
        const token* item = itemAt(container->get_vecteur(), at->get_long());
        if (item == nullptr) fin("index :: %lld invalide", static_cast<long long>(at->get_long()));
        // Copied before the slot changes: the item may belong to the list in that slot.
        yieldOwned(operands, 2, copyOf(thread.heap(), item));
    } else if ((container->kind() == Kind::text || isList(container)) && isList(at)) {
        yieldPicked(thread, operands, container, at->get_vecteur());
    } else {
        fin("arguments d'index :: invalides");
    }
}

void zavh::lstindex(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* b = operand(operands, 1);
    const token* a = operand(operands, 2);
    ListPtr out = makeList(thread);
    // A list on the right gives each element's first position in the left list (0 when absent); a
    // list on the left with a value gives every position of that value, {5; 7; 5} ? 5 giving {1;
    // 3}; a text on the left gives where the right operand's text occurs.
    if (isList(b)) {
        if (!isList(a)) fin("arguments de l'opérateur ? invalides");
        for (const token* wanted : b->get_vecteur()->elements())
            addInteger(out.get(), thread.heap(), positionIn(a->get_vecteur(), wanted));
    } else if (isList(a)) {
        const vecteur* list = a->get_vecteur();
        for (std::uint32_t i = 0; i < list->size(); ++i)
            if (list->at(i) != nullptr && list->at(i)->egal(b)) addInteger(out.get(), thread.heap(), i + 1);
    } else {
        if (a->kind() != Kind::text) fin("arguments de l'opérateur ? invalides");
        addOccurrences(out.get(), thread.heap(), textOf(a), textOf(b));
    }
    yieldList(thread, operands, 2, out.release());
}

void zavh::lstredim(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* n = operand(operands, 1);
    const token* value = operand(operands, 2);
    if (!isList(value)) fin("Opérateur µ interdit, %s n'est pas une liste", textCopy(value).c_str());
    std::int64_t size = n->get_long();
    if (size < 1) fin("redimensionnement de taille %lld interdit", static_cast<long long>(size));
    token* holder = writable(thread, operands, 2);
    vecteur* list = holder->get_vecteur();
    PrivateHeap* heap = list->heap();
    // The groups and the tokens wrapping them go on the list's own heap.
    ListPtr groups(new (heap) vecteur(heap));
    auto step = std::uint32_t(std::min<std::int64_t>(size, UINT32_MAX));
    // Each pass moves the list's leading items into a new group until it is empty: {1; 2; 3; 4; 5}
    // µ 2 gives {{1; 2}; {3; 4}; {5}}. The step is capped to 32 bits, and a group's capacity
    // shrinks to what remains.
    while (list->size() > 0) {
        ListPtr group(new (heap) vecteur(heap, std::min(step, list->size())));
        group->ixmove(0, list, 0, step);
        groups->add(new (heap) phtoken(heap, group.release()));
    }
    holder->set_vecteur(groups.release());
    operands->pop();
}

void zavh::lstflat(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    // A non-list is left as it is.
    if (!isList(operand(operands, 1))) return;
    vecteur* list = writable(thread, operands, 1)->get_vecteur();
    list->flat(list);
}

void zavh::lstserie(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* value = operand(operands, 1);
    // %5 gives {1; 2; 3; 4; 5}; a non-integer or a count of 0 or less gives the empty list, and a
    // count past 32 bits is refused.
    std::int64_t n = value->kind() == Kind::integer ? value->get_long() : 0;
    if (n > std::int64_t(UINT32_MAX))
        fin("vecteur::resize échec = %s, alloc = %lld", "mémoire insuffisante", static_cast<long long>(n));
    ListPtr list(new (thread.heap()) vecteur(thread.heap(), n > 0 ? std::uint32_t(n) : 0));
    for (std::int64_t k = 1; k <= n; ++k) addInteger(list.get(), thread.heap(), k);
    yieldList(thread, operands, 1, list.release());
}

void zavh::lstnum(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* value = operand(operands, 1);
    // Any value that is not a list counts as 1.
    yieldInteger(thread, operands, 1, isList(value) ? std::int64_t(value->get_vecteur()->size()) : 1);
}

void zavh::car2lst(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    // Copied first, since the yield rewrites the slot holding the text. Each byte becomes its own
    // one-character text: "ab" gives {"a"; "b"}.
    std::string text(textOf(operand(operands, 1)));
    ListPtr list(new (thread.heap()) vecteur(thread.heap(), std::uint32_t(text.size())));
    for (char c : text) addText(list.get(), thread.heap(), std::string_view(&c, 1));
    yieldList(thread, operands, 1, list.release());
}

void zavh::lst2car(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* value = operand(operands, 1);
    if (!isList(value)) fin("conversion liste->chaine invalide, %s n'est pas une liste", textCopy(value).c_str());
    std::string text;
    appendTexts(text, value->get_vecteur());
    yieldText(thread, operands, 1, text);
}

void zavh::lstpremier(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* value = operand(operands, 1);
    if (isList(value)) {
        // A list yields a copy of its first item, an empty list being refused; anything else
        // yields the first byte of its text, or "" when that text is empty.
        const token* first = itemAt(value->get_vecteur(), 1);
        if (first == nullptr) fin("Pas de 1er élement, la liste est vide");
        yieldOwned(operands, 1, copyOf(thread.heap(), first));
        return;
    }
    yieldText(thread, operands, 1, textOf(value).substr(0, 1));
}

// Ascending by integer value; the three below sort descending by integer value, then ascending and
// descending by text.
void zavh::lst09tri(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    sortOperand(thread, operands, false, false);
}

void zavh::lst90tri(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    sortOperand(thread, operands, false, true);
}

void zavh::lstaztri(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    sortOperand(thread, operands, true, false);
}

void zavh::lstzatri(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    sortOperand(thread, operands, true, true);
}
