// Number conversions for values read from text files.
#pragma once

#include <cstdint>
#include <optional>

namespace vorlix {

// A decimal integer with an optional sign at the start of text; the
// conversion stops at the first byte that is not a digit ("800px" gives 800).
// A magnitude beyond int32 saturates to INT32_MIN or INT32_MAX. nullopt when
// text does not begin with a number.
std::optional<std::int32_t> parse_int32(const char* text);

// A decimal real number at the start of text ("1.5", "-2", ".5e1"), stopping
// at the first byte that is not part of it. A magnitude beyond float
// saturates to the largest float. nullopt when text does not begin with a
// number that fits a double (infinity and NaN are not numbers here).
std::optional<float> parse_float(const char* text);

}  // namespace vorlix
