#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text/ascii.h"
#include "text/convert.h"
#include "text/cp1251.h"

using namespace vorlix;
using namespace vorlix::literals;

TEST(Cp1251Literal, EncodesCyrillicAndKeepsAscii) {
  struct Case {
    std::string_view encoded;
    std::string_view expected;
  } cases[] = {
      {"Поехали! (c)"_cp1251, "\xCF\xEE\xE5\xF5\xE0\xEB\xE8! (c)"},
      {"АЯая"_cp1251, "\xC0\xDF\xE0\xFF"},
      {"Ёё№"_cp1251, "\xA8\xB8\xB9"},
      {"«—…»"_cp1251, "\xAB\x97\x85\xBB"},
      {"\x02цвет\x08"_cp1251, "\x02\xF6\xE2\xE5\xF2\x08"},
      {""_cp1251, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.encoded, c.expected);
}

TEST(Cp1251Literal, IsNulTerminatedStaticStorage) {
  const char* a = "Ещё раз?"_cp1251;
  const char* b = "Ещё раз?"_cp1251;
  EXPECT_EQ(a, b);  // one array per distinct literal
  EXPECT_EQ(std::strlen(a), 8u);
}

TEST(Cp1251Table, EveryAssignedByteRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    char32_t cp = cp1251_code_point(static_cast<unsigned char>(b));
    if (b == 0x98) {
      EXPECT_EQ(cp, 0u);
      continue;
    }
    EXPECT_EQ(cp1251_byte(cp), b) << "byte " << b;
  }
  EXPECT_EQ(cp1251_byte(U'é'), -1);
}

TEST(Cp1251ToUtf8, ConvertsEveryByteKind) {
  EXPECT_EQ(cp1251_to_utf8("\xCF\xF0\xE8\xE2\xE5\xF2, world"), "Привет, world");
  EXPECT_EQ(cp1251_to_utf8("\xB9\x97\xA8"), "№—Ё");
  EXPECT_EQ(cp1251_to_utf8("a\x98z"), "a\xEF\xBF\xBDz");
  EXPECT_EQ(cp1251_to_utf8(std::string_view("\x01\x0D", 2)), "\x01\x0D");
}

TEST(Utf8ToCp1251, ReplacesWhatWindows1251LacksWithQuestionMarks) {
  struct Case {
    std::string_view utf8;
    std::string_view expected;
  } cases[] = {
      {"/home/Медведь/Ёлки №1", "/home/\xCC\xE5\xE4\xE2\xE5\xE4\xFC/\xA8\xEB\xEA\xE8 \xB9\x31"},
      {"plain ASCII, tab\t", "plain ASCII, tab\t"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf? \x88"},    // é is not in Windows-1251; € is
      {"\xF0\x9F\x90\xBB!", "?!"},                  // a character beyond the BMP
      {"a\xFF" "b", "a?b"},                         // a byte that never starts a sequence
      {"a\x80" "b", "a?b"},                         // a lone continuation byte
      {"\xD0", "?"},                                // a sequence cut by the end
      {"\xE2\x82z", "??z"},                         // a sequence cut by an ASCII byte
      {"\xC0\xAF", "??"},                           // an overlong '/'
      {"\xED\xA0\x80", "???"},                      // a surrogate
      {std::string_view("a\0b", 3), std::string_view("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(utf8_to_cp1251(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(cp1251_to_utf8(utf8_to_cp1251("Ещё раз?")), "Ещё раз?");
}

TEST(AsciiFold, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(ascii_iequals("Window_WIDTH", "window_width"));
  EXPECT_FALSE(ascii_iequals("window_widt", "window_width"));
  // Cyrillic capital and small letters differ: only A-Z fold.
  EXPECT_FALSE(ascii_iequals("\xC0", "\xE0"));
  EXPECT_TRUE(ascii_iequals("\xC0z", "\xC0Z"));
  EXPECT_FALSE(ascii_iequals("@", "`"));  // the bytes just outside A-Z and a-z
  EXPECT_FALSE(ascii_iequals("[", "{"));
}
