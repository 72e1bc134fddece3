// Integer arithmetic on values read from files. Knowledge base numbers are
// int32 but may be anything an author writes, so sums and magnitudes are
// taken in int64 and saturate at the int32 limits instead of overflowing.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vorlix {

// v clamped to the int32 range.
constexpr std::int32_t saturate_int32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

constexpr std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
  return saturate_int32(std::int64_t{a} + b);
}

// |v|; the magnitude of INT32_MIN saturates to INT32_MAX.
constexpr std::int32_t magnitude(std::int32_t v) {
  return saturate_int32(v < 0 ? -std::int64_t{v} : std::int64_t{v});
}

// floor(n / d) for d != 0 and |n| < 2^53. Done in double because a hardware
// double division is much faster than a 64-bit integer one; it is exact here:
// a quotient that is not an integer lies at least 1/|d| from every integer,
// while the rounding error is below |n / d| * 2^-53 < 1/|d|.
inline std::int64_t floor_quotient(std::int64_t n, std::int64_t d) {
  return static_cast<std::int64_t>(std::floor(static_cast<double>(n) / static_cast<double>(d)));
}

}  // namespace vorlix
