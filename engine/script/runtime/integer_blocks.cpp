// Integer blocks: finding the runs of an instruction list once before it runs,
// and running them on a thread (`ZAVThread::runBlocks`). A block either does
// exactly what its instructions would do, or nothing at all, leaving them to
// the instruction loop (which reports every error and handles every other kind).
#include "script/runtime/integer_blocks.h"

#include <algorithm>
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

using Source = IntegerOperand::Source;

// The value of an operand when it is a plain integer, with its code.
template <Source S>
inline bool fetch(const IntegerOperand& operand, const IntegerRegisters& r, std::int64_t& value, std::uint8_t& code) {
    if constexpr (S == Source::computed) {
        value = r.value[operand.position];
        code = r.code[operand.position];
        return true;
    } else if constexpr (S == Source::constant) {
        value = operand.constant;
        code = operand.code;
        return true;
    } else {
        // A resolved variable is never null; a local may be unknown.
        const variable* var = S == Source::global ? operand.var : r.table->cherche(operand.name);
        const token* content = S == Source::global || var != nullptr ? var->value : nullptr;
        if (content == nullptr || !opsupport::plainInteger(content)) return false;
        value = content->integer_value();
        code = content->code();
        return true;
    }
}

template <Source S>
bool loadStep(const IntegerStep& step, IntegerRegisters& r) {
    return fetch<S>(step.left, r, r.value[step.target], r.code[step.target]);
}

template <IntegerOp Op, Source L, Source R>
bool applyStep(const IntegerStep& step, IntegerRegisters& r) {
    std::int64_t left, right;
    std::uint8_t code;
    if (!fetch<L>(step.left, r, left, code) || !fetch<R>(step.right, r, right, code)) return false;
    if (opsupport::needsNonZeroRight(Op) && right == 0) return false;
    r.value[step.target] = opsupport::compute(Op, left, right);
    r.code[step.target] = 0;
    return true;
}

constexpr std::size_t kOperations = std::size_t(IntegerOp::logicOr) + 1;
constexpr std::size_t kSources = std::size_t(Source::constant) + 1;

template <std::size_t I>
constexpr StepFunction applyAt() {
    return &applyStep<IntegerOp(I / (kSources * kSources)), Source(I / kSources % kSources), Source(I % kSources)>;
}
template <std::size_t... I>
constexpr std::array<StepFunction, sizeof...(I)> applyTable(std::index_sequence<I...>) {
    return {applyAt<I>()...};
}
// The step of each operator and pair of operand sources.
constexpr auto kApplySteps = applyTable(std::make_index_sequence<kOperations * kSources * kSources>());
constexpr std::array<StepFunction, kSources> kLoadSteps = {&loadStep<Source::computed>, &loadStep<Source::global>,
                                                           &loadStep<Source::local>, &loadStep<Source::constant>};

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

// The operand a push instruction pushes, when it may be a plain integer.
std::optional<IntegerOperand> pushed(const token* t) {
    IntegerOperand operand;
    switch (t->code()) {
        case ZI_ARV:
        case ZI_ARVC:
            operand.source = Source::global;
            operand.var = t->get_variable();
            if (operand.var == nullptr) return std::nullopt;
            return operand;
        case ZI_ARL:
        case ZI_ARLC: {
            std::optional<std::string_view> name = localName(t);
            if (!name) return std::nullopt;
            operand.source = Source::local;
            operand.name = *name;
            return operand;
        }
        case ZI_CTE:
        case ZI_CTEC:
            // Pushed as the instruction itself or a copy of it: its code goes along.
            if (t->kind() != token::Kind::integer) return std::nullopt;
            operand.source = Source::constant;
            operand.constant = t->integer_value();
            operand.code = t->code();
            return operand;
        default:
            return std::nullopt;
    }
}

// The longest run of pushes and integer operators from `first`: the steps of
// its operators and the operands it leaves (pushes are read where they are
// used); and the same after its last operator (a block leaving values ends there).
struct Run {
    std::vector<IntegerStep> steps;
    std::vector<IntegerOperand> stack;
    int count = 0;
    const token* after = nullptr;  // the first instruction past the run
    std::size_t stepsAtLastOperation = 0;
    std::vector<IntegerOperand> stackAtLastOperation;
    const token* lastOperation = nullptr;
};

void addOperation(Run& run, IntegerOp op) {
    IntegerStep step;
    step.right = run.stack.back();
    run.stack.pop_back();
    step.left = run.stack.back();
    run.stack.pop_back();
    step.target = std::uint8_t(run.stack.size());
    step.run = kApplySteps[(std::size_t(op) * kSources + std::size_t(step.left.source)) * kSources +
                           std::size_t(step.right.source)];
    run.steps.push_back(step);
    IntegerOperand result;
    result.source = Source::computed;
    result.position = step.target;
    run.stack.push_back(result);
}

