// Calls: user functions (a new local table and a call record), parameter
// binding and return; `thread` functions (a slot reserved for the child, its
// parameters copied into the child's heap, one future per expected result) and
// the child's delivery of its results.
#include <memory>

#include "script/front/catalogue.h"
#include "script/front/handlers.h"
#include "script/runtime/operands.h"
#include "script/runtime/zavvm.h"
#include "script/values/listevar.h"
#include "script/values/phtoken.h"

namespace {

// Where a function's code starts: its catalogue entry's entry point (the
// instruction after which its parameter code runs).
const token* entryPoint(const LXOperateurBase& called) {
    const token* at = static_cast<const LXOperateur&>(called).entry;
    if (at == nullptr) internalError("fonction sans point d'entrée");
    return at;
}

// The name a parameter operand carries (a name, or a variable record).
std::string_view parameterName(const token* name) {
    const char* text = name->get_string();
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// Binds the child's parameters in its table. Operands: arguments, call
// reference, parameter names (the counts already popped).
void bindParameters(ZAVThread& thread, stack* operands, listevar& table, int child, int n) {
    for (int i = 1; i <= n; ++i) {
        variable* parameter = table.addvar(parameterName(operand(operands, i)));
        thread.vm().Liaison(parameter, operand(operands, n + 1 + i), child);
    }
}

}  // namespace

void zavh::userfct(ZAVThread& thread, stack*, listevar*, const LXOperateurBase& self) {
    const token* entry = entryPoint(self);
    if (!thread.allGlobal()) thread.pushTable(std::make_unique<listevar>(thread.localVarSize()));
    thread.pushCall(entry);
}

// Operands: the arguments, the parameter names, the parameter count. The
// first parameter takes the first argument.
void zavh::liaison(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    int n = operandCount(operands);
    operands->pop();
    for (int i = 1; i <= n; ++i) thread.store(thread.targetVariable(operand(operands, i)), n + i);
    operands->pop(2 * n);
}

void zavh::return_(ZAVThread& thread, stack*, listevar*, const LXOperateurBase&) {
    if (!thread.allGlobal()) {
        // Children still owe results to futures of the local table: they are
        // collected before the table goes.
        thread.waitForChildren();
        thread.popTable();
    }
    thread.popCall();
}

void zavh::Tuserfct(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase& self) {
    const token* call = thread.currentInstruction();
    thread.pushCall(entryPoint(self));
    operands->pushptrc(const_cast<token*>(call));
}

// Runs on the caller. Operands: arguments, call reference, parameter names,
// parameter count, result count; leaves one future per result.
void zavh::Tliaison(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    ZAVVM& vm = thread.vm();
    // A stop request while every slot is busy interrupts this instruction, which
    // a resume performs again: nothing is popped before the slot is had.
    int child = vm.ReserveThread(thread.slot());
    int r = 0;
    std::unique_ptr<listevar> table;
    std::string name;
    try {
        table = std::make_unique<listevar>(thread.localVarSize());
        r = int(operand(operands, 1)->get_long());
        int n = int(operand(operands, 2)->get_long());
        operands->pop(2);
        const char* called = operand(operands, n + 1)->get_string();
        name = called != nullptr ? called : "";
        bindParameters(thread, operands, *table, child, n);
        operands->pop(2 * n + 1);
    } catch (...) {
        vm.cancelReservation(child);
        throw;
    }
    if (r > 0) vm.expectResults(thread.slot(), child);
    for (int i = 0; i < r; ++i) {
        auto* future = new (thread.heap()) tokenfutur(thread.heap(), &vm, child, thread.slot());
        operands->pushptr(future);
        vm.addFutureTarget(child, future);
    }
    vm.StartThread(name, child, thread.slot(), thread.currentInstruction(), table.release());
    thread.popCall();
}

// Runs on the child at the end of the function: its results (on top of its
// operand stack) go to the caller's futures.
void zavh::Treturn(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    ZAVVM& vm = thread.vm();
    if (vm.hasFutureTargets(thread.slot())) {
        // The caller reads only finished values: pending results of this
        // thread's own children are waited for first.
        for (int slot = 1; slot <= vm.futureTargetCount(thread.slot()) && slot <= operands->count(); ++slot)
            operand(operands, slot);
        vm.deliverResults(thread.slot());
    }
    thread.waitForChildren();
    thread.popTable();
    thread.popCall();
}
