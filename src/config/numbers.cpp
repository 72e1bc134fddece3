#include "config/numbers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <limits>

namespace vorlix {

std::optional<std::int32_t> parse_int32(const char* text) {
  const char* p = text;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (*p < '0' || *p > '9') return std::nullopt;
  // Accumulate in int64 and clamp: the magnitude never exceeds 2^31 + 9.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (magnitude < kLimit) magnitude = magnitude * 10 + (*p - '0');
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::optional<float> parse_float(const char* text) {
  const char* p = text;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  // Only digits or a point may start the number: no "inf", "nan" or "0x".
  bool digit_first = *p >= '0' && *p <= '9';
  bool point_first = *p == '.' && p[1] >= '0' && p[1] <= '9';
  if (!digit_first && !point_first) return std::nullopt;
  // The number's extent: digits, a point and digits, an exponent. strtod
  // reads only that, so it never takes hexadecimal or names; the program
  // never leaves the "C" locale, so the point is always '.'.
  const char* end = p;
  auto digits = [&end] {
    while (*end >= '0' && *end <= '9') ++end;
  };
  digits();
  if (*end == '.') ++end, digits();
  if (*end == 'e' || *end == 'E') {
    const char* mark = end + ((end[1] == '+' || end[1] == '-') ? 2 : 1);
    if (*mark >= '0' && *mark <= '9') end = mark, digits();
  }
  const std::string number(p, end);
  errno = 0;
  double value = std::strtod(number.c_str(), nullptr);
  if ((errno == ERANGE && std::abs(value) > 1) || !std::isfinite(value)) return std::nullopt;
  value = std::min(value, double{std::numeric_limits<float>::max()});
  return static_cast<float>(negative ? -value : value);
}

}  // namespace vorlix
