// Arithmetic operators: "+" "-" "*" "/" "%" "^", the prefix "-" and the postfix
// factorial "!". Texts join and lose characters, lists grow and shrink, numbers
// compute; integers wrap on overflow. The result takes the left operand's slot.
#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "script/front/handlers.h"
#include "script/runtime/operators_support.h"
#include "script/values/stack.h"
#include "script/values/text_helpers.h"
#include "script/values/vecteur.h"

using namespace opsupport;

namespace {

// Tests read only the kind, so a text is recognised whatever its content.
bool isText(const token* t) { return t->kind() == Kind::text; }
bool bothIntegers(const token* a, const token* b) { return a->kind() == Kind::integer && b->kind() == Kind::integer; }

// Appends copies of `right`'s elements, or of `right` itself when it is not a list.
void appendCopies(vecteur* list, const token* right) {
    // The copies go on the list's own heap, which may differ from the thread's, so the added
    // elements live with the list they join.
    PrivateHeap* heap = list->heap();
    if (const vecteur* elements = right->get_vecteur()) {
        // Copied first: `right` may be the very list that grows.
        vecteur* copies = copy_list(heap, elements);
        list->append(copies);
        delete copies;
    } else {
        list->add(copyOf(heap, right));
    }
}

// Removes from `list` every element equal to `right`, or to one of `right`'s
// elements when it is a list.
void removeEqual(vecteur* list, const token* right) {
    const vecteur* set = right->get_vecteur();
    // Walks from the end so that removing element i never shifts one not yet visited; the signed
    // index lets an empty list skip the loop. Example: {1; 2; 1} - 1 removes index 2, keeps index
    // 1, removes index 0, leaving {2}.
    for (std::int64_t i = std::int64_t(list->size()) - 1; i >= 0; --i) {
        const token* element = list->at(std::uint32_t(i));
        if (element == nullptr) continue;
        bool found = false;
        if (set == nullptr) {
            found = element->egal(right);
        } else {
            for (const token* candidate : set->elements()) found = found || element->egal(candidate);
        }
        if (found) list->remove(i);
    }
}

// The list's elements, all of them `n` times one after the other (`inPlace`
// false), or each one `n` times where it stands (`inPlace` true).
vecteur* repeated(PrivateHeap* heap, const vecteur* list, std::int64_t n, bool inPlace) {
    // The total must fit the list's 32-bit capacity: with 3 elements and n = 2^31 the bound is
    // 4294967295 / 2147483648 = 1, so the call is refused before allocating. n of 0 or less gives
    // an empty list.
    if (n > 0 && list->size() > UINT32_MAX / std::uint64_t(n))
        fin("vecteur::resize échec = %s, alloc = %u", "mémoire insuffisante", UINT32_MAX);
    vecteur* out = new (heap) vecteur(heap, std::uint32_t(list->size() * std::uint64_t(n > 0 ? n : 0)));
    try {
        // With {a; b} and n = 2, in place gives {a; a; b; b}, otherwise {a; b; a; b}.
        if (inPlace) {
            for (const token* element : list->elements())
                for (std::int64_t k = 0; k < n; ++k) out->add(copyOf(heap, element));
        } else {
            for (std::int64_t k = 0; k < n; ++k)
                for (const token* element : list->elements()) out->add(copyOf(heap, element));
        }
    } catch (...) {
        delete out;
        throw;
    }
    return out;
}

// The text `n` times; `n` negative is refused, naming the two operands in order.
void repeatText(token* target, std::string_view text, std::int64_t n, const std::string& shown) {
    if (n < 0) fin("%s interdit, multiplieur négatif", shown.c_str());
    if (text.empty() || n == 0) {
        target->set_string(std::string_view(""));
        return;
    }
    // multiplie takes an int count, hence the INT_MAX bound; the length bound keeps the result
    // within 32 bits, and the refusal reports the length asked for.
    if (n > INT_MAX || text.size() > UINT32_MAX / std::uint64_t(n))
        fin("token::TKgetmain:: échec, taille demandée = %llu",
            static_cast<unsigned long long>(text.size()) * static_cast<unsigned long long>(n));
    std::string kept(text);  // `text` may be the target's own buffer
    target->multiplie(int(n), kept);
}

// Pieces appended one after the other ("(" + a + ... trips GCC 12's false
// -Wrestrict report on the copies it inlines).
std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string text;
    for (std::string_view piece : pieces) text += piece;
    return text;
}

std::string pairText(const token* left, const char* op, const token* right) {
    std::string leftText = textCopy(left);  // both texts may use one print buffer
    std::string rightText = textCopy(right);
    // The operands appear as "(left op right)" with one space either side of the operator, the
    // shape the refusal messages here use.
    return joined({"(", leftText, " ", op, " ", rightText, ")"});
}

