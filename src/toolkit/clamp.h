// Conversions that keep layout arithmetic defined for any configured value:
// positions and scales come from the configuration file and may be extreme.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace vorlix {

// v clamped to the int32 range.
constexpr std::int32_t clamp_to_int32(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}

// v truncated toward zero, saturating at the int32 range; NaN gives 0.
inline std::int32_t trunc_to_int32(double v) {
  if (std::isnan(v)) return 0;
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

}  // namespace vorlix
