// Number functions: `Abs`, `Plafond`, `Plancher`, `Racine`, `Log`, `Exp`,
// `Fact`, `Logstirling`, `Anp`, `Cnp`, `Premier`, `Hasard`, `Somme`, `Min`
// and `Max`. Integer results that do not fit 64 bits end the run with a
// message instead of wrapping.
#include "script/runtime/builtins_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include "platform/engine_flags.h"
#include "script/front/handlers.h"
#include "script/runtime/builtins_support.h"
#include "script/runtime/zavvm.h"
#include "script/values/stack.h"
#include "script/values/vecteur.h"

using namespace opsupport;

namespace builtins {

namespace {

constexpr std::int64_t kExactFactorials = 20;
constexpr double kTwoPi = 6.2831853072;
constexpr double kInverseE = 0.3678794411794332;

std::int64_t exactFactorial(std::int64_t n) {
    std::int64_t f = 1;
    for (std::int64_t i = 2; i <= n; ++i) f *= i;
    return f;
}

// 12x - 0.1/x, the correction inside both approximations, with x = n + 1.
double stirlingTerm(double x) { return x + 1.0 / (12.0 * x - 0.1 / x); }

}  // namespace

std::optional<std::int64_t> absolute(std::int64_t value) {
    if (value == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    return value < 0 ? -value : value;
}

std::optional<std::int64_t> wholeNumber(double value) {
    // 2^63 is exact as a double; every double below it converts without overflow.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(value >= -kLimit && value < kLimit)) return std::nullopt;
    return std::int64_t(value);
}

double factorial(std::int64_t n) {
    if (n <= kExactFactorials) return double(exactFactorial(n));
    double x = double(n) + 1.0;
    return std::sqrt(kTwoPi / x) * std::pow(stirlingTerm(x) * kInverseE, x);
}

double logFactorial(std::int64_t n) {
    if (n <= kExactFactorials) return std::log(double(exactFactorial(n)));
    double x = double(n) + 1.0;
    return 0.5 * std::log(kTwoPi / x) + x * (std::log(stirlingTerm(x)) - 1.0);
}

std::optional<std::int64_t> arrangements(std::int64_t n, std::int64_t k) {
    if (k < 1 || k > n) return 1;
    std::int64_t product = 1;
    for (std::int64_t i = 0; i < k; ++i)
        if (__builtin_mul_overflow(product, n - i, &product)) return std::nullopt;
    return product;
}

std::optional<std::int64_t> combinations(std::int64_t n, std::int64_t k) {
    if (n < 1 || k < 1 || k >= n) return 1;
    std::int64_t c = std::min(k, n - k);
    // C(n, i + 1) = C(n, i) (n - i) / (i + 1), exactly; dividing both factors
    // by their common part with i + 1 first keeps the product at the size of
    // the result. The terms grow up to C(n, c), so an overflow is final.
    std::int64_t result = 1;
    for (std::int64_t i = 0; i < c; ++i) {
        std::int64_t divisor = i + 1;
        std::int64_t g = std::gcd(result, divisor);
        std::int64_t factor = (n - i) / (divisor / g);
        if (__builtin_mul_overflow(result / g, factor, &result)) return std::nullopt;
    }
    return result;
}

std::optional<bool> isPrime(std::int64_t n, const std::atomic<bool>* stop) {
    constexpr std::array<std::int64_t, 10> kSmallPrimes = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29};
    if (n < 31) return std::find(kSmallPrimes.begin(), kSmallPrimes.end(), n) != kSmallPrimes.end();
    if (n % 2 == 0 || n % 3 == 0 || n % 5 == 0) return false;
    // The wheel: divisors 30k + r for r among the residues prime to 30 (7 to 31).
    constexpr std::array<std::int64_t, 8> kWheel = {7, 11, 13, 17, 19, 23, 29, 31};
    constexpr std::int64_t kPollEvery = 30 << 16;
    for (std::int64_t base = 0;; base += 30) {
        if (stop != nullptr && base != 0 && base % kPollEvery == 0 && stop->load(std::memory_order_relaxed))
            return std::nullopt;
        for (std::int64_t r : kWheel) {
            std::int64_t d = base + r;
            if (d > n / d) return true;
            if (n % d == 0) return false;
        }
    }
}

std::int64_t drawInRange(std::int64_t n, int r) {
    // |n| r / 32768 split as (high part + low part) so that nothing overflows.
    std::uint64_t magnitude = n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n);
    auto draw = std::uint64_t(r & 0x7FFF);
    std::uint64_t scaled = (magnitude >> 15) * draw + (((magnitude & 0x7FFF) * draw) >> 15);
    std::int64_t signedScaled = n < 0 ? -std::int64_t(scaled) : std::int64_t(scaled);
    return signedScaled + 1;
}

}  // namespace builtins

using namespace builtins;

