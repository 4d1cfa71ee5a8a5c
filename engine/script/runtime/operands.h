// How a handler reads its operands and leaves its result on the operand stack.
// Slot 1 is the top; with n operands the first is slot n. A handler that yields
// a value leaves it in the slot of its first operand and pops the others; one
// that yields nothing pops them all. A run-time error is `fin(format, ...)`
// (platform/log.h): the text is logged and the run abandoned with the line
// "... - Exécution abandonnée de ... en ligne ...".
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/log.h"
#include "script/runtime/zavthread.h"
#include "script/values/stack.h"
#include "script/values/token.h"

class vecteur;

[[noreturn]] void missingOperand();

// The operand at `slot`, once its value is there (a pending thread result is
// waited for). An operand missing from the stack is an internal error.
inline const token* operand(const stack* operands, int slot) {
    const token* value = operands->get(slot);
    if (value == nullptr) missingOperand();
    if (value->code() == tkcode::thr) value->tfcheck();
    return value;
}
// The variadic operators' operand count, pushed last (slot 1).
int operandCount(const stack* operands);

// A token the handler may write its result into, standing in `slot`: the slot's
// own copy or owned value, or a new value of the thread's heap put there.
token* resultToken(ZAVThread& thread, stack* operands, int slot);

// Results: written into slot `count` (the first of `count` operands), the
// `count - 1` operands above it popped. `count` 0 pushes the result instead.
void yieldInteger(ZAVThread& thread, stack* operands, int count, std::int64_t value);
void yieldReal(ZAVThread& thread, stack* operands, int count, double value);
void yieldText(ZAVThread& thread, stack* operands, int count, std::string_view text);
void yieldList(ZAVThread& thread, stack* operands, int count, vecteur* list);  // takes the list
void yieldCopy(ZAVThread& thread, stack* operands, int count, const token* value);
// No result: the `count` operands are popped.
inline void yieldNothing(stack* operands, int count) { operands->pop(count); }

// Raises the engine's internal error (a standard exception): the run is
// abandoned with the line "... - Erreur interne ...".
[[noreturn]] void internalError(std::string_view what);
