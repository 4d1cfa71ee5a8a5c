// List functions: `Inter`, `Union` and `Compte` over sorted lists, `Retire`
// and `Insere` (by position), `Change` and `Changevar` (elements or characters
// replaced in place). Positions count from 1, except `Insere`'s from 0.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/front/handlers.h"
#include "script/runtime/builtins_support.h"
#include "script/values/phtoken.h"
#include "script/values/private_heap.h"
#include "script/values/stack.h"
#include "script/values/variable.h"
#include "script/values/vecteur.h"

using namespace opsupport;
using namespace builtins;

namespace {

using ListPtr = std::unique_ptr<vecteur>;

bool isText(const token* t) { return t->kind() == Kind::text; }

// 1-based position within 1..size, as a 0-based index.
std::optional<std::uint32_t> indexOf(std::int64_t position, std::size_t size) {
    if (position < 1 || std::uint64_t(position) > size) return std::nullopt;
    return std::uint32_t(position - 1);
}

// The position an element of a list of positions holds (0, never valid, for a hole).
std::int64_t positionAt(const vecteur* positions, std::uint32_t k) {
    const token* p = positions->at(k);
    return p != nullptr ? p->get_long() : 0;
}

// The distinct listed positions that fall within 1..size, as 0-based indexes
// in descending order (removing from the end keeps the others in place).
std::vector<std::uint32_t> indexesDescending(const token* positions, std::size_t size) {
    std::vector<std::uint32_t> out;
    auto take = [&](const token* p) {
        if (auto i = indexOf(p != nullptr ? p->get_long() : 0, size)) out.push_back(*i);
    };
    if (const vecteur* list = positions->get_vecteur())
        for (const token* p : list->elements()) take(p);
    else
        take(positions);
    std::sort(out.begin(), out.end(), std::greater<>());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// ---- Change -------------------------------------------------------------------------

void changeList(vecteur* list, const token* ix, const token* val) {
    const vecteur* values = val->get_vecteur();
    if (ix->kind() == Kind::integer) {
        auto i = indexOf(ix->get_long(), list->size());
        if (values == nullptr && i) list->at(*i)->init(val, 0);
        return;
    }
    const vecteur* positions = ix->get_vecteur();
    if (positions == nullptr) fin("Change(liste,ix,val) invalide");
    if (values != nullptr && values->size() != positions->size())
        fin("Change() invalide, arguments index et valeurs de taille différente");
    for (std::uint32_t k = 0; k < positions->size(); ++k)
        if (auto i = indexOf(positionAt(positions, k), list->size()))
            list->at(*i)->init(values != nullptr ? values->at(k) : val, 0);
}

// The character at 1-based `position` replaced by `by`, when it is there.
void replaceCharacter(std::string& text, std::int64_t position, std::string_view by) {
    if (auto i = indexOf(position, text.size())) text.replace(*i, 1, by);
}

std::string changedText(std::string text, const token* ix, const token* val) {
    const vecteur* values = val->get_vecteur();
    if (ix->kind() == Kind::integer) {
        if (values == nullptr) replaceCharacter(text, ix->get_long(), textOf(val));
        return text;
    }
    const vecteur* positions = ix->get_vecteur();
    if (positions == nullptr) fin("Change(chaîne,ix,val) invalide");
    if (values != nullptr && values->size() != positions->size())
        fin("Change() invalide, liste d'index et liste de valeurs de taille différente");
    // In list order: a later position reads the text as already changed.
    for (std::uint32_t k = 0; k < positions->size(); ++k)
        replaceCharacter(text, positionAt(positions, k), textOf(values != nullptr ? values->at(k) : val));
    return text;
}

// `Change` on a value the caller may write: a list or a text changed in place.
void change(token* target, const token* ix, const token* val) {
    if (vecteur* list = target->get_vecteur()) {
        changeList(list, ix, val);
    } else if (isText(target)) {
        target->set_string(changedText(std::string(textOf(target)), ix, val));
    } else {
        fin("Change() 1er argument invalide, ni chaîne ni liste");
    }
}

// The variable a designator names, holding a value; "Variable %s sans contenu" otherwise.
variable* heldVariable(const ZAVThread& thread, const token* designator) {
    variable* var = findVariable(thread, designator);
    if (var == nullptr || var->value == nullptr) fin("Variable %s sans contenu", textCopy(designator).c_str());
    var->value->tfcheck();
    return var;
}

// The value `Changevar` works on: the token a reference points at, or the
// content of the variable named (of the variable it points to, when it holds
// a pointer made by "&"), made a record of this thread's heap (another
// thread's heap is never written by this one).
token* changevarTarget(ZAVThread& thread, const token* ref, variable*& var) {
    var = nullptr;
    if (token* pointed = ref->get_ref()) return pointed;
    var = heldVariable(thread, ref);
    if (var->value->code() == kPointer) var = heldVariable(thread, var->value);
    if (!thread.heap()->isSlot(var->value)) thread.store(var, var->value);
    return var->value;
}

// ---- Insere -------------------------------------------------------------------------

// Copies of `target`'s elements with `x` (its elements, when a list) before index `at`.
vecteur* inserted(PrivateHeap* heap, const vecteur* target, std::uint32_t at, const token* x) {
    ListPtr out(newList(heap));
    for (std::uint32_t i = 0; i < at; ++i) out->add(copyOf(heap, target->at(i)));
    if (const vecteur* elements = x->get_vecteur())
        for (const token* element : elements->elements()) out->add(copyOf(heap, element));
    else
        out->add(copyOf(heap, x));
    for (std::uint32_t i = at; i < target->size(); ++i) out->add(copyOf(heap, target->at(i)));
    return out.release();
}

}  // namespace

// Both lists sorted ascending, walked together: an element of l1 stays when an
// element of l2 not paired yet equals it.
void zavh::lstinter(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const vecteur* l1 = operand(operands, 2)->get_vecteur();
    const vecteur* l2 = operand(operands, 1)->get_vecteur();
    if (l1 == nullptr || l2 == nullptr) fin("arguments de la fonction Inter invalides");
    ListPtr kept(newList(thread.heap()));
    std::uint32_t i = 0, j = 0;
    while (i < l1->size() && j < l2->size()) {
        const token* a = l1->at(i);
        const token* b = l2->at(j);
        if (a->egal(b)) {
            kept->add(copyOf(thread.heap(), a));
            ++i, ++j;
        } else if (a->inferieur(b)) {
            ++i;
        } else {
            ++j;
        }
    }
    yieldList(thread, operands, 2, kept.release());
}

// The two sorted lists merged; an element equal to the last one added is skipped.
void zavh::lstunion(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const vecteur* l1 = operand(operands, 2)->get_vecteur();
    const vecteur* l2 = operand(operands, 1)->get_vecteur();
    if (l1 == nullptr || l2 == nullptr) fin("arguments de la fonction Union invalides");
    ListPtr merged(newList(thread.heap()));
    const token* last = nullptr;
    std::uint32_t i = 0, j = 0;
    while (i < l1->size() || j < l2->size()) {
        bool fromFirst = j >= l2->size() || (i < l1->size() && !l2->at(j)->inferieur(l1->at(i)));
        const token* next = fromFirst ? l1->at(i++) : l2->at(j++);
        if (last != nullptr && next->egal(last)) continue;
        merged->add(copyOf(thread.heap(), next));
        last = next;
    }
    yieldList(thread, operands, 2, merged.release());
}

void zavh::compte(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const vecteur* l1 = operand(operands, 2)->get_vecteur();
    const vecteur* l2 = operand(operands, 1)->get_vecteur();
    if (l1 == nullptr || l2 == nullptr) fin("les 2 arguments de Compte(,) ne sont pas des listes");
    ListPtr counts(newList(thread.heap()));
    for (const token* a : l1->elements()) {
        auto n =
            std::count_if(l2->elements().begin(), l2->elements().end(), [a](const token* b) { return a->egal(b); });
        counts->add(new (thread.heap()) phtoken(thread.heap(), std::int64_t(n), std::uint8_t(0)));
    }
    yieldList(thread, operands, 2, counts.release());
}

void zavh::lstretire(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* x = operand(operands, 2);
    const token* p = operand(operands, 1);
    bool byPositions = p->kind() == Kind::integer || isList(p);
    if (byPositions && isList(x)) {
        vecteur* list = writable(thread, operands, 2)->get_vecteur();
        for (std::uint32_t i : indexesDescending(p, list->size())) list->remove(i);
    } else if (byPositions && isText(x)) {
        std::string text(textOf(x));
        for (std::uint32_t i : indexesDescending(p, text.size())) text.erase(i, 1);
        writable(thread, operands, 2)->set_string(text);
    }
    operands->pop();
}

// Insere(target, pos, x): positions from 0 to the length.
void zavh::lstinsere(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* target = operand(operands, 3);
    std::int64_t at = operand(operands, 2)->get_long();
    const token* x = operand(operands, 1);
    if (const vecteur* list = target->get_vecteur()) {
        if (at >= 0 && std::uint64_t(at) <= list->size()) {
            yieldList(thread, operands, 3, inserted(thread.heap(), list, std::uint32_t(at), x));
            return;
        }
    } else if (isText(target) && isText(x)) {
        std::string text(textOf(target));
        if (at >= 0 && std::uint64_t(at) <= text.size()) {
            text.insert(std::size_t(at), textOf(x));
            yieldText(thread, operands, 3, text);
            return;
        }
    }
    operands->pop(2);
}

void zavh::lstchange(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* ix = operand(operands, 2);
    const token* val = operand(operands, 1);
    operand(operands, 3);
    change(writable(thread, operands, 3), ix, val);
    operands->pop(2);
}

void zavh::lstchangevar(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* ix = operand(operands, 2);
    const token* val = operand(operands, 1);
    variable* var = nullptr;
    token* target = changevarTarget(thread, operand(operands, 3), var);
    if (target->kind() != Kind::list && !isText(target))
        fin("Le pointeur en 1er argument de Changevar ne pointe ni sur une liste, ni sur une chaîne");
    change(target, ix, val);
    if (var != nullptr) thread.dumpIfTraced(var);
    yieldNothing(operands, 3);
}
