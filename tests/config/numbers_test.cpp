/*
 * Table-driven checks of parse_int32 and parse_float: each case pairs an input string with the
 * optional value the parser must return, and a failing case prints the input in quotes.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <optional>

#include "config/numbers.h"

using vorlix::parse_float;
using vorlix::parse_int32;

// parse_int32 reads an optional sign and leading digits and ignores trailing text, so "800px"
// gives 800. Values out of range are clamped to INT_MIN or INT_MAX rather than rejected. A leading
// blank, a lone or doubled sign, or no leading digit gives nullopt.
TEST(ParseInt32, ConvertsLeadingDecimalAndSaturates) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  } cases[] = {
      {"800", 800},
      {"800px", 800},
      {"-5", -5},
      {"+7", 7},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"99999999999999999999999999", INT_MAX},
      {"-99999999999999999999999999", INT_MIN},
      {"", std::nullopt},
      {"px800", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {" 5", std::nullopt},
      {"=", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_int32(c.text), c.expected) << '"' << c.text << '"';
}

// parse_float also stops at trailing text and clamps "1e300" to FLT_MAX, yet "1e999" gives
// nullopt, as do "inf", "nan" and a bare ".".
TEST(ParseFloat, ConvertsLeadingDecimalAndRejectsNonNumbers) {
  struct Case {
    const char* text;
    std::optional<float> expected;
  } cases[] = {
      {"1.5", 1.5f},
      {"-2", -2.0f},
      {"+.5", 0.5f},
      {"1.25em", 1.25f},
      {"2e1", 20.0f},
      {"1e300", FLT_MAX},
      {"-1e300", -FLT_MAX},
      {"", std::nullopt},
      {".", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e999", std::nullopt},
      {"abc", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_float(c.text), c.expected) << '"' << c.text << '"';
}
