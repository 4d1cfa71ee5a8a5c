// Operand reading and result writing shared by every handler.
#include "script/runtime/operands.h"

#include <stdexcept>
#include <string>

#include "script/values/phtoken.h"
#include "script/values/vecteur.h"

void missingOperand() { internalError("opérande absent de la pile"); }

int operandCount(const stack* operands) { return int(operand(operands, 1)->get_long()); }

token* resultToken(ZAVThread& thread, stack* operands, int slot) {
    if (slot == 0) {
        auto* made = new (thread.heap()) phtoken(thread.heap());
        operands->pushptr(made);
        return made;
    }
    if (operands->isCopy(slot) || operands->isOwned(slot)) {
        token* in = operands->get(slot);
        // A pending result is the child's to fill; the handler's result goes elsewhere.
        if (in != nullptr && in->code() != tkcode::thr) return in;
    }
    auto* made = new (thread.heap()) phtoken(thread.heap());
    operands->setptr(slot, made);
    return made;
}

namespace {

// Writes through `write` into slot `count` and pops the operands above it.
template <class Write>
void yield(ZAVThread& thread, stack* operands, int count, Write&& write) {
    write(*resultToken(thread, operands, count));
    if (count > 1) operands->pop(count - 1);
}

}  // namespace

void yieldInteger(ZAVThread& thread, stack* operands, int count, std::int64_t value) {
    yield(thread, operands, count, [&](token& t) { t.set_long(value, 0); });
}

void yieldReal(ZAVThread& thread, stack* operands, int count, double value) {
    yield(thread, operands, count, [&](token& t) { t.set_double(value); });
}

void yieldText(ZAVThread& thread, stack* operands, int count, std::string_view text) {
    // The text may live in an operand that the write replaces: keep a copy first.
    std::string kept(text);
    yield(thread, operands, count, [&](token& t) { t.set_string(kept); });
}

void yieldList(ZAVThread& thread, stack* operands, int count, vecteur* list) {
    yield(thread, operands, count, [&](token& t) {
        if (list->heap() == thread.heap()) {
            t.set_vecteur(list);
        } else {
            t.set_vecteur(copy_list(thread.heap(), list));
            delete list;
        }
    });
}

void yieldCopy(ZAVThread& thread, stack* operands, int count, const token* value) {
    if (count > 0 && operands->get(count) == value) {
        if (count > 1) operands->pop(count - 1);
        return;
    }
    yield(thread, operands, count, [&](token& t) { t.init(value, 0); });
}

void internalError(std::string_view what) { throw std::runtime_error(std::string(what)); }
