// One instruction of a compiled ZAV program (`ZAVinstbase`): a token holding
// the instruction's value and kind, with its number in the list, the source
// line it came from and, for "fter", how the base's operands are passed.
#pragma once

#include <cstdint>

#include "script/front/lx_codes.h"
#include "script/front/lxtoken.h"
#include "script/values/token.h"

class LLligne;
class UnitArena;
struct IntegerBlock;
struct LXOperateur;

class ZAVinstbase : public LXtoken {
public:
    // A copy of `value` (kind 0 keeps the value's own code); with `texts`,
    // the unit's memory, its text is kept there or, when already kept there,
    // shared. Kinds "tkpt" and "goto" instead point at `value` as their
    // target, which may be null.
    ZAVinstbase(const token* value, std::uint8_t kind, int number, const LLligne* line, UnitArena* texts = nullptr);
    ZAVinstbase(variable* var, std::uint8_t kind, int number, const LLligne* line);
    // A call of the entry: kind 0 gives "oper", or "dpsw" for a control
    // operation; kind "fter" names the base of a list variant and records how
    // its operands are passed.
    ZAVinstbase(const LXOperateur* entry, std::uint8_t kind, int number, const LLligne* line);

    // "%d;goto %d", "%d;@ %d" or "%d;<kind> <value>", cut to the buffer.
    const char* get_zavcode(char* buffer, int size) const override;
    int get_numtoken() const override { return number; }
    int get_ligne() const override;
    const char* get_src() const override;
    // "fter": 1 when the base's operand at `position` (0..2) is passed as a
    // borrowed reference, 0 when as a private copy.
    int get_flagc(int position) const override;

    // Jump instructions: where execution resumes (after the target).
    token* target() const { return get_ref(); }
    void setTarget(token* at);
    const LLligne* line() const { return source; }

    int number;
    // The machine's shortcut for the run of integer instructions this one
    // starts (null: none), set before the list runs and only read while it runs.
    const IntegerBlock* block = nullptr;

private:
    const LLligne* source;
    std::uint8_t referenceFlags[3] = {1, 1, 1};
    bool hexLiteral = false;  // an integer written "#..." in the source
};

// A plain marker of the list, made in the unit's arena: a loop key with the
// kind "cldi", "cldp", "clfi" or "clst"; no number, no line.
token* makeLoopMarker(UnitArena& arena, int key, std::uint8_t kind);
