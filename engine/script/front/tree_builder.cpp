// Expressions: the operator-precedence builder that turns the tokens of one
// expression into a syntax tree, using the catalogue's priorities and shapes,
// and `SYbase`, which builds, prints, generates and checks one expression.
#include "platform/log.h"
#include "script/front/lx_codes.h"
#include "script/front/lx_messages.h"
#include "script/front/lxlist.h"

namespace {

// The state a level resumes in after a nested group: after "]" it is kAfterIndex, so another "["
// may follow; the top level's answer of 1 is only checked to be non-negative.
enum BuildState : int { kExpectOperand = 0, kAfterOperand = 2, kAfterIndex = 3 };

// Resource bounds of one expression: nested groups while building, tree height
// before the recursive code generation. Past them the expression is refused.
constexpr int kMaxNesting = 256;
constexpr int kMaxHeight = 1000;

// Returned by the state handlers while the expression goes on.
constexpr int kGoOn = -1000;

bool isConstant(std::uint8_t cls) { return cls == LX_NUL || cls == LX_HEX || cls == LX_STR; }

}  // namespace

// Builds one level of an expression below `parent`, up to `terminator`.
class TreeBuilder {
public:
    // `current` starts at `parent`, so the first operand of the level is appended below it.
    TreeBuilder(LXlist& unit, std::uint8_t terminator, int returnState, LXarbre* parent)
        : u(unit), cat(unit.catalogue()), terminator(terminator), returnState(returnState), current(parent) {}

    // Each token goes to the handler for the state; a handler ends the level with an error
    // (negative) or with `returnState` when it meets the terminator. Tokens running out first is
    // E20, reported at the previous token.
    int run() {
        for (;;) {
            token* tk = u.get_next_tk();
            if (tk == nullptr) return u.SYerror(E20, u.prevTk);
            int r = state == kExpectOperand ? operand(tk) : afterOperand(tk);
            if (r != kGoOn) return r;
        }
    }

private:
    // A token with no string gives an empty name, so catalogue lookups never see a null pointer.
    static std::string_view text(const token* tk) {
        const char* s = tk->get_string();
        return s != nullptr ? std::string_view(s) : std::string_view();
    }

    // Operators of equal priority group from the left.
    void climb(int priority) {
        while (current->priority >= priority && current->parent != nullptr) current = current->parent;
    }

    // The group is built by a fresh builder below `node`; on success this level goes on in the
    // state the inner level answered.
    int nested(std::uint8_t closing, int nextState, LXarbre* node) {
        int r = u.SYarbre(closing, nextState, node);
        if (r < 0) return r;
        state = r;
        return kGoOn;
    }

    // A "(" adds no node: its contents hang directly below `current`, so "(a+b)" in "x*(a+b)"
    // becomes the right operand of "*".
    int operand(token* tk) {
        std::uint8_t cls = tk->code();
        if (cls == LX_OPR) return prefixOperator(tk);
        if (cls == LX_IDE) return identifier(tk);
        if (cls == LX_PAO) return nested(LX_PAF, kAfterOperand, current);
        if (cls == LX_ACO) return braces(tk);
        if (isConstant(cls)) {
            current->appendChild(u.treeNodes, tk, 0, LXarbre::kConstant);
            state = kAfterOperand;
            return kGoOn;
        }
        return terminatorCheck(tk);
    }

    // The prefix node becomes `current` and the state stays kExpectOperand, so the operand read
    // next becomes its child.
    int prefixOperator(token* tk) {
        const LXOperateur* entry = cat.getLXOper(text(tk), kShapePrefix);
        if (entry == nullptr) return u.SYerror(E45, tk);
        current = current->appendChild(u.treeNodes, tk, static_cast<std::uint8_t>(entry->priority), LXarbre::kOperator);
        return kGoOn;
    }

    // The token is renamed "{}" so it is looked up as a call; 150 is the priority used when the
    // catalogue has no "{}" entry.
    int braces(token* tk) {
        tk->set_string(std::string_view("{}"));
        const LXOperateur* entry = cat.getLXOper("{}");
        current = current->appendChild(u.treeNodes, tk, entry != nullptr ? entry->priority : 150, LXarbre::kCall);
        return nested(LX_ACF, kAfterOperand, current);
    }

