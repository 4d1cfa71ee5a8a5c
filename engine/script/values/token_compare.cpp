// Comparisons between values: texts by bytes, integers as integers, numbers of
// mixed kinds as reals, lists element by element; other pairs are unequal and
// cannot be ordered.
#include <cstring>
#include <string>

#include "platform/log.h"
#include "script/values/token.h"
#include "script/values/vecteur.h"

namespace {

using Kind = token::Kind;

bool is_number(Kind k) { return k == Kind::integer || k == Kind::real; }

// A missing list element compares as a value of kind none.
const token& or_none(const token* element) {
    static const token none;
    return element != nullptr ? *element : none;
}

bool lists_equal(const vecteur& a, const vecteur& b) {
    if (a.size() != b.size()) return false;
    for (std::uint32_t i = 0; i < a.size(); ++i)
        if (or_none(a.at(i)).different(&or_none(b.at(i)))) return false;
    return true;
}

[[noreturn]] void refuse(const char* op, const token& a, const token& b) {
    const char* left = a.get_string();
    std::string shownLeft = left != nullptr ? left : "";  // both texts may share no buffer
    const char* right = b.get_string();
    fin("Opération %s %s %s impossible, types d'arguments incompatibles", shownLeft.c_str(), op,
        right != nullptr ? right : "");
}

int sign(double a, double b) { return a < b ? -1 : (a > b ? 1 : 0); }

int order(const token& a, const token& b, const char* op);

// Lexicographic: the first unequal pair decides, then the longer list is greater.
int order_lists(const vecteur& a, const vecteur& b, const char* op) {
    std::uint32_t n = std::min(a.size(), b.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const token& x = or_none(a.at(i));
        const token& y = or_none(b.at(i));
        if (x.different(&y)) return order(x, y, op);
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// -1, 0 or 1; ends the run for kinds that cannot be ordered.
int order(const token& a, const token& b, const char* op) {
    Kind ka = a.kind(), kb = b.kind();
    if (ka == Kind::text && kb == Kind::text) {
        int c = std::strcmp(a.get_string(), b.get_string());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (ka == Kind::integer && kb == Kind::integer) {
        std::int64_t x = a.get_long(), y = b.get_long();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (is_number(ka) && is_number(kb)) return sign(a.get_double(), b.get_double());
    if (ka == Kind::list && kb == Kind::list) return order_lists(*a.get_vecteur(), *b.get_vecteur(), op);
    refuse(op, a, b);
}

}  // namespace

bool token::egal(const token* other) const {
    const token& b = or_none(other);
    Kind ka = kind_, kb = b.kind_;
    if (ka == Kind::text && kb == Kind::text) return std::strcmp(value_.text, b.value_.text) == 0;
    if (ka == Kind::integer && kb == Kind::integer) return value_.integer == b.value_.integer;
    if (is_number(ka) && is_number(kb)) return get_double() == b.get_double();
    if (ka == Kind::list && kb == Kind::list) return lists_equal(*value_.list, *b.value_.list);
    return false;
}

bool token::different(const token* other) const { return !egal(other); }

bool token::superieur(const token* other) const { return order(*this, or_none(other), ">") > 0; }

bool token::inferieur(const token* other) const { return order(*this, or_none(other), "<") < 0; }

bool token::supegal(const token* other) const { return order(*this, or_none(other), ">=") >= 0; }

bool token::infegal(const token* other) const { return order(*this, or_none(other), "<=") <= 0; }
