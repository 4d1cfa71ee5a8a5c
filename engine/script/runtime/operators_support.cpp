// Operand access and small value helpers shared by the operator handlers.
#include "script/runtime/operators_support.h"

#include "script/front/handlers.h"
#include "script/values/phtoken.h"
#include "script/values/stack.h"
#include "script/values/vecteur.h"

namespace opsupport {

std::string_view textOf(const token* t) {
    // A null token, or one whose get_string gives null, becomes an empty view, so callers can
    // format or compare it without a null test.
    const char* text = t != nullptr ? t->get_string() : nullptr;
    return text != nullptr ? std::string_view(text) : std::string_view("");
}

token* writable(ZAVThread& thread, stack* operands, int slot) {
    token* in = operands->get(slot);
    if (in == nullptr) internalError("opérande absent de la pile");
    // A copy or owned slot is changed in place, except when it holds a pending thread result (code
    // thr), which is always replaced by a fresh copy.
    if ((operands->isCopy(slot) || operands->isOwned(slot)) && in->code() != tkcode::thr) return in;
    token* made = copyOf(thread.heap(), in);
    // The copy takes the slot's place, so the borrowed token itself is never written.
    operands->setptr(slot, made);
    return made;
}

vecteur* newList(PrivateHeap* heap) { return new (heap) vecteur(heap); }

token* copyOf(PrivateHeap* heap, const token* source) {
    auto* copy = new (heap) phtoken(heap);
    if (source == nullptr) return copy;
    // If init throws, the half-built copy is deleted before the exception propagates, so no
    // partial value is left in the heap.
    try {
        copy->init(source, 0);
    } catch (...) {
        delete copy;
        throw;
    }
    return copy;
}

void replaceList(token* holder, vecteur* rebuilt) {
    std::uint8_t code = holder->code();  // a protected list stays protected
    holder->set_vecteur(rebuilt);
    holder->set_code(code);
}

void yieldTruth(ZAVThread& thread, stack* operands, bool value) { yieldInteger(thread, operands, 2, value ? 1 : 0); }

const IntegerOperation* integerOperation(ZAVhandler handler) {
    using enum IntegerOp;
    static constexpr IntegerOperation kOperations[] = {
        {&zavh::plus, add},     {&zavh::moins, sub},  {&zavh::multiplie, mul}, {&zavh::divise, div},
        {&zavh::modulo, mod},   {&zavh::egalite, eq}, {&zavh::different, ne},  {&zavh::inferieur, lt},
        {&zavh::superieur, gt}, {&zavh::infegal, le}, {&zavh::supegal, ge},    {&zavh::et, logicAnd},
        {&zavh::ou, logicOr},
    };
    // A linear scan of the thirteen entries; a handler not in the table answers null.
    for (const IntegerOperation& operation : kOperations)
        if (operation.handler == handler) return &operation;
    return nullptr;
}

}  // namespace opsupport
