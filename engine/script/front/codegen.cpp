// Code generation: appending instructions to the unit's list, the code of
// expression trees with the operand checks of the argument definitions, and
// the "#ZAVlist" dump. Statement patterns are built by the statement parsers
// from these pieces.
#include "platform/log.h"
#include "script/front/instruction.h"
#include "script/front/lx_messages.h"
#include "script/front/lxlist.h"
#include "script/values/listevar.h"

namespace {

int countChain(const LXarbre* child) {
    int n = 0;
    for (; child != nullptr; child = child->next) ++n;
    return n;
}

bool isGlobalName(const char* name) { return name != nullptr && name[0] == '_'; }

// Instruction kind of a variable operand: reference or value, borrowed or copied.
std::uint8_t variableKind(int flags, bool global) {
    bool reference = (flags & kAXVariable) != 0, readOnly = (flags & kAXReadOnly) != 0;
    if (global) return reference ? (readOnly ? ZI_ADVC : ZI_ADV) : (readOnly ? ZI_ARVC : ZI_ARV);
    return reference ? (readOnly ? ZI_ADLC : ZI_ADL) : (readOnly ? ZI_ARLC : ZI_ARL);
}

// Shape of a use: wanted by the context `flags`, with `left` and `right` operands written.
std::int32_t wantedShape(int flags, int left, int right) {
    std::int32_t base = 0;
    if ((flags & kAXValue) != 0)
        base = (flags & kAXVariable) != 0 ? kShapeValue | kShapeReference : kShapeValue;
    else if ((flags & kAXVariable) != 0)
        base = kShapeReference;
    if (right > 1) return base + kShapeSeveral + (left > 0 ? kShapeInfix : kShapePrefix);
    if (right == 1 && left == 0) return base + kShapePrefix;
    if (right == 1) return base + (left > 1 ? kShapeSeveral + kShapeInfix : kShapeInfix);
    if (left > 0) return base + kShapePostfix + (left > 1 ? kShapeSeveral : 0);
    return base;
}

// Values an operation leaves, by its definition and the operands it received.
int resultCount(const AXTargdef& d, int operands) {
    int n = (d.kind & AXTargdef::kResultsFromOperands) != 0 ? operands - d.resultOffset : d.results.arity;
    return n > 0 ? n : 0;
}

// Leaves one marker per value generated on the unit's value-kind stack, and
// checks them against the flags of the group the values go to.
void pushResults(LXlist& unit, const AXTargdef& d, int operands) {
    int n = resultCount(d, operands);
    for (int i = 0; i < n; ++i) unit.valueKinds.push_back(d.results.flagsAt(i, n - 1));
}

bool popValues(LXlist& unit, int count, int flags) {
    bool ok = true;
    for (int k = 0; k < count && !unit.valueKinds.empty(); ++k) {
        ok = ok && (unit.valueKinds.back() & flags & (kAXValue | kAXVariable)) != 0;
        unit.valueKinds.pop_back();
    }
    return ok;
}

int constantCode(LXlist& unit, int flags, const LXarbre* node) {
    if ((flags & kAXVariable) != 0) return unit.SYerror(E41, node->tk);
    unit.addZAV(node->tk, (flags & kAXReadOnly) != 0 ? ZI_CTEC : ZI_CTE);
    unit.valueKinds.push_back(kAXValue);
    return 1;
}

// A global is bound to its variable record now; a local is found by name at run time.
int variableCode(LXlist& unit, int flags, const LXarbre* node) {
    const char* name = node->tk->get_string();
    bool underscore = isGlobalName(name);
    if (unit.functionDepth() == 0 || underscore || unit.isGlobal()) {
        // A function of a threaded script changing a global: the threads share it.
        if ((flags & kAXModified) != 0 && underscore && unit.functionDepth() != 0 && unit.usesThreads())
            unit.affiche_warning(W85, node->tk);
        unit.addZAV(unit.globals().addvar(name), variableKind(flags, true));
    } else {
        unit.addZAV(node->tk, variableKind(flags, false));
    }
    unit.valueKinds.push_back(flags);
    return 1;
}

int operationCode(LXlist& unit, int flags, LXarbre* node) {
    token* op = node->tk;
    int nLeft = countChain(node->left), nRight = countChain(node->right);
    const LXOperateur* entry = unit.catalogue().getLXOper(op->get_string(), wantedShape(flags, nLeft, nRight));
    if (entry == nullptr) return unit.SYerror(E84, op);
    if ((entry->flags & LXOperateur::kObsolete) != 0) unit.affiche_warning(W66, op);
    if (entry->definition == nullptr) return unit.SYerror(E55, op);
    unit.operatorStack.push_back(entry);
    const AXTargdef& d = *entry->definition;
    int left = unit.SYoper(node, &d, 0);
    if (left < 0) return -1;
    int right = unit.SYoper(node, &d, 1);
    if (right < 0) return -1;
    if ((d.kind & AXTargdef::kEqualCounts) != 0 && left != right) return unit.SYerror(E39, op);
    if (d.left.arity < 0 || d.right.arity < 0) {
        token count(std::int64_t(left + right), ZI_CTEC);
        unit.addZAV(&count, ZI_CTEC);
    }
    if ((entry->flags & LXOperateur::kVariant) != 0) unit.addZAV(entry->base, ZI_FTER);
    unit.addZAV(entry, 0);
    unit.operatorStack.pop_back();
    pushResults(unit, d, left + right);
    return resultCount(d, left + right);
}

}  // namespace

