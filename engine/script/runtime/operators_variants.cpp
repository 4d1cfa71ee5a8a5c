// The list variants of every operator and function: "°f" distributes f over
// lists position by position, "°f°" applies f to every combination of their
// elements (outer product), "f°" folds a list with f (reduction). The base f is
// named by the "fter" instruction pushed just before the call.
//
// A built-in base is called here, once per element. A user function (or any
// control operation) runs on the machine's own instruction loop: the variant
// starts one call, with its call record pointing at the "fter" instruction, so
// that the function's return comes back into the variant, which collects the
// results and starts the next call. Between calls the walk's state stays on the
// operand stack, marked with its own code, so a stop and resume keeps it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/front/catalogue.h"
#include "script/front/handlers.h"
#include "script/front/lx_codes.h"
#include "script/runtime/operators_support.h"
#include "script/values/phtoken.h"
#include "script/values/stack.h"
#include "script/values/vecteur.h"

using namespace opsupport;

namespace {

// Code of the walk's state on the operand stack while a control base runs.
constexpr std::uint8_t kWalkState = 84;

using ListPtr = std::unique_ptr<vecteur>;

enum class Walk { distribute, outer };

// The base a variant applies, named by an "fter" instruction; null when the
// value is not one.
const LXOperateur* baseOf(const token* fter) {
    if (fter == nullptr || fter->code() != ZI_FTER || fter->get_oper() == nullptr) return nullptr;
    return static_cast<const LXOperateur*>(fter->get_oper());
}

bool returnsReferences(const LXOperateur& base) {
    return base.definition != nullptr && (base.definition->results.flags[0] & kAXVariable) != 0;
}

bool isDistributable(const token* t) { return isList(t) && t->code() != kNoList; }

// Whether the base takes operand `j` as a borrowed reference rather than a copy.
bool borrows(const token* fter, const LXOperateur& base, int j) {
    if (j < 3) return fter->get_flagc(j) != 0;
    return base.definition == nullptr || (base.definition->operandFlags(j) & kAXReadOnly) != 0;
}

void pushArgument(stack* operands, const token* value, bool borrowed) {
    static const token none;
    if (value == nullptr) value = &none;
    if (borrowed)
        operands->pushptrc(const_cast<token*>(value));
    else
        operands->pushcopy(value);
}

// A variant's call as it stands on the stack: the base's n operands, then
// `above` entries (the "fter" instruction, and the walk's state and the last
// results while a control base runs).
struct Spread {
    const token* fter;
    const LXOperateur* base;
    int n, k;
    Walk walk;
    std::vector<const token*> values;  // operand j, left first
    std::vector<bool> spread;          // operand j is a list walked element by element
    std::uint64_t total = 0;           // calls to make

    Spread(const stack* operands, int above, Walk how) : walk(how) {
        fter = operands->get(above);
        base = baseOf(fter);
        n = base->nOperands;
        k = base->nResults;
        for (int j = 0; j < n; ++j) {
            values.push_back(operand(operands, above + n - j));
            spread.push_back(isDistributable(values.back()));
        }
        total = countCalls();
    }

    bool anyList() const {
        for (bool s : spread)
            if (s) return true;
        return false;
    }

    std::uint64_t countCalls() const {
        std::uint64_t calls = walk == Walk::distribute ? UINT64_MAX : 1;
        for (int j = 0; j < n; ++j) {
            if (!spread[std::size_t(j)]) continue;
            std::uint64_t size = values[std::size_t(j)]->get_vecteur()->size();
            if (walk == Walk::distribute)
                calls = size < calls ? size : calls;
            else if (size != 0 && calls > UINT32_MAX / size)
                fin("vecteur::resize échec = %s, alloc = %u", "mémoire insuffisante", UINT32_MAX);
            else
                calls *= size;
        }
        return anyList() ? calls : 0;
    }

    // The element of operand j for call `index`: same position in every list
    // (distribution), or the first operand varying slowest (outer product).
    const token* argument(int j, std::uint64_t index) const {
        if (!spread[std::size_t(j)]) return values[std::size_t(j)];
        if (walk == Walk::distribute) return values[std::size_t(j)]->get_vecteur()->at(std::uint32_t(index));
        for (int later = n - 1; later > j; --later)
            if (spread[std::size_t(later)]) index /= values[std::size_t(later)]->get_vecteur()->size();
        const vecteur* list = values[std::size_t(j)]->get_vecteur();
        return list->at(std::uint32_t(index % list->size()));
    }

