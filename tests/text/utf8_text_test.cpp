// Reading data files written in UTF-8: telling them from Windows-1251, and
// converting them with every lost character reported on its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/convert.h"
#include "text/cp1251.h"

using namespace vorlix;
using namespace vorlix::literals;

namespace {

// One detection input with what each detector must answer for it; `what` names the case in failure
// messages.
struct DetectCase {
  const char* what;
  std::string_view bytes;
  bool valid;      // is_valid_utf8
  bool utf8_text;  // is_utf8_text
};

// In this table is_utf8_text is true only for well-formed input holding a byte of 0x80 or more:
// empty and pure ASCII input is valid UTF-8 but not counted as UTF-8 text, while a byte-order mark
// is enough. The invalid rows cover each way a sequence can break: overlong forms, a surrogate, a
// code point past U+10FFFF, a cut sequence, a stray continuation byte and a five-byte lead.
const DetectCase kDetectCases[] = {
    {"empty", "", true, false},
    {"plain ASCII", "? \"Q\" : \"a\" \"c\" wings 2\n", true, false},
    {"Russian in UTF-8", "? \"Летаете?\" : \"Да\" \"Ещё бы\"", true, true},
    {"Ё, №, «», — in UTF-8", "Ёж №1 «тут» — там", true, true},
    {"a byte-order mark before ASCII", "\xEF\xBB\xBFimp Body horns 3\n", true, true},
    {"a character beyond the Basic Multilingual Plane", "\xF0\x9F\x90\x89 dragon", true, true},
    {"Russian in Windows-1251", "? \"Летаете?\" : \"Да\" \"Ещё бы\""_cp1251, false, false},
    {"a Windows-1251 word of capitals", "ДРАКОН"_cp1251, false, false},
    {"«» and — in Windows-1251", "\xAB\x97\xBB", false, false},
    {"UTF-8 with one Windows-1251 byte", "Привет \xE0", false, false},
    {"an overlong '/'", "\xC0\xAF", false, false},
    {"an overlong NUL", "\xC0\x80", false, false},
    {"a surrogate", "\xED\xA0\x80", false, false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false, false},
    {"a sequence cut at the end", "abc \xD0", false, false},
    {"a lone continuation byte", "a\x80z", false, false},
    {"a five-byte lead", "\xF8\x88\x80\x80\x80", false, false},
    // The rare Windows-1251 text that is well-formed UTF-8 by chance: a
    // capital followed by a byte of 0x80..0xBF ("Ж«").
    {"Windows-1251 'Ж«' happens to be UTF-8", "\xC6\xAB", true, true},
};

TEST(Utf8Detection, TellsUtf8TextFromWindows1251AndAscii) {
  for (const DetectCase& c : kDetectCases) {
    // Both detectors are checked on every row, so a row pins the pair of answers and not just one.
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.what;
    EXPECT_EQ(is_utf8_text(c.bytes), c.utf8_text) << c.what;
  }
}

// Real Windows-1251 sentences, including Ё, №, «», — and …, must never pass as UTF-8 text, even
// though the two-byte 'Ж«' row above shows a short input can.
TEST(Utf8Detection, NoRussianSentenceInWindows1251IsUtf8) {
  const std::string_view sentences[] = {
      "Поехали! (c)"_cp1251,
      "Автора, блин, сюда!"_cp1251,
      "Конец связи"_cp1251,
      "С точностью не менее 100% вы -"_cp1251,
      "Но нельзя не считаться с тем, что с вашей биологической сущностью соседствует:"_cp1251,
      "<creature> ёж <name> \"Ёжик №1\" <longdesc> \"Колючий — «но» добрый…\""_cp1251,
  };
  // The failing sentence is printed after converting it to UTF-8, so the message is readable.
  for (std::string_view s : sentences) EXPECT_FALSE(is_utf8_text(s)) << cp1251_to_utf8(s);
}

// `unmapped` lists, in order of appearance, each character that had no Windows-1251 byte as {line,
// code point}, with lines counted from 1.
struct ConvertCase {
  const char* what;
  std::string_view utf8;
  std::string_view cp1251;
  std::vector<UnmappedCharacter> unmapped;
};

TEST(Utf8TextToCp1251, ConvertsDropsTheBomAndReportsLostCharactersByLine) {
  const ConvertCase cases[] = {
      {"Russian and ASCII", "Ёжик №1\n«Привет» — world", "Ёжик №1\n«Привет» — world"_cp1251, {}},
      {"a leading byte-order mark is dropped", "\xEF\xBB\xBFimp Body horns 3\n", "imp Body horns 3\n", {}},
      {"a byte-order mark elsewhere is a character", "a\xEF\xBB\xBF", "a?", {{1, 0xFEFF}}},
      {"lost characters on their lines",
       "x\n\xE2\x98\x83 y \xF0\x9F\x90\x89\nЁ \xC3\xBC",
       "x\n? y ?\n\xA8 ?",
       {{2, 0x2603}, {2, 0x1F409}, {3, 0xFC}}},
      {"CR LF line breaks count once", "a\r\n\r\nb \xC3\xA9", "a\r\n\r\nb ?", {{3, 0xE9}}},
      {"a malformed byte is a lost character", "a\xFF\nb", "a?\nb", {{1, 0xFFFD}}},
      {"empty", "", "", {}},
  };
  for (const ConvertCase& c : cases) {
    std::vector<UnmappedCharacter> unmapped;
    // The first call fills the list, the second passes none, and both must give the same bytes, so
    // the report must not change the output.
    EXPECT_EQ(utf8_text_to_cp1251(c.utf8, &unmapped), c.cp1251) << c.what;
    EXPECT_EQ(unmapped, c.unmapped) << c.what;
    EXPECT_EQ(utf8_text_to_cp1251(c.utf8), c.cp1251) << c.what << ", without a list";
  }
}

TEST(Utf8TextToCp1251, EveryWindows1251ByteComesBackFromItsUtf8Form) {
  std::string all;
  // Byte 0 is left out, and so is 0x98, which cp1251_code_point maps to 0; that leaves 254 bytes.
  for (int b = 1; b < 256; ++b)
    if (b != 0x98) all += static_cast<char>(b);
  std::vector<UnmappedCharacter> unmapped;
  // Every byte that has a code point must come back unchanged after a trip through UTF-8, and none
  // may be reported lost.
  EXPECT_EQ(utf8_text_to_cp1251(cp1251_to_utf8(all), &unmapped), all);
  EXPECT_TRUE(unmapped.empty());
}

TEST(AppendUtf8, WritesEveryLength) {
  const struct {
    char32_t cp;
    std::string_view utf8;
  } cases[] = {{U'a', "a"}, {U'ё', "ё"}, {U'€', "€"}, {0x1F409, "\xF0\x9F\x90\x89"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
  for (const auto& c : cases) {
    std::string out;
    append_utf8(out, c.cp);
    EXPECT_EQ(out, c.utf8) << static_cast<unsigned>(c.cp);
    // The writer's output must also pass the detector, tying the two together.
    EXPECT_TRUE(is_valid_utf8(out));
  }
}

}  // namespace