    // A catalogued name is a call and must be followed by "(" (else E53); any other name is a
    // variable, which "(" may not follow (E42). The token peeked after a variable is put back
    // unless it is "[".
    int identifier(token* tk) {
        if (const LXOperateur* entry = cat.getLXOper(text(tk))) {
            token* open = u.get_next_tk();
            if (open == nullptr || open->code() != LX_PAO) return u.SYerror(E53, tk);
            current = current->appendChild(u.treeNodes, tk, static_cast<std::uint8_t>(entry->priority), LXarbre::kCall);
            return nested(LX_PAF, kAfterOperand, current);
        }
        current->appendChild(u.treeNodes, tk, 0, LXarbre::kVariable);
        token* after = u.get_next_tk();
        if (after != nullptr && after->code() == LX_CRO) return index(after);
        if (after != nullptr && after->code() == LX_PAO) return u.SYerror(E42, tk);
        u.set_back_tk();
        state = kAfterOperand;
        return kGoOn;
    }

    // The variable just appended becomes the left child of an indexing node.
    int index(token* open) {
        // Climbing first lets the indexing node take the variable even when an operator of higher
        // priority is open above it.
        open->set_string(std::string_view("[]"));
        const LXOperateur* entry = cat.getLXOper("[]");
        int priority = entry != nullptr ? entry->priority : 150;
        climb(priority);
        current = current->insertLastChild(u.treeNodes, open, static_cast<std::uint8_t>(priority), LXarbre::kCall);
        return nested(LX_CRF, kAfterIndex, current);
    }

    // A comma climbs to the comma's priority (20 without a catalogue entry) and waits for the next
    // operand.
    int afterOperand(token* tk) {
        std::uint8_t cls = tk->code();
        if (cls == LX_OPR) return operatorAfterOperand(tk);
        if (cls == LX_VIR) {
            const LXOperateur* comma = cat.getLXOper(",");
            climb(comma != nullptr ? comma->priority : 20);
            state = kExpectOperand;
            return kGoOn;
        }
        if (cls == LX_CRO) {
            // A second "[" is only accepted right after "]" while the "[]" node is still current,
            // so "t[1][2]" adds both indexes below the same node.
            bool indexing = state == kAfterIndex && current->kind == LXarbre::kCall && text(current->tk) == "[]";
            if (!indexing) return u.SYerror(E51, tk);
            tk->set_string(std::string_view("[]"));
            return nested(LX_CRF, kAfterIndex, current);
        }
        return terminatorCheck(tk);
    }

    // Postfix when the operator can be (`post`, its postfix entry) and what
    // follows cannot start an operand.
    bool usedAsPostfix(const LXOperateur* post) {
        // The next token is only peeked and always put back. A comma or an operator with a postfix
        // or infix shape after it means postfix; anything else means the operator is tried as
        // infix first.
        if (post == nullptr) return false;
        token* after = u.get_next_tk();
        u.set_back_tk();
        if (after == nullptr) return false;
        if (after->code() == LX_VIR) return true;
        if (after->code() != LX_OPR) return false;
        std::string_view next = text(after);
        return cat.getLXOper(next, kShapePostfix) != nullptr || cat.getLXOper(next, kShapeInfix) != nullptr;
    }

    // Without an infix shape the postfix entry is used even if the lookahead did not call for it;
    // with neither, E49. Assignments are attached by adoptRightChildren, every other infix by
    // insertLastChild, both after climbing.
    int operatorAfterOperand(token* tk) {
        LXOperateur* named = cat.named(text(tk));
        const LXOperateur* post = LXcatalogue::withShape(named, kShapePostfix);
        if (usedAsPostfix(post)) return postfix(tk, *post);
        const LXOperateur* infix = LXcatalogue::withShape(named, kShapeInfix);
        if (infix == nullptr) return post != nullptr ? postfix(tk, *post) : u.SYerror(E49, tk);
        auto priority = static_cast<std::uint8_t>(infix->priority);
        climb(priority);
        bool assignment = infix->definition != nullptr && (infix->definition->kind & AXTargdef::kAssignment) != 0;
        current = assignment ? current->adoptRightChildren(u.treeNodes, tk, priority, LXarbre::kOperator)
                             : current->insertLastChild(u.treeNodes, tk, priority, LXarbre::kOperator);
        state = kExpectOperand;
        return kGoOn;
    }

