/*
 * Checks read_config on text fed through an in-memory ByteStream and on files on disk, each time
 * starting from a default Configuration. Most tests are tables of ConfigCase. For each case, run
 * reads the text into a fresh configuration, passes the result to the case's check, and names the
 * case in any failure. The cases pin the reader's rules: whitespace-separated keys and values, and
 * keys that match in any ASCII case. They also cover what a bad or missing value, a stray word or
 * a bare brace does, how style blocks fill both fonts, and how long a style text may be.
 */
#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "config/config_file.h"
#include "config/settings.h"

using namespace vorlix;

namespace {

// Feeds the text to the stream overload of read_config so cases need no file; the stream lives
// only for the call.
void read(Configuration& config, std::string_view text) {
  ByteStream stream(text);
  read_config(config, stream);
}

// A configuration file's text and what it must do to a default configuration.
struct ConfigCase {
  const char* what;
  std::string text;
  // Receives the configuration after the read and makes the case's own expectations.
  std::function<void(const Configuration&)> check;
};

// Never read into, so it keeps the built-in values; texts are compared with it by content through
// EXPECT_STREQ.
const Configuration kDefaults;

// Each case gets its own default configuration, so no case sees what another one set.
void run(const ConfigCase& c) {
  SCOPED_TRACE(c.what);
  Configuration config;
  read(config, c.text);
  c.check(config);
}

}  // namespace

TEST(ConfigFile, TopLevelKeys) {
  const ConfigCase cases[] = {
      {"integers", "window_width 800 window_height 600 undefined_delta -3",
       [](const Configuration& c) {
         EXPECT_EQ(c.settings.window_width, 800);
         EXPECT_EQ(c.settings.window_height, 600);
         EXPECT_EQ(c.settings.undefined_delta, -3);
       }},
      {"keys match in any ASCII case", "WINDOW_WIDTH 800 Round_Stats YES",
       [](const Configuration& c) {
         EXPECT_EQ(c.settings.window_width, 800);
         EXPECT_TRUE(c.settings.round_stats);
       }},
      {"a quoted key works at the top level", "\"window_width\" '800'",
       [](const Configuration& c) { EXPECT_EQ(c.settings.window_width, 800); }},
      {"an integer stops at the first non-digit", "window_width 800px",
       [](const Configuration& c) { EXPECT_EQ(c.settings.window_width, 800); }},
      {"a value that is no number keeps the setting", "window_width wide window_height 100",
       [](const Configuration& c) {
         // "wide" is not a number, so the width keeps its default of 640. Only that one token is
         // used up, and window_height 100 is read as usual.
         EXPECT_EQ(c.settings.window_width, 640);
         EXPECT_EQ(c.settings.window_height, 100);
       }},
      {"integers saturate", "window_width 99999999999 window_height -99999999999",
       [](const Configuration& c) {
         // 99999999999 does not fit an int, so it clamps to INT_MAX, and the negative one clamps
         // to INT_MIN, rather than wrapping.
         EXPECT_EQ(c.settings.window_width, INT_MAX);
         EXPECT_EQ(c.settings.window_height, INT_MIN);
       }},
      {"yes-or-no is true only for yes", "analyse_answers Yes round_stats true normalize_gnf 1",
       [](const Configuration& c) {
         // Only the word yes, in any case, gives true: "Yes" counts, while "true" and "1" do not.
         EXPECT_TRUE(c.settings.analyse_answers);
         EXPECT_FALSE(c.settings.round_stats);
         EXPECT_FALSE(c.settings.normalize_gnf);
       }},
      {"'no' and 'on' are false", "analyse_answers yes analyse_answers on normalize_gnf no",
       [](const Configuration& c) {
         // The second analyse_answers overrides the first, and "on" is not yes, so the setting
         // ends false.
         EXPECT_FALSE(c.settings.analyse_answers);
         EXPECT_FALSE(c.settings.normalize_gnf);
       }},
      {"key = value does not work", "window_width = 800 normalize_gnf = yes analyse_answers=yes",
       [](const Configuration& c) {
         // "=" is read as the value and is not a number, so the width keeps 640 and "800" becomes
         // a stray word. "analyse_answers=yes" is one token that matches no key.
         EXPECT_EQ(c.settings.window_width, 640);
         EXPECT_FALSE(c.settings.normalize_gnf);  // the value read is '='
         EXPECT_FALSE(c.settings.analyse_answers);
       }},
      {"stray words are skipped one at a time", "hello there window_width 800 world",
       [](const Configuration& c) { EXPECT_EQ(c.settings.window_width, 800); }},
      {"a stray word that is a key takes the next token", "round_stats window_width 800",
       [](const Configuration& c) {
         // round_stats takes the token "window_width" as its value, which is not yes. "800" is
         // then a stray word, so the width stays 640.
         EXPECT_FALSE(c.settings.round_stats);
         EXPECT_EQ(c.settings.window_width, 640);
       }},
      {"a later entry overrides an earlier one", "window_width 800 window_width 1024",
       [](const Configuration& c) { EXPECT_EQ(c.settings.window_width, 1024); }},
      {"a bare brace as a value ends the file", "window_width } window_height 100",
       [](const Configuration& c) {
         // The bare brace stops the whole read, so window_height 100 is never reached and keeps
         // its default of 352.
         EXPECT_EQ(c.settings.window_width, 640);
         EXPECT_EQ(c.settings.window_height, 352);
       }},
      {"a quoted brace ends nothing", "window_width \"}\" window_height 100",
       [](const Configuration& c) {
         // Quoted, the brace is just a value that is not a number, so reading goes on.
         EXPECT_EQ(c.settings.window_width, 640);
         EXPECT_EQ(c.settings.window_height, 100);
       }},
      {"a file that ends after a key keeps the setting", "round_stats yes normalize_gnf",
       [](const Configuration& c) {
         // normalize_gnf has no value left to read; the expectation shows it keeps its default of
         // true.
         EXPECT_TRUE(c.settings.round_stats);
         EXPECT_TRUE(c.settings.normalize_gnf);
       }},
      {"a cut key matches nothing", std::string(130, 'k') + " window_width 800",
       [](const Configuration& c) { EXPECT_EQ(c.settings.window_width, 800); }},
  };
  for (const ConfigCase& c : cases) run(c);
}

