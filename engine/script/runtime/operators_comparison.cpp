// Comparison, logic and bit operators, and the three-way choice "??". Each
// leaves its result in the first operand's slot: 1 or 0 for comparisons and
// logic, an integer shown in hexadecimal for the bit operators.
#include <cstdint>

#include "script/front/handlers.h"
#include "script/runtime/operators_support.h"
#include "script/values/stack.h"
#include "script/values/vecteur.h"

using namespace opsupport;

namespace {

// The two operands of an infix operator: left in slot 2, right on top.
struct Pair {
    const token* left;
    const token* right;
};

Pair pair(const stack* operands) { return {operand(operands, 2), operand(operands, 1)}; }

void yieldBits(ZAVThread& thread, stack* operands, std::int64_t value) {
    resultToken(thread, operands, 2)->set_long(value, tkcode::hex);
    operands->pop();
}

// Copies of the left list's elements whose partner at the same place in the
// right list is nonzero; places past the shorter list are left out.
vecteur* selected(PrivateHeap* heap, const vecteur* left, const vecteur* right) {
    vecteur* out = newList(heap);
    std::uint32_t n = left->size() < right->size() ? left->size() : right->size();
    for (std::uint32_t i = 0; i < n; ++i) {
        const token* mask = right->at(i);
        if (mask != nullptr && mask->get_long() != 0) out->add(copyOf(heap, left->at(i)));
    }
    return out;
}

}  // namespace

void zavh::egalite(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (integerFastPath(operands, intEq)) return;
    Pair p = pair(operands);
    yieldTruth(thread, operands, p.left->egal(p.right));
}

void zavh::different(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (integerFastPath(operands, intNe)) return;
    Pair p = pair(operands);
    yieldTruth(thread, operands, p.left->different(p.right));
}

void zavh::inferieur(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (integerFastPath(operands, intLt)) return;
    Pair p = pair(operands);
    yieldTruth(thread, operands, p.left->inferieur(p.right));
}

void zavh::superieur(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (integerFastPath(operands, intGt)) return;
    Pair p = pair(operands);
    yieldTruth(thread, operands, p.left->superieur(p.right));
}

void zavh::infegal(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (integerFastPath(operands, intLe)) return;
    Pair p = pair(operands);
    yieldTruth(thread, operands, p.left->infegal(p.right));
}

void zavh::supegal(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (integerFastPath(operands, intGe)) return;
    Pair p = pair(operands);
    yieldTruth(thread, operands, p.left->supegal(p.right));
}

// Both operands are evaluated before the call: "&&" and "||" never short-circuit.
void zavh::et(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (integerFastPath(operands, intAnd)) return;
    Pair p = pair(operands);
    yieldTruth(thread, operands, p.left->get_long() != 0 && p.right->get_long() != 0);
}

void zavh::ou(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (integerFastPath(operands, intOr)) return;
    Pair p = pair(operands);
    yieldTruth(thread, operands, p.left->get_long() != 0 || p.right->get_long() != 0);
}

void zavh::inverse(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldInteger(thread, operands, 1, operand(operands, 1)->get_long() == 0 ? 1 : 0);
}

void zavh::etbin(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    Pair p = pair(operands);
    if (isList(p.left) && isList(p.right)) {
        yieldList(thread, operands, 2, selected(thread.heap(), p.left->get_vecteur(), p.right->get_vecteur()));
        return;
    }
    yieldBits(thread, operands, p.left->get_long() & p.right->get_long());
}

void zavh::oubin(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    Pair p = pair(operands);
    yieldBits(thread, operands, p.left->get_long() | p.right->get_long());
}

void zavh::ouexbin(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    Pair p = pair(operands);
    yieldBits(thread, operands, p.left->get_long() ^ p.right->get_long());
}

// c ?? a, b: operands c, a, b from slot 3 to the top.
void zavh::selon3(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* chosen = operand(operands, 3)->get_long() != 0 ? operand(operands, 2) : operand(operands, 1);
    yieldCopy(thread, operands, 3, chosen);
}
