// The operator and function catalogue of a compilation unit: the argument
// definitions (how many operands of which kind an operation takes and what it
// leaves) and the entries (operators, built-ins, control operations, user
// functions) with their handlers, shapes and priorities.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "script/front/handlers.h"
#include "script/front/name_table.h"

// Group flags of the operands and results of a definition side.
enum AXTgroupFlag : std::int32_t {
    kAXValue = 1,       // accepts a value
    kAXVariable = 2,    // accepts an assignable reference; a result: is a reference
    kAXReadOnly = 4,    // passed as a borrowed reference instead of a private copy
    kAXRepeat = 8,      // the group takes every remaining operand
    kAXLastGroup = 16,  // the last operand takes the flags of the last group
    kAXModified = 32,   // the operation changes the operand
};

// Shape bits: how an entry is used, told apart between entries of one name.
enum AXTshape : std::int32_t {
    kShapePrefix = 1,   // operands on the right only (prefix, function call)
    kShapePostfix = 2,  // operands on the left only
    kShapeInfix = 4,    // operands on both sides
    kShapeSeveral = 8,  // more than one value on some side
    kShapeReference = 16,
    kShapeValue = 32,
};

// One side of a definition: left operands, right operands or results.
struct AXTside {
    std::int32_t groups = 0;  // 0..3
    std::int32_t arity = 0;   // n >= 0: exactly n values; -k: at least k-1
    std::int32_t size[3] = {};
    std::int32_t flags[3] = {};

    // Flags of the value at `position` (from 0), or -1 past the groups. The
    // value at `lastPosition` takes the last group's flags when a group
    // covering it asks for it (bit 16).
    std::int32_t flagsAt(int position, int lastPosition) const;
};

struct AXTargdef {
    enum Kind : std::uint8_t { kEqualCounts = 1, kResultsFromOperands = 2, kAssignment = 4 };

    AXTside left, right, results;
    std::uint8_t kind = 0;
    std::int32_t shape = 0;
    std::int32_t resultOffset = 0;  // with kResultsFromOperands
    std::string name;

    // Flags of an operand numbered over both sides, left operands first
    // (used for operand checks and for the reference flags of list variants).
    std::int32_t operandFlags(int position) const;
};

// Shape of a definition from its sides: where its operands stand, 8 when a
// side takes more than one value (a variadic side counts), then the kind of
// its first result.
constexpr std::int32_t computeShape(const AXTside& left, const AXTside& right, const AXTside& results) {
    std::int32_t shape = 0;
    if (left.groups > 0 && right.groups > 0)
        shape = kShapeInfix;
    else if (right.groups > 0)
        shape = kShapePrefix;
    else if (left.groups > 0)
        shape = kShapePostfix;
    if (shape != 0 && (std::uint32_t(left.arity) > 1 || std::uint32_t(right.arity) > 1)) shape |= kShapeSeveral;
    if ((results.flags[0] & kAXVariable) != 0) shape |= kShapeReference;
    if ((results.flags[0] & kAXValue) != 0) shape |= kShapeValue;
    return shape;
}

// A catalogue entry: `name` (owned by the catalogue) and `handler` are the
// part that values see.
struct LXOperateur : LXOperateurBase {
    enum Flag : std::uint32_t {
        kControl = 1 | 2,  // called through a "dpsw" instruction
        kThread = 4,       // "@Tuserfct" and thread functions
        kVariant = 16,     // a list variant; `base` is the entry it applies
        kObsolete = 32,    // using it raises W66
    };

    const char* handlerName = "";       // the runtime operation it names
    const LXOperateur* base = nullptr;  // list variants
    token* entry = nullptr;             // user functions: the code starts after it
    std::int32_t nOperands = 0;         // left + right arity, -1 when a side is variadic
    std::int32_t nResults = 0;          // -1 when variadic
    std::int32_t shape = 0;
    std::string LXOAXTname;                 // name of the definition; empty when absent
    const AXTargdef* definition = nullptr;  // null when absent or not found
    std::uint32_t flags = 0;
    std::int32_t priority = 0;
    LXOperateur* sameName = nullptr;  // the next entry of this name, in list order (set by the catalogue)

    bool isControl() const { return (flags & kControl) != 0; }
};

// The catalogue of one compilation unit, filled by the constructor with the
// built-in definitions and entries; the parser adds the user functions.
// Entries and definitions keep their addresses for the unit's life.
class LXcatalogue {
public:
    static constexpr int kArgdefCount = 44;

    LXcatalogue();
    LXcatalogue(const LXcatalogue&) = delete;
    LXcatalogue& operator=(const LXcatalogue&) = delete;

    // Copies a definition and computes its shape; a repeated name is logged and refused (null).
    const AXTargdef* addAXTdef(const AXTargdef& definition);
    const AXTargdef* getAXTdef(std::string_view name) const;
    // Appends a copy of the entry, fills its counts and shape from its
    // definition and appends its list variants.
    LXOperateur* addLXOper(const LXOperateur& entry);
    // Appends one list variant of `base` built from `model`: `format` is
    // "°%s°", "°%s" or "%s°", `handlerEntry` the internal entry whose handler it takes.
    LXOperateur* addLXOpervariante(std::string_view handlerEntry, std::string_view format, const LXOperateur& model,
                                   const LXOperateur* base);
    // First entry of that name, in list order, that has no definition or whose
    // definition shape holds every bit of `shape` (0 takes any); null when none.
    LXOperateur* getLXOper(std::string_view name, std::int32_t shape = 0) const {
        return withShape(named(name), shape);
    }
    // The first entry of that name, in list order (the others follow by `sameName`); null when none.
    LXOperateur* named(std::string_view name) const { return byName.find(name); }
    // From `first` on among the entries of its name, the first one as `getLXOper` picks it.
    static LXOperateur* withShape(LXOperateur* first, std::int32_t shape) {
        for (LXOperateur* entry = first; entry != nullptr; entry = entry->sameName)
            if (entry->definition == nullptr || (entry->definition->shape & shape) == shape) return entry;
        return nullptr;
    }
    // Sets the entry point of the first entry bearing the same name (ignores null).
    void setEntryPoint(const LXOperateur& entry, token* at);
    // Registers a user function of `parameters` parameters and `results`
    // return values: definition "0" + name and an entry copying "@userfct"
    // (or "@Tuserfct"). Answers 0, or 91 when "0" + name is taken.
    int addUserFunction(std::string_view name, int parameters, int results, bool isThread);

    // Whether some entry bears exactly this name (the lexer's operator splitter).
    bool isName(std::string_view name) const { return byName.find(name) != nullptr; }
    const std::deque<LXOperateur>& entries() const { return entryList; }
    const std::deque<AXTargdef>& definitions() const { return definitionList; }

private:
    void addVariants(const LXOperateur& added);
    // Puts an entry just appended after the last entry of its name.
    void indexName(LXOperateur& added);

    const char* keepName(std::string_view name);

    std::deque<std::string> names;  // the entries' names
    std::deque<AXTargdef> definitionList;
    std::deque<LXOperateur> entryList;
    // Keys are views of the names stored above.
    NameTable<const AXTargdef> definitionIndex;
    NameTable<LXOperateur> byName;  // the first entry of each name; the others follow by `sameName`
};