// alt_varno shares index 0 with varno and differs only in range_scaled_profile. The words match in
// any ASCII case, as "SELKA" and "Vesk" show.
TEST(ConfigFile, VariantWordSetsAllFourSettings) {
  struct Case {
    const char* word;
    int index;
    bool range_scaled, signed_sum, calculator;
  } cases[] = {
      {"varno", 0, false, false, false},
      {"alt_varno", 0, true, false, false},
      {"SELKA", 1, false, true, false},
      {"Vesk", 2, false, false, true},
  };
  for (const Case& v : cases) {
    SCOPED_TRACE(v.word);
    Configuration config;
    // Start from another variant so that every field has to change.
    read(config, std::string("use_calculator vesk use_calculator alt_varno use_calculator ") + v.word);
    EXPECT_EQ(config.settings.variant_index, v.index);
    EXPECT_EQ(config.settings.range_scaled_profile, v.range_scaled);
    EXPECT_EQ(config.settings.signed_sum_scoring, v.signed_sum);
    EXPECT_EQ(config.settings.calculator_scoring, v.calculator);
  }
}

TEST(ConfigFile, UnknownVariantWordChangesNothing) {
  Configuration config;
  // The first word sets the selka variant. Of the next two, one is a letter longer than a known
  // word and one is all non-ASCII bytes; neither is known, and neither changes the variant.
  read(config, "use_calculator selka use_calculator varnoo use_calculator \xF1\xE5\xEB\xEA\xE0");
  EXPECT_EQ(config.settings.variant_index, 1);
  EXPECT_TRUE(config.settings.signed_sum_scoring);
}