// Integer power by squaring on the low 32 bits of the exponent, wrapping.
std::int64_t integerPower(std::int64_t base, std::int64_t exponent) {
    // Unsigned arithmetic makes overflow wrap. Example 3 ^ 5: e = 5 sets result to 3 and b to 9, e
    // = 2 squares b to 81, e = 1 gives 243. An exponent of 2^32 reduces to 0 and gives 1.
    std::uint64_t result = 1, b = std::uint64_t(base);
    for (auto e = std::uint32_t(exponent); e != 0; e >>= 1) {
        if ((e & 1) != 0) result *= b;
        b *= b;
    }
    return std::int64_t(result);
}

// base ^ exponent for the pairs that are not two integers.
double realPower(const token* left, const token* right) {
    double base = left->get_double();
    // A real negative base with an integer exponent is computed on the magnitude and negated for
    // odd exponents: -2.0 ^ 3 gives -8, and -2.0 ^ -1 gives -0.5 since -1 % 2 is -1.
    if (base < 0 && left->kind() == Kind::real && right->kind() == Kind::integer) {
        std::int64_t e = right->get_long();
        double magnitude = std::pow(-base, double(e));
        return (e % 2 != 0) ? -magnitude : magnitude;
    }
    // Any other negative base is refused, including an integer base with a real exponent such as
    // -2 ^ 0.5, as are a NaN base and a left operand that is not a number.
    if (!isNumber(left) || std::isnan(base) || base < 0) fin("%s interdit", pairText(left, "^", right).c_str());
    return std::pow(base, right->get_double());
}

// Reverses the list `holder` holds: the elements move to a new list, last first.
void reverseList(token* holder) {
    vecteur* list = holder->get_vecteur();
    // Room for every element up front, so that no move can fail halfway.
    vecteur* reversed = new (list->heap()) vecteur(list->heap(), list->size());
    // Each cut takes the current last element, so {a; b; c} becomes {c; b; a}; the count fixed at
    // the start bounds the moves.
    for (std::uint32_t n = list->size(); n > 0; --n) reversed->add(list->cut());
    replaceList(holder, reversed);
}

}  // namespace

void zavh::plus(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    // When integerFastPath returns true the handler ends at once, with no operand read or popped
    // here.
    if (integerFastPath(operands, intAdd)) return;
    const token* right = operand(operands, 1);
    const token* left = operand(operands, 2);
    // Branches are tried in order: lists first, so {1} + {2; 3} gives {1; 2; 3} and 0 + {1} gives
    // {0; 1}; then texts join if either side is text; then integers add with wrapping; then other
    // numbers add as reals, 1 + 2.5 giving 3.5.
    if (isList(left) && (isScalar(right) || isList(right))) {
        appendCopies(writable(thread, operands, 2)->get_vecteur(), right);
    } else if (isScalar(left) && isList(right)) {
        // The unique_ptr frees the new list if a copy throws; release hands it to the slot only
        // once it is complete.
        std::unique_ptr<vecteur> list(newList(thread.heap()));
        list->add(copyOf(thread.heap(), left));
        appendCopies(list.get(), right);
        writable(thread, operands, 2)->set_vecteur(list.release());
    } else if (isScalar(left) && isScalar(right) && (isText(left) || isText(right))) {
        // The right text is copied before the left slot is written, since the two may share
        // storage.
        std::string tail(textOf(right));
        writable(thread, operands, 2)->add_string(tail);
    } else if (bothIntegers(left, right)) {
        writable(thread, operands, 2)->set_long(wrapAdd(left->get_long(), right->get_long()), 0);
    } else if (isNumber(left) && isNumber(right)) {
        writable(thread, operands, 2)->set_double(left->get_double() + right->get_double());
    } else {
        fin("%s illégal", pairText(left, "+", right).c_str());
    }
    operands->pop();
}

void zavh::moins(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (integerFastPath(operands, intSub)) return;
    const token* right = operand(operands, 1);
    const token* left = operand(operands, 2);
    // Texts are tested before numbers, so a text left with a number right removes the number's
    // text instead of subtracting, and a number left with a text right works on the number's text.
    if ((isText(left) && isScalar(right)) || (isNumber(left) && isText(right))) {
        std::string text(textOf(left));
        strdel(text, textOf(right));
        writable(thread, operands, 2)->set_string(text);
    } else if (bothIntegers(left, right)) {
        writable(thread, operands, 2)->set_long(wrapSub(left->get_long(), right->get_long()), 0);
    } else if (isNumber(left) && isNumber(right)) {
        writable(thread, operands, 2)->set_double(left->get_double() - right->get_double());
    } else if (isList(left) && (isScalar(right) || isList(right))) {
        // {1; 2; 1} - 1 gives {2}; {1; 2; 3} - {1; 3} gives {2}.
        removeEqual(writable(thread, operands, 2)->get_vecteur(), right);
    } else {
        fin("%s illégal", pairText(left, "-", right).c_str());
    }
    operands->pop();
}