namespace {

// Integer results of two integer operands: the first operand's slot.
void yieldChecked(ZAVThread& thread, stack* operands, std::optional<std::int64_t> value, const char* name) {
    if (!value)
        fin("%s(%lld, %lld) : résultat trop grand", name, static_cast<long long>(operand(operands, 2)->get_long()),
            static_cast<long long>(operand(operands, 1)->get_long()));
    yieldInteger(thread, operands, 2, *value);
}

// `Plafond`, `Plancher`: the rounded real as an integer.
void yieldRounded(ZAVThread& thread, stack* operands, double rounded, const char* name) {
    std::optional<std::int64_t> value = wholeNumber(rounded);
    if (!value) fin("%s(%s) : résultat hors des entiers", name, textCopy(operand(operands, 1)).c_str());
    yieldInteger(thread, operands, 1, *value);
}

// Calls `visit` on `value`, or on every value of a list, nested lists walked
// at every depth.
template <class Visit>
void eachLeaf(const token* value, Visit& visit) {
    if (const vecteur* list = value->get_vecteur()) {
        for (const token* element : list->elements())
            if (element != nullptr) eachLeaf(element, visit);
        return;
    }
    visit(value);
}

// `Min`, `Max`: the first extreme value among the arguments, copied.
template <class Better>
void yieldExtreme(ZAVThread& thread, stack* operands, Better better, const char* empty) {
    int m = operandCount(operands);
    const token* best = nullptr;
    auto visit = [&](const token* value) {
        if (best == nullptr || better(value, best)) best = value;
    };
    for (int slot = m + 1; slot >= 2; --slot) eachLeaf(operand(operands, slot), visit);
    if (best == nullptr) fin("%s", empty);
    yieldOwned(operands, m + 1, copyOf(thread.heap(), best));
}

}  // namespace

void zavh::zabs(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    const token* value = operand(operands, 1);
    if (value->kind() == Kind::real) {
        yieldReal(thread, operands, 1, std::fabs(value->get_double()));
    } else if (value->kind() == Kind::integer) {
        std::optional<std::int64_t> result = absolute(value->get_long());
        if (!result) fin("Abs(%lld) : résultat trop grand", static_cast<long long>(value->get_long()));
        std::uint8_t code = value->code() == tkcode::hex ? tkcode::hex : tkcode::nul;
        resultToken(thread, operands, 1)->set_long(*result, code);
    }
}

void zavh::plafond(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldRounded(thread, operands, std::ceil(operand(operands, 1)->get_double()), "Plafond");
}

void zavh::plancher(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldRounded(thread, operands, std::floor(operand(operands, 1)->get_double()), "Plancher");
}

void zavh::racine(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldReal(thread, operands, 1, std::sqrt(operand(operands, 1)->get_double()));
}

void zavh::logn(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldReal(thread, operands, 1, std::log(operand(operands, 1)->get_double()));
}

void zavh::expo(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldReal(thread, operands, 1, std::exp(operand(operands, 1)->get_double()));
}

void zavh::stirling(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldReal(thread, operands, 1, factorial(operand(operands, 1)->get_long()));
}

void zavh::logstirling(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldReal(thread, operands, 1, logFactorial(operand(operands, 1)->get_long()));
}

void zavh::anp(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::int64_t n = operand(operands, 2)->get_long(), k = operand(operands, 1)->get_long();
    yieldChecked(thread, operands, arrangements(n, k), "Anp");
}

void zavh::cnp(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::int64_t n = operand(operands, 2)->get_long(), k = operand(operands, 1)->get_long();
    yieldChecked(thread, operands, combinations(n, k), "Cnp");
}

// A stop request during a long trial interrupts the instruction, which a
// resume performs again.
void zavh::npremier(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    std::optional<bool> prime = isPrime(operand(operands, 1)->get_long(), &user_want_stop);
    if (!prime) throw FatalError{kStopInsideInstruction};
    yieldInteger(thread, operands, 1, *prime ? 1 : 0);
}

void zavh::hasard(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldInteger(thread, operands, 1, drawInRange(operand(operands, 1)->get_long(), thread.random15()));
}

// a1 + a2 + ... by the "+" operator, left to right: the running sum and the
// next value are pushed as its two operands, and its result taken back.
void zavh::somme(ZAVThread& thread, stack* operands, listevar* variables, const LXOperateurBase&) {
    int m = operandCount(operands);
    const LXOperateurBase* plus = thread.vm().operation("+");
    token* sum = copyOf(thread.heap(), operand(operands, m + 1));
    for (int slot = m; slot >= 2; --slot) {
        operands->pushptr(sum);  // "+" may write its result over it
        operands->pushptrc(const_cast<token*>(operand(operands, slot + 1)));
        plus->handler(thread, operands, variables, *plus);
        sum = operands->smartcopy(nullptr, 1);
        operands->pop();
    }
    yieldOwned(operands, m + 1, sum);
}

void zavh::zmin(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldExtreme(
        thread, operands, [](const token* a, const token* b) { return a->inferieur(b); },
        "L'argument de la fonction Min est vide");
}

void zavh::zmax(ZAVThread& thread, stack* operands, listevar*, const LXOperateurBase&) {
    yieldExtreme(
        thread, operands, [](const token* a, const token* b) { return a->superieur(b); },
        "L'argument de la fonction Max est vide");
}