TEST(ConfigFile, StyleBlocks) {
  const ConfigCase cases[] = {
      {"every numeric field",
       "txt_res_cap { primary.color.r 1 primary.color.g 2 primary.color.b 3 primary.color.a 4 "
       "secondary.color.r 5 secondary.color.g 6 secondary.color.b 7 secondary.color.a 8 "
       "shadow.r 9 shadow.g 10 shadow.b 11 shadow.a 12 lspace 1.5 shadow.dx 2 shadow.dy 3 "
       "xscale 1.25 yscale 0.5 top_slant 4 width 100 height 20 x 10 y 11 text_indent 6 wspace 7 hit_height 44 }",
       [](const Configuration& c) {
         // Only colours carry a primary. or secondary. prefix; after the block, every other look
         // field holds the same value in both fonts.
         const TextStyle& s = c.styles.txt_res_cap;
         EXPECT_EQ(s.primary.color, (Rgba{1, 2, 3, 4}));
         EXPECT_EQ(s.secondary.color, (Rgba{5, 6, 7, 8}));
         for (const FontStyle* f : {&s.primary, &s.secondary}) {
           EXPECT_EQ(f->shadow, (Rgba{9, 10, 11, 12}));
           EXPECT_EQ(f->lspace, 1.5f);
           EXPECT_EQ(f->shadow_dx, 2);
           EXPECT_EQ(f->shadow_dy, 3);
           EXPECT_EQ(f->xscale, 1.25f);
           EXPECT_EQ(f->yscale, 0.5f);
           EXPECT_EQ(f->top_slant, 4);
         }
         EXPECT_EQ(s.width, 100);
         EXPECT_EQ(s.height, 20);
         EXPECT_EQ(s.x, 10);
         EXPECT_EQ(s.y, 11);
         EXPECT_EQ(s.text_indent, 6);
         EXPECT_EQ(s.wspace, 7);
         EXPECT_EQ(s.hit_height, 44);
       }},
      {"block keys match in any ASCII case", "ScreenA { Primary.Color.R 10 X 5 }",
       [](const Configuration& c) {
         EXPECT_EQ(c.styles.ScreenA.primary.color.r, 10);
         EXPECT_EQ(c.styles.ScreenA.x, 5);
       }},
      {"a quoted key never matches inside a block", "txtb_exit { \"x\" 5 y 6 }",
       [](const Configuration& c) {
         // Unlike at the top level, the quoted "x" matches no field, so x keeps its default of -1
         // while y 6 still applies.
         EXPECT_EQ(c.styles.txtb_exit.x, -1);
         EXPECT_EQ(c.styles.txtb_exit.y, 6);
       }},
      {"a colour keeps the low 8 bits", "txt_comm_A { primary.color.r 256 primary.color.g -1 primary.color.b 300 }",
       [](const Configuration& c) { EXPECT_EQ(c.styles.txt_comm_A.primary.color, (Rgba{0, 255, 44, 255})); }},
      {"a value that is no number keeps the field", "txt_comm_A { x left lspace wide yscale inf }",
       [](const Configuration& c) {
         // x, lspace and yscale keep their defaults of -1, 1.2 and 1.0; "inf" is not taken as a
         // float value.
         EXPECT_EQ(c.styles.txt_comm_A.x, -1);
         EXPECT_EQ(c.styles.txt_comm_A.primary.lspace, 1.2f);
         EXPECT_EQ(c.styles.txt_comm_A.primary.yscale, 1.0f);
       }},
      {"the opening token may be anything", "txt_comm_B anything x 5 }",
       [](const Configuration& c) { EXPECT_EQ(c.styles.txt_comm_B.x, 5); }},
      {"a style key without a brace loses the next token",
       "txt_intro text \"Hi\" } window_width 800",
       [](const Configuration& c) {
         // The token "text" is taken as the opening token, the quoted "Hi" then matches no field,
         // and the brace closes the block. So the text is unchanged and window_width 800 is read
         // at the top level.
         EXPECT_STREQ(c.styles.txt_intro.text, kDefaults.styles.txt_intro.text);
         EXPECT_EQ(c.settings.window_width, 800);
       }},
      {"text in a style without a buffer is ignored", "txt_res_cap { text \"Hi\" x 5 }",
       [](const Configuration& c) {
         // txt_res_cap's text pointer is null, so a text for it is dropped while its other fields
         // still apply.
         EXPECT_EQ(c.styles.txt_res_cap.text, nullptr);
         EXPECT_EQ(c.styles.txt_res_cap.x, 5);
       }},
      {"a bare brace as a field value ends the block", "txtb_more { x } y 5 window_width 800",
       [](const Configuration& c) {
         // The brace given as x's value closes the block. "y", which is no top-level key, and "5"
         // are then skipped as stray words before window_width 800 is read.
         EXPECT_EQ(c.styles.txtb_more.x, -1);
         EXPECT_EQ(c.styles.txtb_more.y, -1);
         EXPECT_EQ(c.settings.window_width, 800);
       }},
      {"the end of the file inside a block still copies the look", "txt_intro { shadow.dx 3",
       [](const Configuration& c) {
         // Both fonts get shadow.dx 3 even though no closing brace is ever read.
         EXPECT_EQ(c.styles.txt_intro.primary.shadow_dx, 3);
         EXPECT_EQ(c.styles.txt_intro.secondary.shadow_dx, 3);
       }},
      {"a later block keeps what an earlier one set",
       "txtb_start { shadow.dx 2 } txtb_start { secondary.color.g 7 }",
       [](const Configuration& c) {
         // The first block's shadow.dx survives the second block, and the second block's change to
         // the secondary colour leaves the primary colour at its default white.
         const TextStyle& s = c.styles.txtb_start;
         EXPECT_EQ(s.primary.shadow_dx, 2);
         EXPECT_EQ(s.secondary.shadow_dx, 2);
         EXPECT_EQ(s.secondary.color, (Rgba{255, 7, 255, 255}));
         EXPECT_EQ(s.primary.color, (Rgba{255, 255, 255, 255}));
       }},
  };
  for (const ConfigCase& c : cases) run(c);
}