void zavh::multiplie(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (integerFastPath(operands, intMul)) return;
    const token* right = operand(operands, 1);
    const token* left = operand(operands, 2);
    bool leftInt = left->kind() == Kind::integer, rightInt = right->kind() == Kind::integer;
    if (isText(left) && rightInt) {
        std::string shown = joined({"(", std::to_string(right->get_long()), " * ", textCopy(left), ")"});
        repeatText(writable(thread, operands, 2), textOf(left), right->get_long(), shown);
    } else if (leftInt && isText(right)) {
        std::string shown = joined({"(", std::to_string(left->get_long()), " * ", textCopy(right), ")"});
        repeatText(writable(thread, operands, 2), textOf(right), left->get_long(), shown);
    } else if (leftInt && rightInt) {
        writable(thread, operands, 2)->set_long(wrapMul(left->get_long(), right->get_long()), 0);
    } else if (isNumber(left) && isNumber(right)) {
        writable(thread, operands, 2)->set_double(left->get_double() * right->get_double());
    } else if ((isList(left) && rightInt) || (leftInt && isList(right))) {
        std::int64_t n = leftInt ? left->get_long() : right->get_long();
        if (n < 0) fin("%s interdit, multiplieur négatif", pairText(left, "*", right).c_str());
        const vecteur* list = leftInt ? right->get_vecteur() : left->get_vecteur();
        // leftInt selects the in-place repeat: 2 * {a; b} gives {a; a; b; b} while {a; b} * 2
        // gives {a; b; a; b}.
        vecteur* result = repeated(thread.heap(), list, n, leftInt);
        writable(thread, operands, 2)->set_vecteur(result);
    } else {
        fin("%s interdit, mauvais type de donnée", pairText(left, "*", right).c_str());
    }
    operands->pop();
}

void zavh::divise(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (integerFastPath(operands, intDiv, true)) return;
    const token* right = operand(operands, 1);
    const token* left = operand(operands, 2);
    // Two integers divide as integers, truncating toward zero: 7 / 2 gives 3 and 7 / -2 gives -3.
    // A zero divisor falls through to the real path and is refused there.
    if (!isText(left) && !isText(right) && bothIntegers(left, right) && right->get_long() != 0) {
        std::int64_t a = left->get_long(), b = right->get_long();
        // The one quotient that overflows wraps to itself.
        yieldInteger(thread, operands, 2, b == -1 ? wrapNeg(a) : a / b);
        return;
    }
    // Mixed pairs divide as reals, 7 / 2.0 giving 3.5; a text on either side, a zero divisor or a
    // NaN divisor is refused.
    double divisor = right->get_double();
    if (isText(left) || isText(right) || divisor == 0 || std::isnan(divisor))
        fin("%s interdit", pairText(left, "/", right).c_str());
    yieldReal(thread, operands, 2, left->get_double() / divisor);
}

void zavh::modulo(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    if (integerFastPath(operands, intMod, true)) return;
    std::int64_t b = operand(operands, 1)->get_long();
    std::int64_t a = operand(operands, 2)->get_long();
    if (b == 0) fin("Opération modulo zéro interdite");
    // a % -1 is always 0, and yielding it directly avoids the overflow of INT64_MIN % -1. The sign
    // follows the dividend: -7 % 3 gives -1.
    yieldInteger(thread, operands, 2, b == -1 ? 0 : a % b);
}

void zavh::puissance(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* right = operand(operands, 1);
    const token* left = operand(operands, 2);
    if (isText(left) || isText(right)) fin("%s interdit", pairText(left, "^", right).c_str());
    // Two integers stay integers: a negative exponent is refused, 2 ^ 10 gives 1024 and 2 ^ 64
    // wraps to 0.
    if (bothIntegers(left, right)) {
        if (right->get_long() < 0) fin("%s interdit", pairText(left, "^", right).c_str());
        yieldInteger(thread, operands, 2, integerPower(left->get_long(), right->get_long()));
        return;
    }
    yieldReal(thread, operands, 2, realPower(left, right));
}

void zavh::umoins(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* value = operand(operands, 1);
    // The single operand is rewritten in slot 1, so nothing is popped: a text is reversed ("abc"
    // gives "cba"), an integer negated with wrapping and hex display kept, a real negated, a list
    // reversed; other kinds stay as they are.
    switch (value->kind()) {
        case Kind::text: {
            std::string text(textOf(value));
            writable(thread, operands, 1)->set_string(std::string(text.rbegin(), text.rend()));
            break;
        }
        case Kind::integer:
            writable(thread, operands, 1)
                ->set_long(wrapNeg(value->get_long()), value->code() == tkcode::hex ? tkcode::hex : 0);
            break;
        case Kind::real:
            writable(thread, operands, 1)->set_double(-value->get_double());
            break;
        case Kind::list:
            reverseList(writable(thread, operands, 1));
            break;
        default:
            break;
    }
}

void zavh::fact(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::int64_t n = operand(operands, 1)->get_long();
    // 20! = 2432902008176640000 is the largest factorial an int64 holds; 0! and 1! skip the loop
    // and give 1.
    if (n > 20 || n < 0)
        fin("overflow, factorielle de %lld non calculable par x!. Essayez Fact(x)", static_cast<long long>(n));
    std::int64_t product = 1;
    for (std::int64_t k = 2; k <= n; ++k) product *= k;
    yieldInteger(thread, operands, 1, product);
}
