// Integer blocks: runs of instructions that only push variables and integer
// constants and apply operators with an integer fast path, optionally ended by
// an assignment, a conditional jump or a statement increment. They are found
// once before a list runs and attached to the run's first instruction; the
// instruction loop then computes a whole run on an array of integers, and runs
// the instructions one by one whenever a value is not a plain integer.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "script/runtime/operators_support.h"

class liste;
class token;
class variable;

// One step of a block: a push (a resolved variable, a local found by name, a
// constant) or an operator applied to the two values on top.
struct IntegerStep {
    enum class Kind : std::uint8_t { global, local, constant, operation };
    Kind kind = Kind::constant;
    opsupport::IntegerOp op = opsupport::IntegerOp::add;
    bool nonZeroRight = false;
    std::uint8_t code = 0;  // the code a constant is pushed with
    variable* var = nullptr;
    std::string_view name;  // a local
    std::int64_t value = 0;
};

struct IntegerBlock {
    // What the block does with what it computed:
    // - values: leaves them on the operand stack, as the pushes and operators would;
    // - assignment: stores its one value into the target ("X ... =");
    // - condition: jumps on its one value ("... tkpt L; dpsw @if");
    // - increment: moves the target by `by` ("adv X; oper ++" or "--");
    // - stackCondition, stackAssignment: the jump or the "=" alone, on values
    //   another instruction left on the operand stack.
    enum class End : std::uint8_t { values, assignment, condition, increment, stackCondition, stackAssignment };

    // Deepest stack of values a block uses.
    static constexpr int kDeepest = 8;

    std::vector<IntegerStep> steps;
    End end = End::values;
    int covered = 0;              // instructions of the block
    const token* last = nullptr;  // its last instruction
    variable* target = nullptr;   // assignment, increment: a resolved variable...
    std::string_view targetName;  // ...or a local found by name
    std::int64_t by = 0;          // increment: +1 or -1
    const token* jump = nullptr;  // conditions: the "tkpt" instruction
    const token* test = nullptr;  // conditions: the "dpsw @if" instruction
};

// The blocks of one instruction list. Making it attaches each block to its
// first instruction and clears every other instruction's block, so a list run
// again by another machine is annotated anew; it must be made before any thread
// runs the list and live as long as the list runs.
class IntegerBlocks {
public:
    explicit IntegerBlocks(const liste& program);
    IntegerBlocks(const IntegerBlocks&) = delete;
    IntegerBlocks& operator=(const IntegerBlocks&) = delete;

    std::size_t size() const { return blocks.size(); }

private:
    std::vector<std::unique_ptr<IntegerBlock>> blocks;
};