void LXlist::clearInstructions() {
    releaseTokens(ZAVlist);
    ZAVnumber = 0;
    valueKinds.clear();
    operatorStack.clear();
}

// ---- appending -----------------------------------------------------------------------

ZAVinstbase* LXlist::addZAV(const token* value, std::uint8_t kind) {
    auto* instruction = new (arena) InArena<ZAVinstbase>(value, kind, ZAVnumber++, curLine, &arena);
    ZAVlist.add(instruction);
    return instruction;
}

ZAVinstbase* LXlist::addZAV(variable* var, std::uint8_t kind) {
    auto* instruction = new (arena) InArena<ZAVinstbase>(var, kind, ZAVnumber++, curLine);
    ZAVlist.add(instruction);
    return instruction;
}

ZAVinstbase* LXlist::addZAV(const LXOperateur* entry, std::uint8_t kind) {
    auto* instruction = new (arena) InArena<ZAVinstbase>(entry, kind, ZAVnumber++, curLine);
    ZAVlist.add(instruction);
    return instruction;
}

token* LXlist::addZAV(int value, std::uint8_t kind) {
    token* marker = makeLoopMarker(arena, value, kind);
    ZAVlist.add(marker);
    return marker;
}

ZAVinstbase* LXlist::addJump(std::uint8_t kind, token* target) { return addZAV(target, kind); }

void LXlist::setJumpTarget(token* jump, token* target) { static_cast<ZAVinstbase*>(jump)->setTarget(target); }

// ---- expressions ----------------------------------------------------------------------

int LXlist::SYZAVcode(int flags, LXarbre* node) {
    switch (node->kind) {
        case LXarbre::kRoot: {
            int total = 0;
            for (LXarbre* child = node->right; child != nullptr; child = child->next) {
                int n = SYZAVcode(flags, child);
                if (n < 0) return -1;
                total += n;
            }
            return total;
        }
        case LXarbre::kConstant:
            return constantCode(*this, flags, node);
        case LXarbre::kVariable:
            return variableCode(*this, flags, node);
        default:
            return operationCode(*this, flags, node);
    }
}

// Each child takes the flags of the group covering its place; the values it
// leaves must be of a kind the group accepts, and their number the side's arity.
int LXlist::SYoper(LXarbre* node, const AXTargdef* definition, int side) {
    const AXTside& s = side == 0 ? definition->left : definition->right;
    LXarbre* first = side == 0 ? node->left : node->right;
    int children = countChain(first), sum = 0, i = 0;
    for (LXarbre* child = first; child != nullptr; child = child->next, ++i) {
        int f = s.flagsAt(i, children - 1);
        if (f < 0) return SYerror(E38, node->tk);
        int n = SYZAVcode(f, child);
        if (n < 0) return -1;
        sum += n;
        if (!popValues(*this, n, f)) return SYerror(E37, node->tk);
    }
    bool countOk = s.arity >= 0 ? sum == s.arity : sum >= -s.arity - 1;
    return countOk ? sum : SYerror(E38, node->tk);
}

void LXlist::ZAVdump() const {
    AddLogSimple("ZAVcode");
    ZAVlist.zavdump();
}
