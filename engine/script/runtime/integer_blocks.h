// Integer blocks: runs of instructions that only push variables and integer
// constants and apply operators with an integer fast path, optionally ended by
// an assignment, a conditional jump or a statement increment; and compound
// assignments ("X += piece", "X = X + piece") on a variable's own text or
// integer. They are found once before a list runs and attached to the run's
// first instruction; the instruction loop then computes a whole run in a few
// registers, and runs the instructions one by one whenever a value is not of
// the kind the block expects.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "script/front/instruction.h"
#include "script/front/lx_codes.h"
#include "script/runtime/operators_support.h"

class liste;
class listevar;
class token;
class variable;

// The registers of a block being run: register k holds what the instructions
// would leave at position k of their part of the operand stack, with its code.
struct IntegerRegisters {
    static constexpr int kCount = 8;
    listevar* table;  // the current variable table (locals)
    std::int64_t value[kCount];
    std::uint8_t code[kCount];
};

// Where a step takes a value: a register, a resolved variable, a local found
// by name, or a constant with the code of its instruction.
struct IntegerOperand {
    enum class Source : std::uint8_t { computed, global, local, constant };
    Source source = Source::constant;
    std::uint8_t position = 0;  // computed: the register
    std::uint8_t code = 0;      // constant
    variable* var = nullptr;
    std::string_view name;
    std::int64_t constant = 0;
};

// One step: loads register `target` from `left`, or writes there the operator
// applied to `left` and `right`. `run` answers false when a value is not a
// plain integer or a divisor is zero, and then the block does nothing.
struct IntegerStep {
    bool (*run)(const IntegerStep& step, IntegerRegisters& r) = nullptr;
    std::uint8_t target = 0;
    IntegerOperand left, right;
};

struct IntegerBlock {
    // What the block does with what it computed:
    // - values: leaves its registers on the operand stack, as the instructions would;
    // - assignment: stores register 0 into the target ("X ... =");
    // - condition: jumps on register 0 ("... tkpt L; dpsw @if");
    // - increment: moves the target by `by` ("adv X; oper ++" or "--");
    // - stackCondition, stackAssignment: the jump or the "=" alone, on values
    //   another instruction left on the operand stack;
    // - compound: "X; <piece>; oper +=" (or "-="), or "X; X; <piece>; oper +;
    //   oper =" (or "-"), on the target's own record (a text that grows at
    //   its end, or an integer), no steps.
    // The ends of blocks run on registers come first (up to `condition`).
    enum class End : std::uint8_t {
        values,
        assignment,
        condition,
        increment,
        stackCondition,
        stackAssignment,
        compound
    };

    std::vector<IntegerStep> steps;
    int results = 0;  // registers left by the steps
    End end = End::values;
    int covered = 0;              // instructions of the block
    const token* last = nullptr;  // its last instruction
    variable* target = nullptr;   // assignment, increment: a resolved variable...
    std::string_view targetName;  // ...or a local found by name
    std::int64_t by = 0;          // increment, compound: +1 or -1
    // compound: what is added, a variable (`source` global or local) or a
    // constant, whose instruction is `constantPiece` and text `constantText`.
    IntegerOperand piece;
    const token* constantPiece = nullptr;
    std::string_view constantText;
    const token* jump = nullptr;  // conditions: the "tkpt" instruction
    const token* test = nullptr;  // conditions: the "dpsw @if" instruction

    // What may run next without going back to the instruction loop: the block
    // the following instruction starts, that instruction being the target of
    // `viaGoto` when a "goto" follows the block. Path 0 is after the block (a
    // condition's nonzero value), path 1 a condition's jump.
    struct Path {
        const IntegerBlock* block = nullptr;
        const token* viaGoto = nullptr;
    };
    Path paths[2];
};

// The integer block an instruction starts, if any. Only instructions of the
// kinds a block starts with are looked at (every token of those kinds in a
// list is a `ZAVinstbase`; loop markers are not).
inline const IntegerBlock* blockOf(const token* ip) {
    constexpr unsigned kFirst = ZI_CTE;
    constexpr std::uint64_t kStarts =
        1ULL << (ZI_CTE - kFirst) | 1ULL << (ZI_ARV - kFirst) | 1ULL << (ZI_ADV - kFirst) | 1ULL << (ZI_OPER - kFirst) |
        1ULL << (ZI_TKPT - kFirst) | 1ULL << (ZI_ARL - kFirst) | 1ULL << (ZI_ADL - kFirst) |
        1ULL << (ZI_CTEC - kFirst) | 1ULL << (ZI_ARVC - kFirst) | 1ULL << (ZI_ARLC - kFirst) |
        1ULL << (ZI_ADVC - kFirst) | 1ULL << (ZI_ADLC - kFirst);
    unsigned offset = unsigned(ip->code()) - kFirst;
    if (offset >= 64 || ((kStarts >> offset) & 1) == 0) return nullptr;
    return static_cast<const ZAVinstbase*>(ip)->block;
}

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
