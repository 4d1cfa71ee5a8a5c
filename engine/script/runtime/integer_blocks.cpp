// Integer blocks: finding the runs of an instruction list once before it runs,
// and running one on a thread (`ZAVThread::runBlock`). A block either does
// exactly what its instructions would do, or nothing at all, leaving them to
// the instruction loop (which reports every error and handles every other kind).
#include "script/runtime/integer_blocks.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/engine_flags.h"
#include "script/front/handlers.h"
#include "script/front/instruction.h"
#include "script/front/lx_codes.h"
#include "script/runtime/zavthread.h"
#include "script/values/chains.h"
#include "script/values/listevar.h"
#include "script/values/private_heap.h"
#include "script/values/stack.h"
#include "script/values/variable.h"

namespace {

using End = IntegerBlock::End;
using opsupport::IntegerOp;
using StepFunction = bool (*)(const IntegerStep&, IntegerRegisters&);

// ---- the steps ----------------------------------------------------------------------------

inline bool load(const variable* var, std::uint8_t target, IntegerRegisters& r) {
    const token* content = var != nullptr ? var->value : nullptr;
    if (content == nullptr || !opsupport::plainInteger(content)) return false;
    r.value[target] = content->integer_value();
    r.code[target] = content->code();
    return true;
}

bool loadGlobal(const IntegerStep& step, IntegerRegisters& r) { return load(step.var, step.target, r); }

bool loadLocal(const IntegerStep& step, IntegerRegisters& r) {
    return load(r.table->cherche(step.name), step.target, r);
}

bool loadConstant(const IntegerStep& step, IntegerRegisters& r) {
    r.value[step.target] = step.constant;
    r.code[step.target] = step.code;
    return true;
}

constexpr bool needsNonZero(IntegerOp op) { return op == IntegerOp::div || op == IntegerOp::mod; }

template <IntegerOp Op>
bool applyToRegister(const IntegerStep& step, IntegerRegisters& r) {
    std::int64_t right = r.value[step.source];
    if (needsNonZero(Op) && right == 0) return false;
    r.value[step.target] = opsupport::compute(Op, r.value[step.target], right);
    r.code[step.target] = 0;
    return true;
}

// The right operand is a nonzero constant when the operator needs one.
template <IntegerOp Op>
bool applyToConstant(const IntegerStep& step, IntegerRegisters& r) {
    r.value[step.target] = opsupport::compute(Op, r.value[step.target], step.constant);
    r.code[step.target] = 0;
    return true;
}

constexpr std::size_t kOperations = std::size_t(IntegerOp::logicOr) + 1;

template <std::size_t... I>
constexpr std::array<StepFunction, kOperations> registerSteps(std::index_sequence<I...>) {
    return {&applyToRegister<IntegerOp(I)>...};
}
template <std::size_t... I>
constexpr std::array<StepFunction, kOperations> constantSteps(std::index_sequence<I...>) {
    return {&applyToConstant<IntegerOp(I)>...};
}
constexpr auto kRegisterSteps = registerSteps(std::make_index_sequence<kOperations>());
constexpr auto kConstantSteps = constantSteps(std::make_index_sequence<kOperations>());

// ---- finding the blocks -------------------------------------------------------------------

// Every token of a list other than the loop markers is an instruction.
ZAVinstbase* instructionOf(token* t) {
    std::uint8_t code = t->code();
    if (code == ZI_CLDI || code == ZI_CLDP || code == ZI_CLFI || code == ZI_CLST) return nullptr;
    return static_cast<ZAVinstbase*>(t);
}

// The handler an instruction of `kind` ("oper", "dpsw") calls; null for any other.
ZAVhandler handlerOf(const token* t, std::uint8_t kind) {
    if (t == nullptr || t->code() != kind) return nullptr;
    const LXOperateurBase* entry = t->get_oper();
    return entry != nullptr ? entry->handler : nullptr;
}

// A local is found by name at run time; "_" names are globals, always resolved.
std::optional<std::string_view> localName(const token* t) {
    const char* name = t->get_string();
    if (name == nullptr || name[0] == '\0' || name[0] == '_') return std::nullopt;
    return std::string_view(name);
}

// The step loading what a push instruction pushes, into register `target`.
std::optional<IntegerStep> loadStep(const token* t, std::uint8_t target) {
    IntegerStep step;
    step.target = target;
    switch (t->code()) {
        case ZI_ARV:
        case ZI_ARVC:
            step.run = &loadGlobal;
            step.var = t->get_variable();
            if (step.var == nullptr) return std::nullopt;
            return step;
        case ZI_ARL:
        case ZI_ARLC: {
            std::optional<std::string_view> name = localName(t);
            if (!name) return std::nullopt;
            step.run = &loadLocal;
            step.name = *name;
            return step;
        }
        case ZI_CTE:
        case ZI_CTEC:
            // Pushed as the instruction itself or a copy of it: its code goes along.
            if (t->kind() != token::Kind::integer) return std::nullopt;
            step.run = &loadConstant;
            step.constant = t->integer_value();
            step.code = t->code();
            return step;
        default:
            return std::nullopt;
    }
}

// The longest run of pushes and integer operators from `first`, as steps and
// the registers they leave; and the same after its last operator (a block
// leaving values ends there).
struct Run {
    std::vector<IntegerStep> steps;
    int depth = 0;
    int count = 0;
    const token* after = nullptr;  // the first instruction past the run
    std::size_t stepsAtLastOperation = 0;
    int depthAtLastOperation = 0;
    const token* lastOperation = nullptr;
};

void addOperation(Run& run, const opsupport::IntegerOperation& operation) {
    auto right = std::uint8_t(run.depth - 1), left = std::uint8_t(run.depth - 2);
    IntegerStep& previous = run.steps.back();
    auto op = std::size_t(operation.op);
    if (previous.run == &loadConstant && previous.target == right &&
        (!operation.nonZeroRight || previous.constant != 0)) {
        previous.run = kConstantSteps[op];
        previous.target = left;
    } else {
        IntegerStep step;
        step.run = kRegisterSteps[op];
        step.target = left;
        step.source = right;
        run.steps.push_back(step);
    }
    --run.depth;
}

Run collect(const token* first) {
    Run run;
    const token* t = first;
    for (; t != nullptr; t = t->next) {
        if (std::optional<IntegerStep> step = loadStep(t, std::uint8_t(run.depth))) {
            if (run.depth == IntegerRegisters::kCount) break;
            run.steps.push_back(*step);
            ++run.depth;
        } else if (const opsupport::IntegerOperation* operation = opsupport::integerOperation(handlerOf(t, ZI_OPER));
                   operation != nullptr && run.depth >= 2) {
            addOperation(run, *operation);
            run.stepsAtLastOperation = run.steps.size();
            run.depthAtLastOperation = run.depth;
            run.lastOperation = t;
        } else {
            break;
        }
        ++run.count;
    }
    run.after = t;
    return run;
}

// "tkpt L; dpsw @if" from `t`, with its target set.
bool isConditionAt(const token* t) {
    return t != nullptr && t->code() == ZI_TKPT && t->get_ref() != nullptr && handlerOf(t->next, ZI_DPSW) == &zavh::if_;
}

bool setTarget(const token* t, IntegerBlock& block) {
    switch (t->code()) {
        case ZI_ADV:
        case ZI_ADVC:
            block.target = t->get_variable();
            return block.target != nullptr;
        case ZI_ADL:
        case ZI_ADLC: {
            std::optional<std::string_view> name = localName(t);
            if (name) block.targetName = *name;
            return name.has_value();
        }
        default:
            return false;
    }
}

void setCondition(const token* jump, IntegerBlock& block) {
    block.jump = jump;
    block.test = jump->next;
    block.last = block.test;
}

// "X; oper ++" or "X; oper --" as a statement, or "X; run; oper =".
bool buildOnTarget(const token* t, IntegerBlock& block) {
    if (!setTarget(t, block)) return false;
    ZAVhandler next = handlerOf(t->next, ZI_OPER);
    if (next == &zavh::postinc0 || next == &zavh::postdec0) {
        block.end = End::increment;
        block.by = next == &zavh::postinc0 ? 1 : -1;
        block.covered = 2;
        block.last = t->next;
        return true;
    }
    Run run = collect(t->next);
    if (run.depth != 1 || handlerOf(run.after, ZI_OPER) != &zavh::affecte) return false;
    block.end = End::assignment;
    block.steps = std::move(run.steps);
    block.results = 1;
    block.covered = run.count + 2;
    block.last = run.after;
    return true;
}

// A run ending in a conditional jump, or leaving its values after its last operator.
bool buildOnRun(const token* t, IntegerBlock& block) {
    Run run = collect(t);
    if (run.count == 0) return false;
    if (run.depth == 1 && isConditionAt(run.after)) {
        block.end = End::condition;
        block.steps = std::move(run.steps);
        block.results = 1;
        block.covered = run.count + 2;
        setCondition(run.after, block);
        return true;
    }
    if (run.lastOperation == nullptr) return false;
    run.steps.resize(run.stepsAtLastOperation);
    block.end = End::values;
    block.steps = std::move(run.steps);
    block.results = run.depthAtLastOperation;
    block.covered = 0;
    for (const token* at = t; at != run.lastOperation->next; at = at->next) ++block.covered;
    block.last = run.lastOperation;
    return true;
}

std::unique_ptr<IntegerBlock> blockAt(const token* t) {
    auto block = std::make_unique<IntegerBlock>();
    bool made = false;
    switch (t->code()) {
        case ZI_TKPT:
            made = isConditionAt(t);
            if (made) {
                block->end = End::stackCondition;
                block->covered = 2;
                setCondition(t, *block);
            }
            break;
        case ZI_OPER:
            made = handlerOf(t, ZI_OPER) == &zavh::affecte;
            block->end = End::stackAssignment;
            block->covered = 1;
            block->last = t;
            break;
        case ZI_ADV:
        case ZI_ADVC:
        case ZI_ADL:
        case ZI_ADLC:
            made = buildOnTarget(t, *block);
            break;
        default:
            made = buildOnRun(t, *block);
            break;
    }
    return made ? std::move(block) : nullptr;
}

}  // namespace

