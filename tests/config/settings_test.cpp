/*
 * Checks the built-in state of Settings and StyleSet. It covers the default window size and
 * scoring switches, and the byte layout of the style records. It also checks the look, placement
 * and text every style starts with, lookup of a style by its key, and the fact that each set has
 * text buffers of its own. Expected texts are mostly spelled as raw Windows-1251 bytes, and only
 * the later styles use the _cp1251 literal.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/settings.h"
#include "text/cp1251.h"

using namespace vorlix;

namespace {

// The introduction's bytes, encoded independently of the program's literals.
const char kIntroBytes[] =
    "\x20\xC4\xE0\xED\xED\xFB\xE9\x20\xF2\xE5\xF1\xF2\x20\xEF\xF0\xE5\xE4\xED\xE0\xE7\xED\xE0\xF7\xE0"
    "\xE5\xF2\xF1\xFF\x20\xE4\xEB\xFF\x20\xF2\xEE\xE3\xEE\x2C\x20\xF7\xF2\xEE\xE1\xFB\x20\xE2\xFB\xFF"
    "\xF1\xED\xE8\xF2\xFC\x2C\x20\xED\xE0\xF1\xEA\xEE\xEB\xFC\xEA\xEE\x20\xF1\xEE\xEE\xF2\xE2\xE5\xF2"
    "\xF1\xF2\xE2\xF3\xE5\xF2\x20\xF2\xE5\xF1\xF2\xE8\xF0\xF3\xE5\xEC\xE0\xFF\x20\xEB\xE8\xF7\xED\xEE"
    "\xF1\xF2\xFC\x20\xE0\xE2\xE0\xF2\xE0\xF0\xF3\x2C\x20\xEF\xEE\xE4\x20\xEA\xEE\xF2\xEE\xF0\xFB\xE9"
    "\x20\xEE\xED\xE0\x20\xEA\xEE\xF1\xE8\xF2\x20\xE2\x20\xEC\xE8\xF0\xE5\x20\xD2\xF3\xEC\xE0\xED\xED"
    "\xFB\xF5\x20\xC7\xE5\xEC\xE5\xEB\xFC\x2E\x0A\x20\xC2\xE0\xF8\xE5\xEC\xF3\x20\xE2\xED\xE8\xEC\xE0"
    "\xED\xE8\xFE\x20\xEF\xF0\xE5\xE4\xEB\xE0\xE3\xE0\xE5\xF2\xF1\xFF\x20\xED\xE5\xEA\xEE\xF2\xEE\xF0"
    "\xEE\xE5\x20\xEA\xEE\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xEE\x20\xED\xE5\xF1\xEB\xEE\xE6\xED\xFB\xF5\x20"
    "\xE2\xEE\xEF\xF0\xEE\xF1\xEE\xE2\x20\xF1\xF0\xE0\xE2\xED\xE8\xF2\xE5\xEB\xFC\xED\xEE\x20\xF0\xE0"
    "\xE7\xED\xEE\xEE\xE1\xF0\xE0\xE7\xED\xEE\xE3\xEE\x20\xF5\xE0\xF0\xE0\xEA\xF2\xE5\xF0\xE0\x2E\x20"
    "\xCE\xF2\xE2\xE5\xF7\xE0\xF2\xFC\x20\xED\xF3\xE6\xED\xEE\x20\x22\xF1\x20\xEF\xEE\xE7\xE8\xF6\xE8"
    "\xE8\x20\xE2\xE0\xF8\xE5\xE3\xEE\x20\xE0\xE2\xE0\xF2\xE0\xF0\xE0\x22\x2C\x20\xE8\x20\xEF\xF0\xE8"
    "\xF2\xEE\xEC\x2C\x20\xE6\xE5\xEB\xE0\xF2\xE5\xEB\xFC\xED\xEE\x2C\x20\xF7\xE5\xF1\xF2\xED\xEE\x20"
    "\xE8\x20\xEF\xF0\xE0\xE2\xE4\xE8\xE2\xEE\x2E\x0A\x20\x02\xCF\xEE\xEC\xED\xE8\xF2\xE5\x21\x08\x20"
    "\xCD\xE5\xEE\xE1\xF5\xEE\xE4\xE8\xEC\xFB\xEC\x20\xF3\xF1\xEB\xEE\xE2\xE8\xE5\xEC\x20\xF3\xF1\xEF"
    "\xE5\xF5\xE0\x20\xEF\xF0\xE5\xE4\xEF\xF0\xE8\xFF\xF2\xE8\xFF\x20\xFF\xE2\xEB\xFF\xE5\xF2\xF1\xFF"
    "\x20\x06\xEC\xE0\xEA\xF1\xE8\xEC\xE0\xEB\xFC\xED\xEE\x20\xF1\xE5\xF0\xFC\xB8\xE7\xED\xEE\xE5\x20"
    "\xEE\xF2\xED\xEE\xF8\xE5\xED\xE8\xE5\x20\xEA\x20\xF2\xE5\xF1\xF2\xF3\x08\x21\x20\x3A\x7C\x20\x20";

// Every FontStyle is expected to start opaque white, with a fully transparent and unshifted
// shadow, no slant, unit scales and a line spacing of 1.2. The trace name tells which of a style's
// two looks failed.
void expect_default_look(const FontStyle& f, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_EQ(f.color, (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(f.shadow, (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(f.shadow_dx, 0);
  EXPECT_EQ(f.shadow_dy, 0);
  EXPECT_EQ(f.top_slant, 0);
  EXPECT_EQ(f.xscale, 1.0f);
  EXPECT_EQ(f.yscale, 1.0f);
  EXPECT_EQ(f.lspace, 1.2f);
}

// text_size goes with text: it is 0 exactly where the style starts without a buffer, and 128 or
// 4096 where it has one.
struct StyleDefault {
  const char* key;
  int text_size;
  const char* text;  // Windows-1251 bytes, null for styles without a buffer
};

// Each listed key is looked up by name in the test below, so a misspelt key fails as a null style
// rather than being skipped.
const StyleDefault kStyleDefaults[] = {
    {"wincaption", 128,
     "\xCF\xF0\xE5\xE4\xF3\xEF\xF0\xE5\xE6\xE4\xE0\xEB \xE2\xE0\xF1, \xF2\xEE\xE2\xE0\xF0\xE8\xF9\xE8? "
     "\xD2\xE5\xEF\xE5\xF0\xFC \xF3\xE6\xE0\xF1\xE0\xE9\xF2\xE5\xF1\xFC."},
    {"txtb_start", 128, "\xCF\xEE\xE5\xF5\xE0\xEB\xE8! (c)"},
    {"txtb_restart", 128, "\xC5\xF9\xB8 \xF0\xE0\xE7?"},
    {"txtb_more", 128, "\xCD\xF3 \xE8 \xF7\xB8?"},
    {"txtb_result", 128, "\xCA\xEE\xF0\xEE\xF7\xE5!.."},
    {"txtb_exit", 128, "\xCA\xEE\xED\xE5\xF6 \xF1\xE2\xFF\xE7\xE8"},
    {"txtb_vars", 0, nullptr},
    {"txt_aquestion", 0, nullptr},
    {"txt_aanswer", 0, nullptr},
    {"txt_acomment", 0, nullptr},
    {"ScreenA", 0, nullptr},
    {"ScreenB", 0, nullptr},
    {"txt_intro", 4096, kIntroBytes},
    {"txtb_copy", 128, "\xC0\xE2\xF2\xEE\xF0\xE0, \xE1\xEB\xE8\xED, \xF1\xFE\xE4\xE0!"},
    {"txtb_nocopy", 128, "\xCF\xEE\xED\xFF\xEB, \xEF\xF0\xE5\xF2\xE5\xED\xE7\xE8\xE9 \xED\xE5\xF2..."},
    {"txt_copy_cap", 0, nullptr},
    {"txt_authors", 0, nullptr},
    {"txt_res_cap", 0, nullptr},
    {"txt_res_capA", 0, nullptr},
    {"txt_res_capB", 0, nullptr},
    {"txt_comm_A", 0, nullptr},
    {"txt_comm_B", 0, nullptr},
};

}  // namespace

// Among these switches only normalize_gnf starts on. With variant_index 0 and the signed-sum,
// range-scaled and calculator scorings all off, the distance score is what remains.
TEST(Settings, DefaultsSelectTheMainVariantWithTheDistanceScore) {
  Settings s;
  EXPECT_EQ(s.window_width, 640);
  EXPECT_EQ(s.window_height, 352);
  EXPECT_EQ(s.undefined_delta, 0);
  EXPECT_TRUE(s.normalize_gnf);
  EXPECT_FALSE(s.analyse_answers);
  EXPECT_FALSE(s.round_stats);
  EXPECT_EQ(s.variant_index, 0);
  EXPECT_FALSE(s.signed_sum_scoring);
  EXPECT_FALSE(s.range_scaled_profile);
  EXPECT_FALSE(s.calculator_scoring);
}

// FontStyle must be exactly eight 4-byte words. TextStyle must put wspace at byte 88, its 23rd
// word, and text no earlier than byte 92. A field added before text breaks these checks.
TEST(Styles, RecordsHaveTheDesignedWordLayout) {
  EXPECT_EQ(sizeof(FontStyle), 8 * 4u);
  EXPECT_EQ(offsetof(TextStyle, wspace), 22 * 4u);  // 23 words, then the text pointer
  EXPECT_GE(offsetof(TextStyle, text), 23 * 4u);
}

// Besides both looks, each listed style starts unplaced: x, y, text_indent and wspace are -1, and
// width and height are 0. EXPECT_STREQ compares the buffer's bytes with the expected text.
TEST(Styles, EveryStyleStartsWithTheDefaultLookAndItsText) {
  StyleSet styles;
  for (const StyleDefault& d : kStyleDefaults) {
    SCOPED_TRACE(d.key);
    TextStyle* style = styles.find(d.key);
    ASSERT_NE(style, nullptr);
    expect_default_look(style->primary, "primary");
    expect_default_look(style->secondary, "secondary");
    EXPECT_EQ(style->x, -1);
    EXPECT_EQ(style->y, -1);
    EXPECT_EQ(style->width, 0);
    EXPECT_EQ(style->height, 0);
    EXPECT_EQ(style->text_indent, -1);
    EXPECT_EQ(style->wspace, -1);
    EXPECT_EQ(style->text_size, d.text_size);
    if (d.text)
      EXPECT_STREQ(style->text, d.text);
    else
      EXPECT_EQ(style->text, nullptr);
  }
}

// The intro must be exactly 456 bytes long and contain the given byte sequence ending in ".\n". It
// must also end with "! :|" and two blanks, so trailing blanks of the built-in text must survive.
TEST(Styles, IntroductionHasThreeParagraphsNamingTheWorldInTheGenitive) {
  StyleSet styles;
  std::string intro = styles.txt_intro.text;
  EXPECT_EQ(intro.size(), 456u);
  EXPECT_NE(intro.find(" \xD2\xF3\xEC\xE0\xED\xED\xFB\xF5 \xC7\xE5\xEC\xE5\xEB\xFC.\n"), std::string::npos);
  EXPECT_EQ(intro.substr(intro.size() - 6), "! :|  ");
}

// Lookup ignores ASCII case but needs the whole key. A prefix of a key finds nothing, and a
// Settings field name is not a style key.
TEST(Styles, FindMatchesKeysInAnyAsciiCaseOnly) {
  StyleSet styles;
  EXPECT_EQ(styles.find("TXT_INTRO"), &styles.txt_intro);
  EXPECT_EQ(styles.find("screena"), &styles.ScreenA);
  EXPECT_EQ(styles.find("txt_intr"), nullptr);
  EXPECT_EQ(styles.find("window_width"), nullptr);
}

// Two sets have distinct buffers, so writing through one set's text pointer leaves the other set's
// text as built.
TEST(Styles, EachSetOwnsItsBuffers) {
  StyleSet a, b;
  EXPECT_NE(a.txtb_start.text, b.txtb_start.text);
  a.txtb_start.text[0] = 'X';
  EXPECT_NE(b.txtb_start.text[0], 'X');
}

// credits_heading_text is a free function, so its fixed Windows-1251 string does not depend on any
// StyleSet.
TEST(Styles, CreditsHeadingIsBuiltIn) {
  EXPECT_STREQ(credits_heading_text(),
               "\xCA \xE4\xE0\xED\xED\xEE\xEC\xF3 \xF8\xE5\xE4\xE5\xE2\xF0\xF3 \xF0\xF3\xEA\xE8/"
               "\xEB\xE0\xEF\xFB/\xEF\xF0\xEE\xF7\xE8\xE5 \xEA\xEE\xED\xE5\xF7\xED\xEE\xF1\xF2\xE8 "
               "\xEF\xF0\xE8\xEA\xEB\xE0\xE4\xFB\xE2\xE0\xEB\xE8 \xF1\xEB\xE5\xE4\xF3\xFE\xF9\xE8\xE5 "
               "\xF0\xE0\xE7\xF3\xEC\xED\xFB\xE5 \xF1\xF3\xF9\xE5\xF1\xF2\xE2\xE0:");
}

// The styles of the whole ranking, of the quoted answers and of the bottom
// row's small texts are not in the configuration files written before them:
// their built-in looks must suit the shipped interface as they are (a
// shadow, the panel's colours).
TEST(Styles, LaterStylesStartWithLooksAndTextsOfTheirOwn) {
  using namespace literals;
  // Each later style is listed with its key, its built-in text (null for none), and the colours of
  // its primary and secondary looks.
  const struct {
    const char* key;
    const char* text;
    Rgba color, highlighted;
  } later[] = {
      {"txtb_ranking", "А кто ещё?"_cp1251, {255, 255, 255, 255}, {255, 255, 0, 255}},
      {"txtb_noranking", "« к вердикту"_cp1251, {255, 255, 255, 255}, {255, 255, 0, 255}},
      {"txt_rank_cap", "Доля каждого в сходстве с вами:"_cp1251, {255, 0, 0, 255}, {255, 0, 0, 255}},
      {"txt_rank_row", nullptr, {255, 255, 255, 255}, {255, 255, 0, 255}},
      {"txt_decisive_cap", "Что решило дело:"_cp1251, {255, 255, 0, 255}, {255, 255, 0, 255}},
      {"txt_closest_cap", "Наука бы справилась, не будь ответа:"_cp1251, {255, 255, 0, 255}, {255, 255, 0, 255}},
      {"txt_decisive", nullptr, {140, 200, 210, 255}, {140, 200, 210, 255}},
      {"txt_status", nullptr, {140, 200, 210, 255}, {140, 200, 210, 255}},
      {"txtb_back", "« назад"_cp1251, {255, 255, 255, 255}, {255, 255, 0, 255}},
      {"txtb_onward", "к итогу »"_cp1251, {255, 255, 255, 255}, {255, 255, 0, 255}},
      {"txt_keys", nullptr, {140, 200, 210, 255}, {140, 200, 210, 255}},
      {"panel", nullptr, {255, 255, 255, 255}, {255, 255, 255, 255}},
  };
  // Unlike the styles checked above, these start with a shadow shifted one pixel at alpha 192 and
  // with text_indent 0. Their x is still -1.
  StyleSet styles;
  for (const auto& l : later) {
    SCOPED_TRACE(l.key);
    const TextStyle* style = styles.find(l.key);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->primary.color, l.color);
    EXPECT_EQ(style->secondary.color, l.highlighted);
    EXPECT_EQ(style->primary.shadow_dx, 1);
    EXPECT_EQ(style->primary.shadow.a, 192);
    EXPECT_EQ(style->secondary.xscale, style->primary.xscale) << "the looks differ only in colour";
    EXPECT_EQ(style->x, -1) << "placed by the interface unless a configuration moves it";
    EXPECT_EQ(style->text_indent, 0);
    if (l.text)
      EXPECT_STREQ(style->text, l.text);
    else
      EXPECT_EQ(style->text, nullptr);
  }
}
