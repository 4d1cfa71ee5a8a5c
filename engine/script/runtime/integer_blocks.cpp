// Integer blocks: finding the runs of an instruction list once before it runs,
// and running one on a thread (`ZAVThread::runBlock`). A block either does
// exactly what its instructions would do, or nothing at all, leaving them to
// the instruction loop (which reports every error and handles every other kind).
#include "script/runtime/integer_blocks.h"

#include <optional>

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
using Kind = IntegerStep::Kind;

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

std::optional<IntegerStep> pushStep(const token* t) {
    IntegerStep step;
    switch (t->code()) {
        case ZI_ARV:
        case ZI_ARVC:
            step.kind = Kind::global;
            step.var = t->get_variable();
            if (step.var == nullptr) return std::nullopt;
            return step;
        case ZI_ARL:
        case ZI_ARLC: {
            std::optional<std::string_view> name = localName(t);
            if (!name) return std::nullopt;
            step.kind = Kind::local;
            step.name = *name;
            return step;
        }
        case ZI_CTE:
        case ZI_CTEC:
            // Pushed as the instruction itself or a copy of it: its code goes along.
            if (t->kind() != token::Kind::integer) return std::nullopt;
            step.kind = Kind::constant;
            step.value = t->integer_value();
            step.code = t->code();
            return step;
        default:
            return std::nullopt;
    }
}

// The longest run of pushes and integer operators from `first`, and what it
// was after its last operator (a block leaving values ends there).
struct Run {
    std::vector<IntegerStep> steps;
    int count = 0;
    int depth = 0;
    const token* after = nullptr;  // the first instruction past the run
    std::size_t stepsToLastOperation = 0;
    int depthAtLastOperation = 0;
    const token* lastOperation = nullptr;
};

Run collect(const token* first) {
    Run run;
    const token* t = first;
    for (; t != nullptr; t = t->next) {
        if (std::optional<IntegerStep> push = pushStep(t)) {
            if (run.depth == IntegerBlock::kDeepest) break;
            ++run.depth;
            run.steps.push_back(*push);
        } else if (const opsupport::IntegerOperation* operation = opsupport::integerOperation(handlerOf(t, ZI_OPER));
                   operation != nullptr && run.depth >= 2) {
            --run.depth;
            IntegerStep step;
            step.kind = Kind::operation;
            step.op = operation->op;
            step.nonZeroRight = operation->nonZeroRight;
            run.steps.push_back(step);
            run.stepsToLastOperation = run.steps.size();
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
        block.covered = run.count + 2;
        setCondition(run.after, block);
        return true;
    }
    if (run.lastOperation == nullptr) return false;
    run.steps.resize(run.stepsToLastOperation);
    block.end = End::values;
    block.steps = std::move(run.steps);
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

// ---- running a block ---------------------------------------------------------------------

bool ZAVThread::runBlock(const IntegerBlock& block, listevar* table, const token*& after) {
    stack& s = *operandStack;
    // A target that the store would not write in place leaves the block to the
    // instructions (which make its record, wait for a pending result, ...).
    variable* var = nullptr;
    if (block.end == End::assignment || block.end == End::increment) {
        var = block.target != nullptr ? block.target : table->cherche(block.targetName);
        token* record = var != nullptr ? var->value : nullptr;
        if (record == nullptr || !heap_->isSlot(record) || record->code() == tkcode::thr) return false;
        if (block.end == End::increment && !opsupport::plainInteger(record)) return false;
    }
    std::int64_t values[IntegerBlock::kDeepest];
    std::uint8_t codes[IntegerBlock::kDeepest];
    int top = 0;
    for (const IntegerStep& step : block.steps) {
        switch (step.kind) {
            case Kind::global:
            case Kind::local: {
                const variable* read = step.kind == Kind::global ? step.var : table->cherche(step.name);
                const token* value = read != nullptr ? read->value : nullptr;
                if (value == nullptr || !opsupport::plainInteger(value)) return false;
                values[top] = value->integer_value();
                codes[top++] = value->code();
                break;
            }
            case Kind::constant:
                values[top] = step.value;
                codes[top++] = step.code;
                break;
            case Kind::operation: {
                std::int64_t right = values[--top];
                if (step.nonZeroRight && right == 0) return false;
                values[top - 1] = opsupport::compute(step.op, values[top - 1], right);
                codes[top - 1] = 0;
                break;
            }
        }
    }
    switch (block.end) {
        case End::values:
            for (int i = 0; i < top; ++i) s.pushInteger(values[i], codes[i]);
            break;
        case End::assignment:
            var->value->set_long(values[0], codes[0]);
            dumpIfTraced(var);
            break;
        case End::increment:
            var->value->set_long(opsupport::wrapAdd(var->value->integer_value(), block.by), 0);
            dumpIfTraced(var);
            break;
        case End::condition:
            calls.back() = values[0] == 0 ? block.jump->get_ref() : block.test;
            break;
        case End::stackCondition: {
            const token* condition = s.get(1);
            if (condition == nullptr || !opsupport::plainInteger(condition)) return false;
            calls.back() = condition->integer_value() == 0 ? block.jump->get_ref() : block.test;
            s.pop();
            break;
        }
        case End::stackAssignment:
            if (!assignFromStack()) return false;
            break;
    }
    executed += block.covered - 1;
    current = block.last;
    after = block.end == End::condition || block.end == End::stackCondition ? calls.back() : block.last;
    return true;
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