    // `current` is left unchanged and the state stays kAfterOperand, so an infix operator may
    // follow, as in "i++ + 1".
    int postfix(token* tk, const LXOperateur& entry) {
        climb(entry.priority);
        current->insertLastChild(u.treeNodes, tk, static_cast<std::uint8_t>(entry.priority), LXarbre::kOperator);
        return kGoOn;
    }

    // A closing token that is not this level's terminator is reported by what the level expected
    // first, then by what was met: an end of line inside "(" gives E63, not E50.
    int terminatorCheck(token* tk) {
        std::uint8_t cls = tk->code();
        bool closing = cls == LX_PAF || cls == LX_CRF || cls == LX_EOL || cls == LX_PVI || cls == LX_ACF;
        if (!closing) return u.SYerror(cls == LX_IDE ? E43 : E51, tk);
        if (cls == terminator) return returnState;
        if (terminator == LX_PAF) return u.SYerror(E63, tk);
        if (terminator == LX_CRF) return u.SYerror(E64, tk);
        if (terminator == LX_PVI) return u.SYerror(E65, tk);
        if (cls == LX_PAF) return u.SYerror(E40, tk);
        if (cls == LX_CRF) return u.SYerror(E81, tk);
        if (cls == LX_PVI) return u.SYerror(E82, tk);
        return u.SYerror(E50, u.prevTk);
    }

    LXlist& u;
    const LXcatalogue& cat;
    std::uint8_t terminator;
    int returnState;
    // The node under which operands and operators of this level are attached; climb moves it up.
    LXarbre* current;
    int state = kExpectOperand;
};

// While it is built, the parent stands as a barrier of priority 0: no operator
// of the group can climb above it.
int LXlist::SYarbre(std::uint8_t terminator, int returnState, LXarbre* parent) {
    // The depth limit is checked before anything changes, so a refusal leaves the parent's
    // priority as it was.
    if (nesting >= kMaxNesting) return SYerror(E33, curTk);
    ++nesting;
    std::uint8_t saved = parent->priority;
    parent->priority = 0;
    // `error` is cleared because argument() reads it after SYbase fails, to tell a wrong value
    // count (E03) from other errors.
    error = 0;
    int r = TreeBuilder(*this, terminator, returnState, parent).run();
    // Restored on every outcome, errors included, since no return comes between.
    parent->priority = saved;
    --nesting;
    return r;
}

// The tree lives until the expression's code is generated; its nodes go back
// to the unit's tree memory however the expression ends.
int LXlist::SYbase(std::uint8_t terminator, const ARGdesc& desc) {
    // The destructor rewinds the tree memory on every return, error returns included.
    struct Rewind {
        UnitArena& nodes;
        UnitArena::Mark mark;
        ~Rewind() { nodes.rewind(mark); }
    } rewind{treeNodes, treeNodes.mark()};
    LXarbre root(&rootToken, 0, LXarbre::kRoot);
    if (SYarbre(terminator, 1, &root) < 0) return -1;
    // The height is checked here because the code generation that follows recurses over the tree.
    if (root.height(kMaxHeight) > kMaxHeight) return SYerror(E33, curTk);
    if (pass == 2 && AXlistFlag) root.affiche(0, ' ');
    valueKinds.clear();
    operatorStack.clear();
    int n = SYZAVcode(desc.flags[0], &root);
    if (n < 0) return -1;
    // An arity of -1 accepts any count; a mismatch is E03, which argument() turns into the
    // statement's own error, for example a condition whose expression gives 2 values where 1 is
    // wanted.
    if (desc.arity >= 0 && n != desc.arity) return SYerror(E03, curTk);
    return n;
}