    void pushArguments(stack* operands, std::uint64_t index) const {
        for (int j = 0; j < n; ++j) pushArgument(operands, argument(j, index), borrows(fter, *base, j));
    }
};

// Moves the k results on top of the stack to the end of their lists.
void collect(stack* operands, vecteur* const* lists, int k) {
    for (int j = 0; j < k; ++j) lists[j]->add(operands->smartcopy(nullptr, k - j));
    operands->pop(k);
}

// Replaces the n operands and the `above` entries over them by the k lists.
// Results of thread functions are waited for here, once every call has
// started: a list is read as a whole, its elements are never waited for one by one.
void finish(stack* operands, int n, int above, std::vector<ListPtr>& lists) {
    for (ListPtr& list : lists) list->tfcheck();
    operands->pop(n + above);
    for (ListPtr& list : lists) {
        auto* value = new (list->heap()) phtoken(list->heap(), list.get());
        list.release();
        operands->pushptr(value);
    }
}

bool canRunControl(const ZAVThread& thread) {
    const token* call = thread.currentInstruction();
    return call != nullptr && call->code() == ZI_DPSW && !thread.noCall();
}

// Starts one call of a control base: the machine comes back to the variant's
// call (after the "fter" instruction) when it returns.
void startControlCall(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateur& base,
                      const token* fter) {
    if (!canRunControl(thread)) internalError("appel de fonction hors instruction dpsw");
    thread.topCall() = fter;
    base.handler(thread, operands, variables, base);
}

// The walk with a built-in base: every call made here.
void walkDirect(ZAVThread& thread, stack* operands, listevar* variables, const Spread& s) {
    std::vector<ListPtr> lists;
    std::vector<vecteur*> raw;
    for (int j = 0; j < s.k; ++j) {
        lists.emplace_back(newList(thread.heap()));
        raw.push_back(lists.back().get());
    }
    for (std::uint64_t index = 0; index < s.total; ++index) {
        s.pushArguments(operands, index);
        s.base->handler(thread, operands, variables, *s.base);
        collect(operands, raw.data(), s.k);
    }
    finish(operands, s.n, 1, lists);
}

// The walk's state while a control base runs: the next call's index, then one
// list per result.
token* newWalkState(ZAVThread& thread, int k) {
    ListPtr state(newList(thread.heap()));
    state->add(new (thread.heap()) phtoken(thread.heap(), std::int64_t(0), std::uint8_t(0)));
    for (int j = 0; j < k; ++j) state->add(new (thread.heap()) phtoken(thread.heap(), newList(thread.heap())));
    auto* holder = new (thread.heap()) phtoken(thread.heap(), state.release());
    holder->set_code(kWalkState);
    return holder;
}

bool isWalkState(const token* t) { return t != nullptr && isList(t) && t->code() == kWalkState; }

// The number of results a control base left over the walk's state, found by
// the state and the "fter" instruction under it; -1 when no walk is under way.
int resultsOverState(const stack* operands) {
    for (int slot = 1; slot < operands->count(); ++slot)
        if (isWalkState(operands->get(slot)) && baseOf(operands->get(slot + 1)) != nullptr) return slot - 1;
    return -1;
}

// Moves the base's results into the state's lists; answers the next call's index.
std::uint64_t collectIntoState(stack* operands, int k) {
    vecteur* state = operands->get(k + 1)->get_vecteur();
    std::vector<vecteur*> lists;
    for (int j = 0; j < k; ++j) lists.push_back(state->at(std::uint32_t(j + 1))->get_vecteur());
    collect(operands, lists.data(), k);
    auto index = std::uint64_t(state->at(0)->get_long()) + 1;
    state->at(0)->set_long(std::int64_t(index), 0);
    return index;
}

// The result lists taken out of the state on top of the stack.
std::vector<ListPtr> resultsOfState(ZAVThread& thread, const stack* operands, int k) {
    vecteur* state = operands->get(1)->get_vecteur();
    std::vector<ListPtr> lists;
    for (int j = 0; j < k; ++j) {
        lists.emplace_back(newList(thread.heap()));
        lists.back()->append(state->at(std::uint32_t(j + 1))->get_vecteur());
    }
    return lists;
}

// A control base: first entry (the "fter" on top) or a return from the base
// (its k results on top of the state).
void walkControl(ZAVThread& thread, stack* operands, listevar* variables, Walk walk) {
    bool first = baseOf(operands->get(1)) != nullptr;
    Spread s(operands, first ? 1 : resultsOverState(operands) + 2, walk);
    std::uint64_t index = 0;
    if (first)
        operands->pushptr(newWalkState(thread, s.k));
    else
        index = collectIntoState(operands, s.k);
    if (index < s.total) {
        s.pushArguments(operands, index);
        startControlCall(thread, operands, variables, *s.base, s.fter);
        return;
    }
    std::vector<ListPtr> lists = resultsOfState(thread, operands, s.k);
    finish(operands, s.n, 2, lists);  // the emptied state goes with its stack entry
}

// Checks shared by distribution and outer product on first entry; answers
// whether the base runs on the machine's loop.
bool checkSpread(const ZAVThread& thread, const stack* operands, Walk walk) {
    const char* internal = walk == Walk::distribute ? "__lstdistrib : erreur interne, foncteur invalide"
                                                    : "__lstprdext :  erreur interne foncteur invalide";
    const token* top = operands->get(1);
    const LXOperateur* base = baseOf(top);
    if (base == nullptr) {
        if (resultsOverState(operands) >= 0) return true;  // a control base returning into its walk
        fin("%s", internal);
    }
    if (base->handler == nullptr || base->nOperands < 1 || base->nResults < 0 || returnsReferences(*base) ||
        operands->count() < base->nOperands + 1)
        fin("%s", internal);
    bool control = base->isControl();
    if (control && !canRunControl(thread)) fin("%s", internal);
    Spread s(operands, 1, walk);
    if (!s.anyList()) {
        if (walk == Walk::distribute)
            fin("Distribution °%s invalide, aucun des arguments n'est une liste distribuable", base->name);
        fin("Produit extérieur °%s° invalide, aucun des arguments n'est une liste distribuable", base->name);
    }
    return control;
}

void spreadVariant(ZAVThread& thread, stack* operands, listevar* variables, Walk walk) {
    if (checkSpread(thread, operands, walk)) {
        walkControl(thread, operands, variables, walk);
        return;
    }
    walkDirect(thread, operands, variables, Spread(operands, 1, walk));
}

// ---- reduction ----------------------------------------------------------------------------

[[noreturn]] void invalidReduction(const token* fter) {
    const LXOperateur* base = baseOf(fter);
    fin("opération réduction %s° invalide", base != nullptr ? base->name : textCopy(fter).c_str());
}

// The list folded with a built-in base: acc = first, then base(acc, next).
void reduceDirect(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateur& base, const token* fter,
                  const vecteur* list) {
    token* acc = copyOf(thread.heap(), list->at(0));
    for (std::uint32_t i = 1; i < list->size(); ++i) {
        operands->pushptr(acc);  // the base may write its result over it
        pushArgument(operands, list->at(i), borrows(fter, base, 1));
        base.handler(thread, operands, variables, base);
        acc = operands->smartcopy(nullptr, 1);
        operands->pop();
    }
    operands->pop();  // the "fter" instruction
    operands->setptr(1, acc);
}

// A control base: the stack holds the list, "fter", then on return the state
// (the index of the element last folded in) and the accumulator.
void reduceControl(ZAVThread& thread, stack* operands, listevar* variables, bool first) {
    const token* fter = operands->get(first ? 1 : 3);
    const LXOperateur& base = *baseOf(fter);
    const vecteur* list = operand(operands, first ? 2 : 4)->get_vecteur();
    std::int64_t next = 1;
    if (first) {
        operands->pushptr(new (thread.heap()) phtoken(thread.heap(), std::int64_t(1), kWalkState));
        pushArgument(operands, list->at(0), borrows(fter, base, 0));
    } else {
        token* state = operands->get(2);
        next = state->get_long() + 1;
        state->set_long(next, kWalkState);
    }
    if (next < std::int64_t(list->size())) {
        pushArgument(operands, list->at(std::uint32_t(next)), borrows(fter, base, 1));
        startControlCall(thread, operands, variables, base, fter);
        return;
    }
    token* acc = operands->smartcopy(nullptr, 1);
    operands->pop(3);
    operands->setptr(1, acc);
}

bool isReductionReturn(const stack* operands) {
    const token* state = operands->get(2);
    return state != nullptr && state->kind() == Kind::integer && state->code() == kWalkState &&
           baseOf(operands->get(3)) != nullptr;
}

}  // namespace

void zavh::lstdistrib(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase&) {
    spreadVariant(thread, operands, variables, Walk::distribute);
}

void zavh::lstprdext(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase&) {
    spreadVariant(thread, operands, variables, Walk::outer);
}

// The operand is the list, below the "fter" instruction naming a base of two
// operands and one result.
void zavh::lstreduc(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase&) {
    if (baseOf(operands->get(1)) == nullptr && isReductionReturn(operands)) {
        reduceControl(thread, operands, variables, false);
        return;
    }
    const token* fter = operands->get(1);
    const LXOperateur* base = baseOf(fter);
    if (base == nullptr || base->handler == nullptr || base->nOperands != 2 || base->nResults != 1 ||
        returnsReferences(*base))
        invalidReduction(fter);
    const token* value = operand(operands, 2);
    if (!isDistributable(value)) invalidReduction(fter);
    const vecteur* list = value->get_vecteur();
    if (list->size() == 0) {
        operands->pop();  // the empty list is the result
        return;
    }
    if (base->isControl()) {
        if (!canRunControl(thread)) invalidReduction(fter);
        reduceControl(thread, operands, variables, true);
        return;
    }
    reduceDirect(thread, operands, variables, *base, fter, list);
}
