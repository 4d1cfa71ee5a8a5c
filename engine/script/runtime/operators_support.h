// What the operator handlers share: reading operands as texts and numbers,
// getting a writable result in an operand's slot, making lists and copies in the
// running thread's heap, and 64-bit integer arithmetic that wraps on overflow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/runtime/operands.h"
#include "script/values/token.h"

class PrivateHeap;
class vecteur;

namespace opsupport {

using Kind = token::Kind;

// Code of a list that the list variants pass whole ("@" operator).
inline constexpr std::uint8_t kNoList = 86;
// Code of a pointer made by "&".
inline constexpr std::uint8_t kPointer = 85;

inline bool isNumber(const token* t) { return t->kind() == Kind::integer || t->kind() == Kind::real; }
// Text, integer or real: the kinds that have a plain text form.
inline bool isScalar(const token* t) { return t->kind() == Kind::text || isNumber(t); }
inline bool isList(const token* t) { return t->kind() == Kind::list; }

// The text form of a value; empty for a value without one.
std::string_view textOf(const token* t);
// The same, kept: for messages naming two values whose texts may share a buffer.
inline std::string textCopy(const token* t) { return std::string(textOf(t)); }

// The token in `slot` that the handler may change, holding the operand's value:
// the slot's own copy or owned value, or, for a borrowed operand (which belongs
// to someone else), a new value of the thread's heap put in its place.
token* writable(ZAVThread& thread, stack* operands, int slot);

// A new empty list, and a new value holding a copy of `source` (lists deep-copied),
// both made in `heap`; a missing source gives a value of kind none.
vecteur* newList(PrivateHeap* heap);
token* copyOf(PrivateHeap* heap, const token* source);

// Integer arithmetic on the two's complement: overflow wraps instead of being
// undefined.
inline std::int64_t wrapAdd(std::int64_t a, std::int64_t b) {
    return std::int64_t(std::uint64_t(a) + std::uint64_t(b));
}
inline std::int64_t wrapSub(std::int64_t a, std::int64_t b) {
    return std::int64_t(std::uint64_t(a) - std::uint64_t(b));
}
inline std::int64_t wrapMul(std::int64_t a, std::int64_t b) {
    return std::int64_t(std::uint64_t(a) * std::uint64_t(b));
}
inline std::int64_t wrapNeg(std::int64_t a) { return std::int64_t(0 - std::uint64_t(a)); }

// Moves the list a value holds into a new list of the same heap, code kept:
// the value's list is replaced by `rebuilt`, which the value takes.
void replaceList(token* holder, vecteur* rebuilt);

// Writes the result of a comparison or a logic operator (1 or 0) in slot 2 and
// pops the right operand.
void yieldTruth(ZAVThread& thread, stack* operands, bool value);

// An integer as it stands, not a pending thread result.
inline bool plainInteger(const token* t) { return t->kind() == Kind::integer && t->code() != tkcode::thr; }

// What the arithmetic, comparison and logic operators make of two integers.
inline std::int64_t intAdd(std::int64_t a, std::int64_t b) { return wrapAdd(a, b); }
inline std::int64_t intSub(std::int64_t a, std::int64_t b) { return wrapSub(a, b); }
inline std::int64_t intMul(std::int64_t a, std::int64_t b) { return wrapMul(a, b); }
// The one quotient that overflows wraps to itself; `b` is nonzero.
inline std::int64_t intDiv(std::int64_t a, std::int64_t b) { return b == -1 ? wrapNeg(a) : a / b; }
inline std::int64_t intMod(std::int64_t a, std::int64_t b) { return b == -1 ? 0 : a % b; }
inline std::int64_t intEq(std::int64_t a, std::int64_t b) { return a == b; }
inline std::int64_t intNe(std::int64_t a, std::int64_t b) { return a != b; }
inline std::int64_t intLt(std::int64_t a, std::int64_t b) { return a < b; }
inline std::int64_t intGt(std::int64_t a, std::int64_t b) { return a > b; }
inline std::int64_t intLe(std::int64_t a, std::int64_t b) { return a <= b; }
inline std::int64_t intGe(std::int64_t a, std::int64_t b) { return a >= b; }
inline std::int64_t intAnd(std::int64_t a, std::int64_t b) { return a != 0 && b != 0; }
inline std::int64_t intOr(std::int64_t a, std::int64_t b) { return a != 0 || b != 0; }

// The operators with an integer fast path, as the integer blocks name them.
enum class IntegerOp : std::uint8_t { add, sub, mul, div, mod, eq, ne, lt, gt, le, ge, logicAnd, logicOr };

// What `op` makes of two integers, as its handler does; `b` is nonzero for
// `div` and `mod`.
inline std::int64_t compute(IntegerOp op, std::int64_t a, std::int64_t b) {
    switch (op) {
        case IntegerOp::add:
            return intAdd(a, b);
        case IntegerOp::sub:
            return intSub(a, b);
        case IntegerOp::mul:
            return intMul(a, b);
        case IntegerOp::div:
            return intDiv(a, b);
        case IntegerOp::mod:
            return intMod(a, b);
        case IntegerOp::eq:
            return intEq(a, b);
        case IntegerOp::ne:
            return intNe(a, b);
        case IntegerOp::lt:
            return intLt(a, b);
        case IntegerOp::gt:
            return intGt(a, b);
        case IntegerOp::le:
            return intLe(a, b);
        case IntegerOp::ge:
            return intGe(a, b);
        case IntegerOp::logicAnd:
            return intAnd(a, b);
        case IntegerOp::logicOr:
            return intOr(a, b);
    }
    return 0;
}

// Whether a zero right operand is left to the general path (which reports it).
constexpr bool needsNonZeroRight(IntegerOp op) { return op == IntegerOp::div || op == IntegerOp::mod; }

// An operator with an integer fast path: its handler and its operation.
struct IntegerOperation {
    ZAVhandler handler;
    IntegerOp op;
};
// The operation whose handler is `handler`, or null.
const IntegerOperation* integerOperation(ZAVhandler handler);

// The fast path of an infix operator on two integers: when both operands are
// plain integers (the right one nonzero if `nonZeroRight`) and the left one may be
// written in place, `compute(left, right)` is written over it with code 0 and the
// right one popped. False leaves the stack as it was, for the general path.
template <class Compute>
inline bool integerFastPath(stack* operands, Compute&& compute, bool nonZeroRight = false) {
    const token* right = operands->get(1);
    token* left = operands->writableAt(2);
    if (right == nullptr || left == nullptr || !plainInteger(left) || !plainInteger(right)) return false;
    if (nonZeroRight && right->integer_value() == 0) return false;
    left->set_long(compute(left->integer_value(), right->integer_value()), 0);
    operands->pop();
    return true;
}

}  // namespace opsupport