TEST(ConfigFile, StyleTexts) {
  const ConfigCase cases[] = {
      {"a quoted text", "txtb_start { text \"\xC2\xEF\xE5\xF0\xB8\xE4!\" }",
       [](const Configuration& c) { EXPECT_STREQ(c.styles.txtb_start.text, "\xC2\xEF\xE5\xF0\xB8\xE4!"); }},
      {"a bare word", "txtb_exit { text Bye }",
       [](const Configuration& c) { EXPECT_STREQ(c.styles.txtb_exit.text, "Bye"); }},
      {"escapes give the markup bytes", "txt_intro { text \"\\2A\\8\\nB\\iC \\\"q\\\"\\n\" }",
       [](const Configuration& c) { EXPECT_STREQ(c.styles.txt_intro.text, "\x02" "A\x08\x0D" "B\x09" "C \"q\""); }},
      {"line breaks inside a quoted text become blanks", "wincaption { text \"one\r\ntwo\" }",
       [](const Configuration& c) { EXPECT_STREQ(c.styles.wincaption.text, "one two"); }},
      {"a text at the end of the file keeps the old text", "txtb_start { text",
       [](const Configuration& c) { EXPECT_STREQ(c.styles.txtb_start.text, kDefaults.styles.txtb_start.text); }},
      {"a bare brace as the text ends the block and keeps the text", "txtb_start { text } x 5",
       [](const Configuration& c) {
         EXPECT_STREQ(c.styles.txtb_start.text, kDefaults.styles.txtb_start.text);
         EXPECT_EQ(c.styles.txtb_start.x, -1);
       }},
      {"a button text holds 127 bytes", "txtb_copy { text " + std::string(300, 'a') + " x 3 }",
       [](const Configuration& c) {
         // The 300-byte word fills the button's text only up to 127 bytes. The rest of the word is
         // dropped rather than read as further tokens, so x 3 still applies.
         EXPECT_EQ(std::string(c.styles.txtb_copy.text), std::string(127, 'a'));
         EXPECT_EQ(c.styles.txtb_copy.x, 3);
       }},
      {"a quoted text's marker counts against the buffer", "txtb_copy { text \"" + std::string(300, 'a') + "\" }",
       [](const Configuration& c) { EXPECT_EQ(std::string(c.styles.txtb_copy.text), std::string(126, 'a')); }},
      {"the introduction holds 4095 bytes", "txt_intro { text " + std::string(5000, 'b') + " y 4 }",
       [](const Configuration& c) {
         // The introduction's buffer is larger: 5000 bytes are cut to 4095, and y 4 is still read
         // afterwards.
         EXPECT_EQ(std::string(c.styles.txt_intro.text), std::string(4095, 'b'));
         EXPECT_EQ(c.styles.txt_intro.y, 4);
       }},
  };
  for (const ConfigCase& c : cases) run(c);
}

// The text is copied into the buffer the style already points to, so the pointer stays the same
// and anything holding it shows the new text.
TEST(ConfigFile, TextReplacesTheDefaultEverywhereItIsShown) {
  Configuration config;
  const char* buffer = config.styles.txtb_restart.text;
  read(config, "txtb_restart { text Again }");
  EXPECT_EQ(config.styles.txtb_restart.text, buffer);  // the same buffer, new content
  EXPECT_STREQ(buffer, "Again");
}

TEST(ConfigFile, MissingOrUnreadableFileChangesNothing) {
  namespace fs = std::filesystem;
  // The process id in the name keeps runs that happen at the same time from sharing one directory.
  fs::path dir = fs::temp_directory_path() / ("vorlix_config_test_" + std::to_string(::getpid()));
  fs::create_directories(dir / "config.txt");  // a directory opens but cannot be read
  // A path that does not exist and one that cannot be read both leave every default in place.
  for (const fs::path& path : {dir / "absent.txt", dir / "config.txt"}) {
    Configuration config;
    read_config(config, path);
    EXPECT_EQ(config.settings.window_width, 640);
    EXPECT_STREQ(config.styles.txt_intro.text, kDefaults.styles.txt_intro.text);
  }
  fs::remove_all(dir);
}

// The file is written in binary so its CR LF bytes reach the reader unchanged. Between tokens they
// act as blanks, and inside the quoted text they become one blank, giving "a b".
TEST(ConfigFile, ReadsRawBytesFromAFile) {
  namespace fs = std::filesystem;
  fs::path path = fs::temp_directory_path() / ("vorlix_config_" + std::to_string(::getpid()) + ".txt");
  std::ofstream(path, std::ios::binary) << "window_width\r\n1024\r\ntxtb_exit {\r\n text \"a\r\nb\"\r\n}\r\n";
  Configuration config;
  read_config(config, path);
  fs::remove(path);
  EXPECT_EQ(config.settings.window_width, 1024);
  EXPECT_STREQ(config.styles.txtb_exit.text, "a b");
}