IntegerBlocks::IntegerBlocks(const liste& program) {
    for (token* t = program.head; t != nullptr; t = t->next)
        if (ZAVinstbase* instruction = instructionOf(t)) instruction->block = nullptr;
    for (token* t = program.head; t != nullptr;) {
        ZAVinstbase* instruction = instructionOf(t);
        std::unique_ptr<IntegerBlock> block = instruction != nullptr ? blockAt(t) : nullptr;
        if (block == nullptr) {
            t = t->next;
            continue;
        }
        instruction->block = block.get();
        t = block->last->next;
        blocks.push_back(std::move(block));
    }
}

// ---- running blocks ----------------------------------------------------------------------

inline bool ZAVThread::runBlock(const IntegerBlock& block, IntegerRegisters& r, const token*& after) {
    variable* var = nullptr;
    switch (block.end) {
        case End::values:
        case End::condition:
            break;
        case End::assignment: {
            // A target that the store would not write in place leaves the block to
            // the instructions (which make its record, wait for a pending result...).
            var = block.target != nullptr ? block.target : r.table->cherche(block.targetName);
            const token* record = var != nullptr ? var->value : nullptr;
            if (record == nullptr || !heap_->isSlot(record) || record->code() == tkcode::thr) return false;
            break;
        }
        case End::increment:
        case End::stackCondition:
        case End::stackAssignment:
            return false;  // not blocks of steps
    }
    for (const IntegerStep& step : block.steps)
        if (!step.run(step, r)) return false;
    switch (block.end) {
        case End::values:
            for (int i = 0; i < block.results; ++i) operandStack->pushInteger(r.value[i], r.code[i]);
            after = block.last;
            break;
        case End::assignment:
            var->value->set_long(r.value[0], r.code[0]);
            if (dump_flag.load(std::memory_order_relaxed)) var->dumpvar(slot_);
            after = block.last;
            break;
        default:
            calls.back() = r.value[0] == 0 ? block.jump->get_ref() : block.test;
            after = calls.back();
            break;
    }
    executed += block.covered;
    current = block.last;
    return true;
}

