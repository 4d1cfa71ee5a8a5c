// The number built-ins: the arithmetic on its own (primes against plain trial
// division, binomials without overflow, draws of `Hasard` against exact
// 128-bit arithmetic, Stirling's approximations), then each function called
// from a script.
#include "script/runtime/builtins_numbers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <thread>

#include "script/runtime/script_harness.h"

namespace {

// These are the extremes of int64, used to probe each helper's overflow and negation limits.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// This is the reference test, which tries divisors up to the square root. It is used only on small
// n, where d * d cannot overflow.
bool primeByTrial(std::int64_t n) {
    if (n < 2) return false;
    for (std::int64_t d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return true;
}

TEST(NumberHelpers, PrimesAgreeWithTrialDivision) {
    // The range includes negatives, 0 and 1, none of which may count as prime. ASSERT stops at the
    // first mismatch rather than flooding the log. value() unwraps the optional that isPrime
    // returns when no stop is given.
    for (std::int64_t n = -40; n <= 30000; ++n) ASSERT_EQ(builtins::isPrime(n).value(), primeByTrial(n)) << n;
}

TEST(NumberHelpers, LargePrimes) {
    struct Case {
        std::int64_t n;
        bool prime;
    };
    const Case cases[] = {
        {2147483647, true},
        {1000000007, true},
        {999999999989, true},
        {1000003LL * 1000003LL, false},
        {999999999989LL * 7, false},
        {kMax, false},  // 7^2 x 73 x 127 x 337 x 92737 x 649657
        {kMin, false},
    };
    // kMin is negative and must count as not prime.
    for (const Case& c : cases) EXPECT_EQ(builtins::isPrime(c.n), c.prime) << c.n;
    // A long trial gives up on a stop request; a short one ends first.
    std::atomic<bool> stop{true};
    EXPECT_EQ(builtins::isPrime(9223372036854775783, &stop), std::nullopt);
    EXPECT_EQ(builtins::isPrime(1000000007, &stop), true);
}

// A negative n, a negative k or a k greater than n all give 1, not 0. C(kMax, kMax-1) = kMax by
// symmetry with C(kMax, 1). A result beyond int64 gives nullopt: C(67,33) is about 1.4e19, which
// exceeds kMax (about 9.2e18).
TEST(NumberHelpers, Combinations) {
    struct Case {
        std::int64_t n, k;
        std::optional<std::int64_t> expected;
    };
    const Case cases[] = {
        {5, 2, 10},
        {5, 0, 1},
        {5, 5, 1},
        {5, 1, 5},
        {5, 4, 5},
        {0, 0, 1},
        {-5, 2, 1},
        {5, -2, 1},
        {5, 9, 1},
        {5, kMin, 1},
        {kMax, kMax - 1, kMax},
        {40, 20, 137846528820},
        // Multiplying before dividing overflows here, the result fits.
        {62, 31, 465428353255261088},
        {66, 33, 7219428434016265740},
        {67, 33, std::nullopt},
        {kMax, 2, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(builtins::combinations(c.n, c.k), c.expected) << c.n << " " << c.k;
}

// Arrangements are n!/(n-k)!, so A(5,2) = 5 x 4 = 20. A k greater than n gives 1. 20! still fits
// in int64, while 21! does not and gives nullopt.
TEST(NumberHelpers, Arrangements) {
    EXPECT_EQ(builtins::arrangements(5, 2), 20);
    EXPECT_EQ(builtins::arrangements(2, 5), 1);
    EXPECT_EQ(builtins::arrangements(5, 0), 1);
    EXPECT_EQ(builtins::arrangements(20, 20), 2432902008176640000);
    EXPECT_EQ(builtins::arrangements(21, 21), std::nullopt);
    EXPECT_EQ(builtins::arrangements(kMax, 1), kMax);
}

// drawInRange maps a 15-bit draw r (0..32767) to n*r/32768 + 1. The reference is computed in
// __int128 because n*r overflows int64 for large n: kMax times 32767 is about 2^78. For example, n
// = 6 and r = 32767 give 196602/32768 = 5 after truncation, plus 1, which is 6.
TEST(NumberHelpers, DrawsStayInRangeForEveryN) {
    std::mt19937_64 random(12345);
    std::vector<std::int64_t> ns = {0, 1, 6, 32768, 32769, kMax, kMin, -6, 1LL << 40};
    // The fixed seed keeps the 2000 random n the same on every run.
    for (int i = 0; i < 2000; ++i) ns.push_back(std::int64_t(random()));
    for (std::int64_t n : ns)
        for (int r : {0, 1, 12345, 32766, 32767}) {
            __int128 exact = __int128(n) * r / 32768 + 1;  // C division: toward zero
            ASSERT_EQ(builtins::drawInRange(n, r), std::int64_t(exact)) << n << " " << r;
        }
    EXPECT_EQ(builtins::drawInRange(6, 0), 1);
    EXPECT_EQ(builtins::drawInRange(6, 32767), 6);
}

// factorial is exact up to 20 and approximated beyond, so 21 and 30 are compared by ratio within
// 1e-9; a negative argument gives 1.0. logFactorial(n) is checked against lgamma(n+1). wholeNumber
// accepts -2^63, which is exactly kMin, but refuses +2^63, which is one past kMax, and refuses
// NaN. absolute(kMin) is nullopt because 2^63 does not fit in int64.
TEST(NumberHelpers, Stirling) {
    EXPECT_EQ(builtins::factorial(-3), 1.0);
    EXPECT_EQ(builtins::factorial(20), 2432902008176640000.0);
    EXPECT_NEAR(builtins::factorial(21) / 51090942171709440000.0, 1.0, 1e-9);
    EXPECT_NEAR(builtins::factorial(30) / 2.652528598121910587e32, 1.0, 1e-9);
    EXPECT_EQ(builtins::logFactorial(1), 0.0);
    EXPECT_NEAR(builtins::logFactorial(3), std::log(6.0), 1e-12);
    EXPECT_NEAR(builtins::logFactorial(100), std::lgamma(101.0), 1e-9);
    EXPECT_EQ(builtins::wholeNumber(std::ldexp(1.0, 63)), std::nullopt);
    EXPECT_EQ(builtins::wholeNumber(-std::ldexp(1.0, 63)), kMin);
    EXPECT_EQ(builtins::wholeNumber(std::nan("")), std::nullopt);
    EXPECT_EQ(builtins::absolute(kMin), std::nullopt);
    EXPECT_EQ(builtins::absolute(kMin + 1), kMax);
}

// Floats print with six decimals. Abs returns a text unchanged and keeps the hex form of Hexa(-1).
// Plancher converts a numeric text first. Premier prints 1 or 0, and Hasard(0) gives 1, as
// drawInRange(0, r) does. Somme adds numbers, joins as text once a text comes first, and turns
// into a list, flattening list operands, as soon as a list appears. Min and Max descend into
// nested lists and skip empty ones. On a tie the first argument wins, so Min(2, 2.0) prints 2 and
// Max(2.0, 2) prints 2.000000.
TEST(NumberBuiltins, Values) {
    struct Case {
        const char* expression;
        const char* printed;
    };
    const Case cases[] = {
        {"Abs(-5)", "5"},
        {"Abs(-2.5)", "2.500000"},
        {"Abs(\"-3\")", "-3"},
        {"Abs(-9223372036854775807)", "9223372036854775807"},
        {"Abs(Hexa(-1))", "#1"},
        {"Plafond(2.1)", "3"},
        {"Plafond(-2.1)", "-2"},
        {"Plancher(2.9)", "2"},
        {"Plancher(-2.1)", "-3"},
        {"Plancher(\"7.5\")", "7"},
        {"Racine(16)", "4.000000"},
        {"Log(1)", "0.000000"},
        {"Exp(0)", "1.000000"},
        {"Fact(5)", "120.000000"},
        {"Fact(0)", "1.000000"},
        {"Logstirling(1)", "0.000000"},
        {"Anp(5, 2)", "20"},
        {"Anp(2, 5)", "1"},
        {"Cnp(5, 2)", "10"},
        {"Cnp(66, 33)", "7219428434016265740"},
        {"Premier(31)", "1"},
        {"Premier(49)", "0"},
        {"Premier(-7)", "0"},
        {"Premier(2)", "1"},
        {"Premier(\"97\")", "1"},
        {"Hasard(1)", "1"},
        {"Hasard(0)", "1"},
        {"Somme(1, 2, 3.5)", "6.500000"},
        {"Somme(\"A\", 1, 2)", "A12"},
        {"Somme({1}, 2, {3, 4})", "{1,2,3,4}"},
        {"Somme(5)", "5"},
        {"Somme(1, {2}, 3)", "{1,2,3}"},
        {"Min(3, 1, 2)", "1"},
        {"Max(3, 1, 2)", "3"},
        {"Min({3, {1, 7}}, 5)", "1"},
        {"Max({3, {1, 7}}, 5)", "7"},
        {"Max(\"B\", \"A\", \"C\")", "C"},
        {"Min(2, 2.0)", "2"},
        {"Max(2.0, 2)", "2.000000"},
        {"Min({}, 4)", "4"},
    };
    for (const Case& c : cases) EXPECT_EQ(harness::value(c.expression), c.printed) << c.expression;
}

TEST(NumberBuiltins, Errors) {
    struct Case {
        const char* source;
        const char* message;
    };
    // Log(0) is -inf, which is outside the integers. Max fails when every operand is empty, even
    // an empty list nested inside a list. Comparing a text with a number fails, and the message
    // puts the text first.
    const Case cases[] = {
        {"x = Abs(-9223372036854775807 - 1)", "Abs(-9223372036854775808) : résultat trop grand"},
        {"x = Cnp(67, 33)", "Cnp(67, 33) : résultat trop grand"},
        {"x = Anp(30, 25)", "Anp(30, 25) : résultat trop grand"},
        {"x = Plancher(Log(0))", "Plancher(-inf) : résultat hors des entiers"},
        {"x = Plafond(Flottant(\"1e19\"))", "Plafond(10000000000000000000.000000) : résultat hors des entiers"},
        {"x = Min({})", "L'argument de la fonction Min est vide"},
        {"x = Max({}, {{}})", "L'argument de la fonction Max est vide"},
        {"x = Min(1, \"A\")", "Opération A < 1 impossible, types d'arguments incompatibles"},
    };
    for (const Case& c : cases) EXPECT_EQ(harness::failure(c.source), c.message) << c.source;
}

// A stop request reaches a long trial: the instruction is interrupted, to be
// performed again on a resume.
TEST(NumberBuiltins, StopDuringALongTrial) {
    // After 300 ms, a second thread raises the global stop flag while the trial on the large
    // argument is still running.
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        user_want_stop = true;
    });
    harness::Outcome o = harness::run("x = Premier(9223372036854775783)\nMessage(\"fini\")");
    // Joining first guarantees the flag has been written before the outcome is checked.
    stopper.join();
    EXPECT_EQ(o.state, 4) << harness::shown(o);
    ASSERT_EQ(o.logs.size(), 1U) << harness::shown(o);
    // rfind with position 0 matches only at the start, so this checks that the log begins with the
    // interruption prefix.
    EXPECT_EQ(o.logs[0].rfind("ZAV - Instruction interrompue de \"test\" en ligne 1", 0), 0U) << o.logs[0];
}

// Draws of one run: all within 1..n, and every value of a die turns up.
TEST(NumberBuiltins, DrawsOfAScript) {
    // Every one of the 300 draws is logged. A given face is missing with chance (5/6)^300, about
    // 1.8e-24, so the test cannot fail by bad luck in practice.
    harness::Outcome o = harness::run(
        "i = 0\n"
        "tantque (i < 300)\n"
        "    Message(\"%d\", Hasard(6))\n"
        "    i++\n"
        "fintantque");
    ASSERT_EQ(o.logs.size(), 300U) << harness::shown(o);
    // Comparing the set of logged values with {1..6} checks both that no value falls outside 1..6
    // and that every face appeared.
    std::set<std::string> seen(o.logs.begin(), o.logs.end());
    EXPECT_EQ(seen, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));
}

}  // namespace