Run collect(const token* first) {
    Run run;
    const token* t = first;
    for (; t != nullptr; t = t->next) {
        if (std::optional<IntegerOperand> operand = pushed(t)) {
            if (run.stack.size() == IntegerRegisters::kCount) break;
            operand->position = std::uint8_t(run.stack.size());
            run.stack.push_back(*operand);
        } else if (const opsupport::IntegerOperation* operation = opsupport::integerOperation(handlerOf(t, ZI_OPER));
                   operation != nullptr && run.stack.size() >= 2) {
            addOperation(run, operation->op);
            run.stepsAtLastOperation = run.steps.size();
            run.stackAtLastOperation = run.stack;
            run.lastOperation = t;
        } else {
            break;
        }
        ++run.count;
    }
    run.after = t;
    return run;
}

// The block's steps: those of the run, then a load of each value it leaves
// that no operator read, into its register.
void setSteps(IntegerBlock& block, std::vector<IntegerStep> steps, const std::vector<IntegerOperand>& left) {
    for (const IntegerOperand& operand : left) {
        if (operand.source == Source::computed) continue;
        IntegerStep load;
        load.run = kLoadSteps[std::size_t(operand.source)];
        load.target = operand.position;
        load.left = operand;
        steps.push_back(load);
    }
    block.steps = std::move(steps);
    block.results = int(left.size());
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

// The piece of "X; <piece>; oper +=": a variable, or a text or integer constant.
bool setPiece(const token* push, IntegerBlock& block) {
    if (push->code() == ZI_CTE || push->code() == ZI_CTEC) {
        if (push->kind() != token::Kind::text && push->kind() != token::Kind::integer) return false;
        block.piece.source = Source::constant;
        block.constantPiece = push;
        if (push->kind() == token::Kind::text) block.constantText = opsupport::textOf(push);
        return true;
    }
    std::optional<IntegerOperand> operand = pushed(push);
    if (!operand || operand->source == Source::constant) return false;
    block.piece = *operand;
    return true;
}

// "X; <piece>; oper +=" or "-=", the target already set.
bool buildCompound(const token* t, IntegerBlock& block) {
    const token* push = t->next;
    ZAVhandler op = push != nullptr ? handlerOf(push->next, ZI_OPER) : nullptr;
    if ((op != &zavh::plusegal && op != &zavh::moinsegal) || !setPiece(push, block)) return false;
    block.end = End::compound;
    block.by = op == &zavh::plusegal ? 1 : -1;
    block.covered = 3;
    block.last = push->next;
    return true;
}

// Whether the push `again` reads the variable the target `t` names.
bool sameVariable(const token* t, const token* again) {
    switch (again->code()) {
        case ZI_ARV:
        case ZI_ARVC:
            return (t->code() == ZI_ADV || t->code() == ZI_ADVC) && again->get_variable() == t->get_variable();
        case ZI_ARL:
        case ZI_ARLC: {
            std::optional<std::string_view> name = localName(again);
            return (t->code() == ZI_ADL || t->code() == ZI_ADLC) && name && *name == localName(t);
        }
        default:
            return false;
    }
}

// "X; X; <piece>; oper +; oper =" (or "-"): "X = X + piece" does what
// "X += piece" does, the target already set.
bool buildSelfCompound(const token* t, IntegerBlock& block) {
    const token* again = t->next;
    const token* push = again != nullptr && sameVariable(t, again) ? again->next : nullptr;
    const token* operation = push != nullptr ? push->next : nullptr;
    ZAVhandler op = handlerOf(operation, ZI_OPER);
    if ((op != &zavh::plus && op != &zavh::moins) || handlerOf(operation->next, ZI_OPER) != &zavh::affecte ||
        !setPiece(push, block))
        return false;
    block.end = End::compound;
    block.by = op == &zavh::plus ? 1 : -1;
    block.covered = 5;
    block.last = operation->next;
    return true;
}

// "X; oper ++" or "X; oper --" as a statement, "X; <piece>; oper +=" (or
// "-="), "X; X; <piece>; oper +; oper =" (or "-"), or "X; run; oper =".
bool buildOnTarget(const token* t, IntegerBlock& block) {
    if (!setTarget(t, block)) return false;
    if (buildCompound(t, block) || buildSelfCompound(t, block)) return true;
    ZAVhandler next = handlerOf(t->next, ZI_OPER);
    if (next == &zavh::postinc0 || next == &zavh::postdec0) {
        block.end = End::increment;
        block.by = next == &zavh::postinc0 ? 1 : -1;
        block.covered = 2;
        block.last = t->next;
        return true;
    }
    Run run = collect(t->next);
    if (run.stack.size() != 1 || handlerOf(run.after, ZI_OPER) != &zavh::affecte) return false;
    block.end = End::assignment;
    setSteps(block, std::move(run.steps), run.stack);
    block.covered = run.count + 2;
    block.last = run.after;
    return true;
}

// A run ending in a conditional jump, or leaving its values after its last operator.
bool buildOnRun(const token* t, IntegerBlock& block) {
    Run run = collect(t);
    if (run.count == 0) return false;
    if (run.stack.size() == 1 && isConditionAt(run.after)) {
        block.end = End::condition;
        setSteps(block, std::move(run.steps), run.stack);
        block.covered = run.count + 2;
        setCondition(run.after, block);
        return true;
    }
    if (run.lastOperation == nullptr) return false;
    run.steps.resize(run.stepsAtLastOperation);
    block.end = End::values;
    setSteps(block, std::move(run.steps), run.stackAtLastOperation);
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

// What follows `after`, where execution goes on: the block its successor
// starts, through a "goto" when the successor is one.
IntegerBlock::Path pathFrom(const token* after) {
    IntegerBlock::Path path;
    const token* next = after->next;
    if (next != nullptr && next->code() == ZI_GOTO && next->get_ref() != nullptr) {
        path.viaGoto = next;
        next = next->get_ref()->next;
    }
    path.block = next != nullptr ? blockOf(next) : nullptr;
    return path;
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
    for (const std::unique_ptr<IntegerBlock>& block : blocks) {
        bool conditional = block->end == End::condition || block->end == End::stackCondition;
        block->paths[0] = pathFrom(conditional ? block->test : block->last);
        if (conditional) block->paths[1] = pathFrom(block->jump->get_ref());
    }
}

// ---- running blocks ----------------------------------------------------------------------

// The path a condition takes: 0 on a nonzero value (on after the test), 1 on
// zero (the jump).
inline int conditionPath(std::int64_t value) { return value == 0 ? 1 : 0; }

inline int ZAVThread::runBlock(const IntegerBlock& block, IntegerRegisters& r, const token*& after) {
    variable* var = nullptr;
    if (block.end == End::assignment) {
        // A target that the store would not write in place leaves the block to
        // the instructions (which make its record, wait for a pending result...).
        var = block.target != nullptr ? block.target : r.table->cherche(block.targetName);
        const token* record = var != nullptr ? var->value : nullptr;
        if (record == nullptr || !heap_->isSlot(record) || record->code() == tkcode::thr) return kBlockFailed;
    }
    for (const IntegerStep& step : block.steps)
        if (!step.run(step, r)) return kBlockFailed;
    int path = 0;
    switch (block.end) {
        case End::values:
            for (int i = 0; i < block.results; ++i) operandStack->pushInteger(r.value[i], r.code[i]);
            after = block.last;
            break;
        case End::assignment:
            var->value->set_long(r.value[0], r.code[0]);
            dumpIfTraced(var);
            after = block.last;
            break;
        default:
            path = conditionPath(r.value[0]);
            calls.back() = path != 0 ? block.jump->get_ref() : block.test;
            after = calls.back();
            break;
    }
    executed += block.covered;
    current = block.last;
    return path;
}

// "X; oper ++" (or "--") on a plain integer record of this thread: the record
// moves by one, wrapping, as the increment's handler does.
inline int ZAVThread::increment(const IntegerBlock& block, listevar* table, const token*& after) {
    variable* var = block.target != nullptr ? block.target : table->cherche(block.targetName);
    token* record = var != nullptr ? var->value : nullptr;
    if (record == nullptr || !heap_->isSlot(record) || !opsupport::plainInteger(record)) return kBlockFailed;
    record->set_long(opsupport::wrapAdd(record->integer_value(), block.by), 0);
    dumpIfTraced(var);
    executed += block.covered;
    current = after = block.last;
    return 0;
}

// The record a compound's piece names, or null.
inline const token* pieceOf(const IntegerBlock& block, listevar* table) {
    switch (block.piece.source) {
        case Source::global:
            return block.piece.var->value;
        case Source::local: {
            const variable* var = table->cherche(block.piece.name);
            return var != nullptr ? var->value : nullptr;
        }
        default:
            return block.constantPiece;
    }
}

// "X += piece" (or "-=", "X = X + piece", "X = X - piece") where X's record
// is one of this thread's, not a pending result, and another record than the
// piece's: a text that takes a text at its end (the buffer doubling as it
// grows), or an integer that takes a plain integer, wrapping; both with code
// 0, as the "+" and "-" handlers leave them. Any other pair (a text minus,
// numbers and texts mixed, reals, lists) is left to the instructions.
inline int ZAVThread::compound(const IntegerBlock& block, listevar* table, const token*& after) {
    variable* var = block.target != nullptr ? block.target : table->cherche(block.targetName);
    token* record = var != nullptr ? var->value : nullptr;
    if (record == nullptr || !heap_->isSlot(record) || record->code() == tkcode::thr) return kBlockFailed;
    const token* piece = pieceOf(block, table);
    if (piece == nullptr || piece == record || piece->code() == tkcode::thr) return kBlockFailed;
    bool text = block.by > 0 && record->kind() == token::Kind::text && piece->kind() == token::Kind::text;
    if (!text && !(opsupport::plainInteger(record) && opsupport::plainInteger(piece))) return kBlockFailed;
    executed += block.covered;
    current = after = block.last;
    if (!text) {
        std::int64_t value = record->integer_value(), by = piece->integer_value();
        record->set_long(block.by > 0 ? opsupport::wrapAdd(value, by) : opsupport::wrapSub(value, by), 0);
    } else if (piece == block.constantPiece) {
        record->add_string(block.constantText);
    } else {
        record->add_string(opsupport::textOf(piece));
    }
    dumpIfTraced(var);
    return 0;
}

// The conditional jump or the assignment alone, on values left on the operand stack.
inline int ZAVThread::fromStack(const IntegerBlock& block, const token*& after) {
    int path = 0;
    if (block.end == End::stackAssignment) {
        if (!assignFromStack()) return kBlockFailed;
        after = block.last;
    } else {
        const token* condition = operandStack->get(1);
        if (condition == nullptr || !opsupport::plainInteger(condition)) return kBlockFailed;
        path = conditionPath(condition->integer_value());
        calls.back() = path != 0 ? block.jump->get_ref() : block.test;
        operandStack->pop();
        after = calls.back();
    }
    executed += block.covered;
    current = block.last;
    return path;
}

// Where a block's path leads: counts the "goto" on the way, and answers the
// next block, or null when the instruction loop takes over (also on a stop request).
inline const IntegerBlock* ZAVThread::follow(const IntegerBlock& block, int taken, const token*& after) {
    if (user_want_stop.load(std::memory_order_relaxed)) return nullptr;
    const IntegerBlock::Path& path = block.paths[taken];
    if (path.viaGoto != nullptr) {
        ++executed;
        current = path.viaGoto;
        after = path.viaGoto->get_ref();
        if (user_want_stop.load(std::memory_order_relaxed)) return nullptr;
    }
    return path.block;
}

ZAVThread::FailedBlock& ZAVThread::failedEntry(const IntegerBlock* block) {
    auto address = reinterpret_cast<std::uintptr_t>(block);
    return failedBlocks[((address >> 4) ^ (address >> 9)) % kFailedBlocks];
}

void ZAVThread::blockFailed(const IntegerBlock* block) {
    constexpr std::uint8_t kLongestStreak = 6;
    FailedBlock& entry = failedEntry(block);
    if (entry.block != block) entry = FailedBlock{block, 0, 0};
    if (entry.streak < kLongestStreak) ++entry.streak;
    entry.skips = std::uint8_t((1u << entry.streak) - 1);
}

void ZAVThread::skipNextStart(const IntegerBlock* block) {
    FailedBlock& entry = failedEntry(block);
    if (entry.block != block) entry = FailedBlock{block, 0, 0};
    entry.skips = std::max<std::uint8_t>(entry.skips, 1);
}

// A block on values of the operand stack mostly follows a handler's work, and
// most often leads back to it: it runs without the chain's setup. A block that
// failed lately is skipped (its instructions run one by one, as after a failure).
bool ZAVThread::runBlocks(const IntegerBlock* block, listevar* table, const token*& after) {
    FailedBlock& entry = failedEntry(block);
    if (entry.block == block) {
        if (entry.skips > 0) {
            --entry.skips;
            return false;
        }
    }
    bool ran;
    if (block->end != End::stackCondition && block->end != End::stackAssignment) {
        ran = runChain(block, table, after);
    } else {
        int path = fromStack(*block, after);
        ran = path != kBlockFailed;
        if (ran)
            if (const IntegerBlock* next = follow(*block, path, after)) runChain(next, table, after);
    }
    if (!ran)
        blockFailed(block);
    else if (entry.block == block)
        entry.streak = 0;
    return ran;
}

bool ZAVThread::runChain(const IntegerBlock* block, listevar* table, const token*& after) {
    IntegerRegisters r;
    r.table = table;
    bool ran = false;
    for (;;) {
        // The blocks on registers first: a loop of integer statements is mostly those.
        End end = block->end;
        int path = end <= End::condition   ? runBlock(*block, r, after)
                   : end == End::increment ? increment(*block, table, after)
                   : end == End::compound  ? compound(*block, table, after)
                                           : fromStack(*block, after);
        if (path == kBlockFailed) {
            // Its instructions run next: a second try on the same values is skipped.
            if (ran) skipNextStart(block);
            return ran;
        }
        ran = true;
        block = follow(*block, path, after);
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