// "X; oper ++" (or "--") on a plain integer record of this thread: the record
// moves by one, wrapping, as the increment's handler does.
inline bool ZAVThread::increment(const IntegerBlock& block, listevar* table, const token*& after) {
    variable* var = block.target != nullptr ? block.target : table->cherche(block.targetName);
    token* record = var != nullptr ? var->value : nullptr;
    if (record == nullptr || !heap_->isSlot(record) || !opsupport::plainInteger(record)) return false;
    record->set_long(opsupport::wrapAdd(record->integer_value(), block.by), 0);
    if (dump_flag.load(std::memory_order_relaxed)) var->dumpvar(slot_);
    executed += block.covered;
    current = after = block.last;
    return true;
}

// The conditional jump or the assignment alone, on values left on the operand stack.
inline bool ZAVThread::fromStack(const IntegerBlock& block, const token*& after) {
    if (block.end == End::stackAssignment) {
        if (!assignFromStack()) return false;
        after = block.last;
    } else {
        const token* condition = operandStack->get(1);
        if (condition == nullptr || !opsupport::plainInteger(condition)) return false;
        calls.back() = condition->integer_value() == 0 ? block.jump->get_ref() : block.test;
        operandStack->pop();
        after = calls.back();
    }
    executed += block.covered;
    current = block.last;
    return true;
}

