// Assignments: array element names, simple and multiple assignment, the
// compound forms "+=" and "-=" (through the "+" and "-" operators), and the
// increments and decrements of a variable (which wrap, as "+" does).
#include <string>

#include "script/front/handlers.h"
#include "script/runtime/operands.h"
#include "script/runtime/operators_support.h"
#include "script/runtime/zavvm.h"
#include "script/values/variable.h"

namespace {

constexpr std::size_t kLongestElementName = 127;

// "t[1][2]" from the array name at slot c + 1 and its indices above it (the
// operand count c at slot 1 counts the name and the indices).
std::string elementName(const stack* operands, int c) {
    const char* array = operand(operands, c + 1)->get_string();
    std::string name = array != nullptr ? array : "";
    std::size_t length = name.size() + 2 * std::size_t(c - 1);
    std::string indices;
    for (int slot = c; slot >= 2; --slot) {
        const char* index = operand(operands, slot)->get_string();
        std::string_view text = index != nullptr ? index : "";
        length += text.size();
        indices += '[';
        indices += text;
        indices += ']';
    }
    if (length > kLongestElementName) fin("Nom d'élément de tableau trop grand pour %s[...]", name.c_str());
    return name + indices;
}

// The operators of the compound forms, called directly rather than looked up
// in the catalogue on every pass.
constexpr LXOperateurBase kPlus{"+", &zavh::plus};
constexpr LXOperateurBase kMinus{"-", &zavh::moins};

bool isReference(const token* target) { return target->code() == tkcode::tkpt; }

// Writes `value` over the token a reference points at.
void overwrite(const token* target, const token* value) {
    token* pointed = target->get_ref();
    if (pointed == nullptr) internalError("référence sans cible");
    pointed->init(value, 0);
}

// target op= value through the operator's handler, which leaves the result on
// top. A variable's own record of this thread is handed to the handler as an
// owned operand, so that "t += x" appends in place; any other current value is
// passed borrowed and the handler works on a copy.
void compound(ZAVThread& thread, stack* operands, listevar* variables, int targetSlot, int valueSlot,
              const LXOperateurBase* operation) {
    const token* target = operand(operands, targetSlot);
    const token* value = operand(operands, valueSlot);
    variable* var = isReference(target) ? nullptr : thread.targetVariable(target);
    const token* currentValue = var != nullptr ? thread.content(var) : target->get_ref();
    if (currentValue == nullptr) internalError("référence sans cible");
    currentValue->tfcheck();
    token* own = var != nullptr && currentValue != value ? thread.ownRecord(var) : nullptr;
    if (own != nullptr)
        operands->pushptr(own);
    else
        operands->pushptrc(const_cast<token*>(currentValue));
    operands->pushptrc(const_cast<token*>(value));
    try {
        operation->handler(thread, operands, variables, *operation);
    } catch (...) {
        // The variable keeps its record when the operation fails.
        if (own != nullptr && operands->get(2) == own && operands->isOwned(2))
            var->value = operands->smartcopy(nullptr, 2);
        throw;
    }
    if (var != nullptr)
        thread.store(var, 1);
    else
        overwrite(target, operand(operands, 1));
    operands->pop();
}

// Pairs of a multiple form: k targets, k values and the count 2k on top; the
// j-th target takes the j-th value.
template <class Each>
void eachPair(stack* operands, Each&& each) {
    int m = operandCount(operands);
    int k = m / 2;
    for (int j = 1; j <= k; ++j) each(m + 2 - j, k + 2 - j);
    operands->pop(m + 1);
}

void assign(ZAVThread& thread, stack* operands, int targetSlot, int valueSlot) {
    const token* target = operand(operands, targetSlot);
    if (isReference(target))
        overwrite(target, operand(operands, valueSlot));
    else
        thread.store(thread.targetVariable(target), valueSlot);
}

// The variable's value read as an integer, moved by `step` and stored back;
// answers the old value.
std::int64_t increment(ZAVThread& thread, const token* target, std::int64_t step) {
    if (isReference(target)) {
        token* pointed = target->get_ref();
        std::int64_t old = pointed->get_long();
        pointed->set_long(opsupport::wrapAdd(old, step), 0);
        return old;
    }
    variable* var = thread.targetVariable(target);
    std::int64_t old = thread.content(var)->get_long();
    thread.storeInteger(var, opsupport::wrapAdd(old, step));
    return old;
}

}  // namespace

void zavh::adrtab(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    int c = operandCount(operands);
    std::string name = elementName(operands, c);
    operands->pop(c);
    yieldText(thread, operands, 1, name);
}

void zavh::argtab(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    int c = operandCount(operands);
    std::string name = elementName(operands, c);
    operands->pop(c);
    const token* value = thread.content(thread.namedVariable(name));
    yieldCopy(thread, operands, 1, value);
}

void zavh::affecte(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    assign(thread, operands, 2, 1);
    operands->pop(2);
}

void zavh::egalmulti(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    eachPair(operands, [&](int target, int value) { assign(thread, operands, target, value); });
}

void zavh::plusegal(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase&) {
    compound(thread, operands, variables, 2, 1, &kPlus);
    operands->pop(2);
}

void zavh::moinsegal(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase&) {
    compound(thread, operands, variables, 2, 1, &kMinus);
    operands->pop(2);
}

void zavh::plusegalmulti(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase&) {
    const LXOperateurBase* plus = &kPlus;
    // Each compound pushes two operands and leaves none: the slots stay put.
    eachPair(operands, [&](int target, int value) { compound(thread, operands, variables, target, value, plus); });
}

void zavh::moinsegalmulti(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase&) {
    const LXOperateurBase* minus = &kMinus;
    eachPair(operands, [&](int target, int value) { compound(thread, operands, variables, target, value, minus); });
}

void zavh::preinc(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldInteger(thread, operands, 1, increment(thread, operand(operands, 1), 1) + 1);
}

void zavh::predec(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldInteger(thread, operands, 1, increment(thread, operand(operands, 1), -1) - 1);
}

void zavh::postinc(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldInteger(thread, operands, 1, increment(thread, operand(operands, 1), 1));
}

void zavh::postdec(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldInteger(thread, operands, 1, increment(thread, operand(operands, 1), -1));
}

void zavh::postinc0(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    increment(thread, operand(operands, 1), 1);
    yieldNothing(operands, 1);
}

void zavh::postdec0(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    increment(thread, operand(operands, 1), -1);
    yieldNothing(operands, 1);
}
