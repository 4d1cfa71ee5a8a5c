// Instructions of the compiled list: construction from a literal, a variable
// or a catalogue entry, jump targets, and the text the dumps and traces print.
#include "script/front/instruction.h"

#include <cstdio>

#include "script/front/catalogue.h"
#include "script/front/llligne.h"
#include "script/front/unit_arena.h"

namespace {

// The two jump kinds; both the constructor and get_zavcode use this test to treat the value as a
// target reference rather than a literal.
bool isJump(std::uint8_t kind) { return kind == ZI_TKPT || kind == ZI_GOTO; }

}  // namespace

ZAVinstbase::ZAVinstbase(const token* value, std::uint8_t kind, int number_, const LLligne* line, UnitArena* texts)
    : number(number_), source(line) {
    if (isJump(kind)) {
        // A jump keeps `value` itself as its target, uncopied. set_code comes after setTarget, so
        // the stored code is the jump kind.
        setTarget(const_cast<token*>(value));
        set_code(kind);
        return;
    }
    if (texts != nullptr && value->kind() == Kind::text) {
        // A borrowed text is a text kept in the unit's memory, which never
        // changes it: the instruction shows the same bytes.
        char* text = const_cast<char*>(value->get_string());
        // A capacity of 0 marks a text already kept in the unit's memory, so it is shared instead
        // of kept a second time. Kind 0 falls back to the value's own code.
        showKept(value->capacity() == 0 ? text : texts->keep(text), kind != 0 ? kind : value->code());
    } else {
        init(value, kind);
    }
    // Recorded on every non-jump path so get_zavcode can print the "#" form. For example, 255 read
    // as "#FF" prints as "#FF".
    hexLiteral = value->kind() == Kind::integer && value->code() == LX_HEX;
}

ZAVinstbase::ZAVinstbase(variable* var, std::uint8_t kind, int number_, const LLligne* line)
    : LXtoken(var, kind), number(number_), source(line) {}

ZAVinstbase::ZAVinstbase(const LXOperateur* entry, std::uint8_t kind, int number_, const LLligne* line)
    : LXtoken(const_cast<LXOperateur*>(entry), kind != 0 ? kind : std::uint8_t(entry->isControl() ? ZI_DPSW : ZI_OPER)),
      number(number_),
      source(line) {
    if (kind != ZI_FTER) return;
    const AXTargdef* d = entry->definition;
    // Only "fter" fills the flags; other kinds keep the default 1 at every position.
    for (int j = 0; j < 3; ++j) {
        // A position counts as past the operands when there is no definition, either arity is
        // negative, or it lies beyond left plus right arity. With arities 1 and 1, position 2 is
        // past.
        bool pastOperands =
            d == nullptr || d->left.arity < 0 || d->right.arity < 0 || j >= d->left.arity + d->right.arity;
        referenceFlags[j] = pastOperands || (d->operandFlags(j) & kAXReadOnly) != 0 ? 1 : 0;
    }
}

void ZAVinstbase::setTarget(token* at) {
    release();
    value_.ref = at;
    kind_ = Kind::reference;
}

int ZAVinstbase::get_ligne() const { return source != nullptr ? int(source->number) : 0; }

const char* ZAVinstbase::get_src() const { return source != nullptr ? source->source : ""; }

// Out-of-range positions answer 1, like unset flags.
int ZAVinstbase::get_flagc(int position) const { return position >= 0 && position < 3 ? referenceFlags[position] : 1; }

const char* ZAVinstbase::get_zavcode(char* buffer, int size) const {
    // With no room, nothing is written and the buffer comes back as it was.
    if (size <= 0) return buffer;
    auto n = std::size_t(size);
    if (isJump(code())) {
        const char* form = code() == ZI_GOTO ? "goto " : "@ ";
        // A missing target prints as "nullptr", for example "12;goto nullptr"; otherwise the
        // target's number, for example "12;goto 30".
        if (target() == nullptr)
            std::snprintf(buffer, n, "%d;%snullptr", number, form);
        else
            std::snprintf(buffer, n, "%d;%s%d", number, form, target()->get_numtoken());
        return buffer;
    }
    if (hexLiteral && kind() == Kind::integer) {
        std::snprintf(buffer, n, "%d;%s #%llX", number, getLXTlib(code()), static_cast<long long>(get_long()));
        return buffer;
    }
    const char* text = get_string2();
    // A null text prints as empty after the kind name.
    std::snprintf(buffer, n, "%d;%s %s", number, getLXTlib(code()), text != nullptr ? text : "");
    return buffer;
}

token* makeLoopMarker(UnitArena& arena, int key, std::uint8_t kind) {
    return new (arena) InArena<LXtoken>(std::int64_t(key), kind);
}