bool ZAVThread::runBlocks(const IntegerBlock* block, listevar* table, const token*& after) {
    IntegerRegisters r;
    r.table = table;
    bool ran = false;
    for (;;) {
        bool done = block->end == End::increment ? increment(*block, table, after)
                    : block->end == End::stackCondition || block->end == End::stackAssignment
                        ? fromStack(*block, after)
                        : runBlock(*block, r, after);
        if (!done) return ran;
        ran = true;
        if (user_want_stop.load(std::memory_order_relaxed)) return true;
        const token* next = after->next;
        if (next != nullptr && next->code() == ZI_GOTO && next->get_ref() != nullptr) {
            ++executed;
            current = next;
            after = next->get_ref();
            if (user_want_stop.load(std::memory_order_relaxed)) return true;
            next = after->next;
        }
        block = next != nullptr ? blockOf(next) : nullptr;
        if (block == nullptr) return true;
    }
}

// "=" of a plain integer (not an owned entry) into a variable the compiler
// resolved, whose record is one of this thread's and not a pending result: the
// record takes the value as the assignment's handler would give it. False,
// with nothing done, for anything else.
bool ZAVThread::assignFromStack() {
    stack& s = *operandStack;
    const token* target = s.get(2);
    const token* value = s.get(1);
    if (target == nullptr || value == nullptr || target->code() == tkcode::tkpt || s.isOwned(1) ||
        !opsupport::plainInteger(value))
        return false;
    variable* var = target->get_variable();
    token* record = var != nullptr ? var->value : nullptr;
    if (record == nullptr || !heap_->isSlot(record) || record->code() == tkcode::thr) return false;
    record->set_long(value->integer_value(), value->code());
    dumpIfTraced(var);
    s.pop(2);
    return true;
}
