// The arithmetic of the number built-ins (`Abs`, `Plafond`, `Plancher`,
// `Fact`, `Logstirling`, `Anp`, `Cnp`, `Premier`, `Hasard`) as plain
// functions. Results that do not fit a 64-bit integer are empty, never wrapped.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace builtins {

// The absolute value; empty for the one value whose opposite does not fit.
std::optional<std::int64_t> absolute(std::int64_t value);
// A real already rounded to a whole number as an integer; empty outside the
// 64-bit range (and for NaN).
std::optional<std::int64_t> wholeNumber(double value);

// n!: exact up to 20 (1 below 2), otherwise Stirling's approximation.
double factorial(std::int64_t n);
// ln(n!): exact up to 20 (0 below 2), otherwise Stirling's approximation.
double logFactorial(std::int64_t n);

// n (n-1) ... (n-k+1) when 1 <= k <= n, else 1.
std::optional<std::int64_t> arrangements(std::int64_t n, std::int64_t k);
// The binomial coefficient with c = min(k, n-k): 1 when c < 1 or n < 1,
// computed without an intermediate product larger than the result allows.
std::optional<std::int64_t> combinations(std::int64_t n, std::int64_t k);

// Whether `n` is prime: a table below 31, then trial division by 7 and the
// numbers 30k + r (r prime to 30) up to the square root. The largest 63-bit
// primes take seconds: `stop`, when given, is polled on the way, and a stop
// request gives up (empty).
std::optional<bool> isPrime(std::int64_t n, const std::atomic<bool>* stop = nullptr);

// `Hasard`: n x r / 32768 + 1 for a 15-bit draw r (0..32767), so 1..n for a
// positive n, truncated toward zero as the C division is, and exact for every n.
std::int64_t drawInRange(std::int64_t n, int r);

}  // namespace builtins
