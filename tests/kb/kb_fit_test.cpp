// End-to-end tests of vorlix-kb check's layout findings: texts that do not
// fit where the screens show them. The data root gets a font sheet whose
// every glyph is 4 pixels wide with a band 10 pixels high, and looks with
// scale 1 and a letter gap of 1, so a glyph advances 5 units and a line is
// 10 units high; a word of n letters is 5n units wide. Each text is built to
// fill its room exactly (no finding) or by one line more (the finding).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../knowledge/temp_root.h"
#include "../toolkit/sheet_bmp.h"
#include "run_tool.h"

using vorlix::testing::TempRoot;
using vorlix::testing::ToolRun;

namespace {

const std::string kStatistics =
    "imp Body horns 3\n"
    "imp Body wings 1\n"
    "troll Body horns 1\n"
    "troll Body wings 3\n"
    "troll Mind wit 3\n"
    "elf Mind wit 1\n";
const std::string kDescriptions =
    "<creature> imp <name> \"Imp\" <longdesc> \"A small devil.\" <shortdesc> \"Small.\" <image> \"pictures/face.jpg\"\n"
    "<creature> troll <name> \"Troll\" <longdesc> \"Big.\" <shortdesc> \"Big.\" <image> \"pictures/face.jpg\"\n"
    "<creature> elf <name> \"Elf\" <longdesc> \"Tall.\" <shortdesc> \"Tall.\" <image> \"pictures/face.jpg\"\n";
const std::string kQuestions =
    "? \"Q1\"\n"
    ": \"Horns\" \"c1\" horns 2\n"
    ": \"Wings\" \"c2\" wings 2\n"
    "? \"Q2\"\n"
    ": \"Wit\" \"c3\" wit 2\n"
    ": \"None\" \"c4\" horns 1\n";

// The looks every measured text gets: 5 units a glyph, 10 a line, words 10 apart.
const std::string kLook = "xscale 1 yscale 1 lspace 1 text_indent 0 wspace 10";

// The configuration over which each case adds its lines; the question area
// is 240 units high (24 lines), the verdict's heading stands at y 40.
const std::vector<std::string> kConfigLines = {
    "ScreenA { xscale 1 yscale 1 lspace 1 height 264 }",
    "ScreenB { xscale 1 yscale 1 lspace 1 }",
    "txtb_vars { " + kLook + " y 46 width 296 }",
    "txt_aquestion { " + kLook + " x 330 y 44 width 296 height 266 }",
    "txt_aanswer { " + kLook + " x 330 width 296 }",
    "txt_acomment { " + kLook + " x 330 width 296 }",
    "txt_res_cap { " + kLook + " y 40 width 296 }",
    "txt_res_capA { " + kLook + " width 600 }",
    "txt_res_capB { " + kLook + " width 600 }",
    "txt_comm_A { " + kLook + " width 296 }",
    "txt_comm_B { " + kLook + " width 296 }",
    "txtb_ranking { x 560 y 20 }",  // out of the panel's way but where a case says
    "txt_decisive_cap { " + kLook + " }",
    "txt_decisive { " + kLook + " }",
};

// The line of the configuration on which the case's k-th line (from 1) stands.
std::string config_line(int k) { return "config/config.txt:" + std::to_string(kConfigLines.size() + k); }

const std::string kQues = "database/varno/creaques.txt";
const std::string kBase = "database/varno/creabase.txt";

// count words of `letters` letters each: in a box 296 wide (or 256 for a
// word of 51), each word takes a line of its own.
std::string words(int count, int letters = 59) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? " " : "") + std::string(letters, 'a');
  return out;
}

std::vector<unsigned char> font_sheet() {
  std::vector<vorlix::testing::GlyphBlock> blocks;
  for (int code = 1; code < 256; ++code) blocks.push_back({code, 0, 4, 0, 10});
  return vorlix::testing::sheet_with_blocks(blocks);
}

struct FitCase {
  const char* what;
  std::vector<std::string> config;                         // lines after kConfigLines
  std::vector<std::pair<std::string, std::string>> files;  // "base", "ques" or a path: its content
  std::vector<std::string> expected;                       // "file:line: sentence", exactly; none when it fits
  bool font = true;                                        // the root has the font sheet
};

// Writes the case's data root: the check fixtures, the font sheet (unless
// left out), the configuration and the knowledge files with the case's own.
void write_root(const FitCase& c, TempRoot& root) {
  std::filesystem::copy(std::filesystem::path(std::getenv("VORLIX_FIXTURES")) / "fixtures" / "check", root.path(),
                        std::filesystem::copy_options::recursive);
  std::vector<unsigned char> sheet = font_sheet();
  if (c.font) root.write("intf_gfx/font.bmp", std::string(sheet.begin(), sheet.end()));
  std::string config;
  for (const auto* lines : {&kConfigLines, &c.config})
    for (const std::string& line : *lines) config += line + "\n";
  std::vector<std::pair<std::string, std::string>> files = {
      {"config/config.txt", config}, {"stat", kStatistics}, {"base", kDescriptions}, {"ques", kQuestions}};
  files.insert(files.end(), c.files.begin(), c.files.end());
  for (const auto& [name, content] : files)
    root.write(name == "stat" ? "database/varno/creastat.txt" : name == "base" ? kBase : name == "ques" ? kQues : name,
               content);
}

std::vector<std::string> check_lines(const FitCase& c) {
  TempRoot root;
  write_root(c, root);
  ToolRun run = vorlix::testing::run_tool(VORLIX_KB_BINARY, {"check", "--root", root.path().string(), "--variant", "varno"});
  EXPECT_EQ(run.status, c.expected.empty() ? 0 : 1) << run.out << run.err;
  std::vector<std::string> lines;
  std::istringstream out(run.out);
  const std::string prefix = root.path().string() + "/";
  for (std::string line; std::getline(out, line);)
    lines.push_back(line.rfind(prefix, 0) == 0 ? line.substr(prefix.size()) : line);
  return lines;
}

void check(const std::vector<FitCase>& cases) {
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(check_lines(c), c.expected);
  }
}

// A questionnaire whose first question or first answer is replaced.
std::string with_question(const std::string& text) { return "? \"" + text + "\"\n" + kQuestions.substr(kQuestions.find(": \"Horns")); }
std::string with_comment(const std::string& text) {
  return "? \"Q1\"\n: \"Horns\" \"" + text + "\" horns 2\n" + kQuestions.substr(kQuestions.find(": \"Wings"));
}
std::string with_wings(const std::string& text) {
  return "? \"Q1\"\n: \"Horns\" \"c1\" horns 2\n: \"" + text + "\" \"c2\" wings 2\n" + kQuestions.substr(kQuestions.find("? \"Q2"));
}

std::string with_wings_comment(const std::string& text) {
  return "? \"Q1\"\n: \"Horns\" \"c1\" horns 2\n: \"Wings\" \"" + text + "\" wings 2\n" +
         kQuestions.substr(kQuestions.find("? \"Q2"));
}

// The descriptions with one creature's field replaced.
std::string described(const std::string& creature, const std::string& tag, const std::string& text) {
  std::string out = kDescriptions;
  std::size_t line = out.find("<creature> " + creature + " ");
  std::size_t field = out.find(tag + " \"", line) + tag.size() + 2;
  return out.replace(field, out.find('"', field) - field, text);
}

}  // namespace

// Without a font sheet the program does not start, and nothing is measured.
TEST(KbFit, CleanBaseOrNoFontSheetGivesNothing) {
  check({
      {"the base as it is", {}, {}, {}},
      {"a question far too long, without a font sheet", {}, {{"ques", with_question(words(40, 51))}}, {}, false},
  });
}

// The question stands in the first picture above the question number, 6
// units in from each side of the picture (244 units wide): 240 units, 24
// lines of one 48-letter word each.
TEST(KbFit, QuestionArea) {
  check({
      {"24 lines fill the area", {}, {{"ques", with_question(words(24, 48))}}, {}},
      {"25 lines run into the question number",
       {},
       {{"ques", with_question(words(25, 48))}},
       {kQues + ":1: the question does not fit the question area: its 25 lines run 10 units (1 line) into the "
                "question number at the foot of the picture"}},
  });
}

// The answers stand 5 apart from y 305 down to the exit button at y 330:
// two answers of one line fill it.
TEST(KbFit, AnswerPanel) {
  check({
      {"two one-line answers fill the panel", {"txtb_vars { y 305 }"}, {}, {}},
      {"an answer of two lines runs into the buttons",
       {"txtb_vars { y 305 }"},
       {{"ques", with_wings("Wings " + words(1))}},
       {kQues + ":1: the 2 answers do not fit the answer panel: the last one runs 10 units (1 line) into the "
                "buttons at its foot"}},
  });
}

// The names stand over the pictures (255 units inside frames 265 wide) and
// in the verdict's captions.
TEST(KbFit, CreatureNames) {
  const std::string screens = "ScreenA { width 265 } ScreenB { width 265 }";
  const std::string name = std::string(52, 'a'), shown = "'" + std::string(40, 'a') + "...'";
  check({
      {"a name of 255 units fits both pictures", {screens}, {{"base", described("imp", "<name>", std::string(51, 'a'))}}, {}},
      {"a name of 260 units is too wide for both",
       {screens},
       {{"base", described("imp", "<name>", name)}},
       {kBase + ":1: the name " + shown + " is 5 units wider than the caption over the first creature's picture "
                "(255 units): it does not stand on one line",
        kBase + ":1: the name " + shown + " is 5 units wider than the caption over the second creature's picture "
                "(255 units): it does not stand on one line"}},
      {"a name of 255 units fits the first caption",
       {"ScreenA { width 300 } ScreenB { width 300 } txt_res_capA { width 255 }"},
       {{"base", described("imp", "<name>", std::string(51, 'a'))}},
       {}},
      {"a name of 260 units is too wide for the second caption",
       {"ScreenA { width 300 } ScreenB { width 300 } txt_res_capB { width 255 }"},
       {{"base", described("troll", "<name>", name)}},
       {kBase + ":2: the name " + shown + " is 5 units wider than the verdict's caption of the second creature "
                "(255 units): it does not stand on one line"}},
  });
}

// The verdict: heading 40..50, the first caption 60..70, the long
// description from 75; a second creature adds 10 + its caption 10 + 5 +
// its short description, and a tie of the two 5 + its line 10; all above
// the line that tells what decided it (10 + 10), above the buttons at 330.
TEST(KbFit, VerdictDescriptions) {
  check({
      {"18 lines of long description, a one-line second and the line of a tie fill the panel",
       {},
       {{"base", described("imp", "<longdesc>", words(18))}},
       {}},
      {"19 lines leave no room for a second creature tied with it",
       {},
       {{"base", described("imp", "<longdesc>", words(19))}},
       {kBase + ":1: the long description leaves too little room in the verdict's text panel: with 'troll' second, "
                "its short description (and the line of a tie of the two) runs 5 units (1 line) into the line kept "
                "for what decided the verdict"}},
      {"24 lines run past alone",
       {},
       {{"base", described("imp", "<longdesc>", words(24))}},
       {kBase + ":1: the long description does not fit the verdict's text panel: under the heading and the caption "
                "it runs 5 units (1 line) into the line kept for what decided the verdict"}},
      {"18 lines of short description fit under one-line first texts",
       {},
       {{"base", described("troll", "<shortdesc>", words(18))}},
       {}},
      {"19 lines of short description run past even under them",
       {},
       {{"base", described("troll", "<shortdesc>", words(19))}},
       {kBase + ":2: the short description does not fit the verdict's text panel: shown second, even under 'imp' "
                "(the first texts that end highest), it (and the line of a tie of the two) runs 5 units (1 line) "
                "into the line kept for what decided the verdict"}},
  });
}

// The whole ranking, here 200 wide: a row's number and name, 4 units, and
// its share, at most 100 / rank: "1. " and the name with "100%" (5 units a
// glyph, 1 of shadow) is the widest of the three ranks.
TEST(KbFit, WholeRanking) {
  const std::string rows = "txt_rank_row { " + kLook + " width 200 } ScreenB { width 265 }";
  check({
      {"a name of 32 letters leaves its share room", {rows}, {{"base", described("imp", "<name>", std::string(32, 'a'))}}, {}},
      {"a name of 33 letters does not",
       {rows},
       {{"base", described("imp", "<name>", std::string(33, 'a'))}},
       {kBase + ":1: the name '" + std::string(33, 'a') + "' is 4 units too wide for a column of the whole ranking "
                "(200 units, 1 column): it runs into its share"}},
      {"rows too tall for the panel",
       {"txt_rank_row { " + kLook + " yscale 28 }"},
       {},
       {kBase + ":1: the whole ranking has room for 0 of the 3 creatures in 3 columns: this one and those after it "
                "may not be shown"}},
  });
}

// A review entry: "1. Q1" 44..54, the answer 58..68, the comment from 70,
// down to the page's foot at 310: 24 lines of comment fill it.
TEST(KbFit, ReviewEntries) {
  check({
      {"24 lines of comment fill a page", {"analyse_answers yes"}, {{"ques", with_comment(words(24))}}, {}},
      {"25 lines run past the page",
       {"analyse_answers yes"},
       {{"ques", with_comment(words(25))}},
       {kQues + ":2: the review entry of this answer (the question, the answer and its comment) is taller than a "
                "review page: it runs 10 units (1 line) past the page's foot"}},
      {"without the review nothing is measured", {}, {{"ques", with_comment(words(25))}}, {}},
  });
}

// vorlix-kb stats counts the pages of the longest review: every question
// answered with its tallest entry, listed as the review lists them. An
// entry of "1. Q1", the answer and a comment of n lines is 20 + 10n high;
// the next entry starts 12 below it and fits when it ends 8 above the
// page's foot at 310.
TEST(KbFit, LongestReviewPages) {
  const struct {
    FitCase root;
    std::string line;
  } cases[] = {
      {{"two short entries share a page", {"analyse_answers yes"}, {}, {}}, "at most 1 page "},
      {{"the second answer's comment of 19 lines leaves room for Q2",
        {"analyse_answers yes"},
        {{"ques", with_wings_comment(words(19))}},
        {}},
       "at most 1 page "},
      {{"one line more moves Q2 to a page of its own",
        {"analyse_answers yes"},
        {{"ques", with_wings_comment(words(20))}},
        {}},
       "at most 2 pages "},
      {{"without the review", {}, {}, {}}, "Answers review: off"},
      {{"without a font sheet", {"analyse_answers yes"}, {}, {}, false}, "not measured"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.root.what);
    TempRoot root;
    write_root(c.root, root);
    ToolRun run = vorlix::testing::run_tool(
        VORLIX_KB_BINARY, {"stats", "--root", root.path().string(), "--variant", "varno", "--samples", "10"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
  }
}

// Built-in and configured texts in their boxes, found on the line of the
// configuration that sets them.
TEST(KbFit, ConfiguredTexts) {
  const std::string intro = "txt_intro { xscale 1 yscale 1 lspace 1 y 50";
  const std::string exit_button = "txtb_exit { xscale 1 yscale 1 lspace 1";
  check({
      {"28 lines of introduction fill its box", {intro, "text \"" + words(28, 57) + "\" }"}, {}, {}},
      {"29 lines run into the buttons",
       {intro, "text \"" + words(29, 57) + "\" }"},
       {},
       {config_line(2) + ": the introduction does not fit its box: it runs 10 units (1 line) into the buttons at "
                         "its foot"}},
      {"a button of two lines fills the window's foot",
       {"window_height 350", exit_button, "text \"" + words(2, 25) + "\" }"},
       {},
       {}},
      {"a button of three lines runs past the window",
       {"window_height 350", exit_button, "text \"" + words(3, 25) + "\" }"},
       {},
       {config_line(3) + ": the button '" + std::string(25, 'a') + " " + std::string(14, 'a') +
        "...' does not fit its box: it runs 10 units (1 line) past the bottom of the window"}},
      {"a caption of 120 letters fills the bar", {"wincaption { xscale 1 lspace 1 x 40", "text \"" + std::string(120, 'a') + "\" }"}, {}, {}},
      {"a caption of 121 letters runs past the window",
       {"wincaption { xscale 1 lspace 1 x 40", "text \"" + std::string(121, 'a') + "\" }"},
       {},
       {config_line(2) + ": the window caption does not fit its bar: it runs 5 units past the window's right edge"}},
  });
}

// The credits and the no-result verdict are built-in texts: only a style the
// configuration makes too big pushes them into the buttons.
TEST(KbFit, BuiltInTextsInConfiguredStyles) {
  const struct {
    std::string style;
    std::string phrase;
  } cases[] = {
      {"txt_authors { yscale 4 }", ": the credits list does not fit its box: it runs "},
      {"txt_res_cap { yscale 12 }", ": the no-result verdict does not fit its box: it runs "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    std::vector<std::string> lines = check_lines({"built-in text", {c.style}, {}, {"something"}});
    const std::string where = config_line(1) + c.phrase;
    bool found = false;
    for (const std::string& line : lines) found = found || line.rfind(where, 0) == 0;
    EXPECT_TRUE(found) << where << "...\nnot among " << lines.size() << " findings";
  }
}

// A data root's portrait layout is checked as well: its own places for the
// same texts, its own lines and its background picture.
TEST(KbFit, PortraitLayout) {
  const std::string two_lines = "Wings " + words(1);
  check({
      {"the answers fit the wide layout and the portrait one",
       {"txtb_vars { y 295 }"},
       {{"ques", with_wings(two_lines)}, {"config/portrait.txt", "txtb_vars { y 285 }\n"}},
       {}},
      {"they fit the wide layout but not the portrait one",
       {"txtb_vars { y 295 }"},
       {{"ques", with_wings(two_lines)}, {"config/portrait.txt", "window_width 360\ntxtb_vars { y 305 }\n"}},
       {kQues + ":1: the 2 answers do not fit the answer panel: the last one runs 10 units (1 line) into the "
                "buttons at its foot in the portrait layout"}},
      {"an unknown key and a missing background",
       {},
       {{"config/portrait.txt", "window_width 360\nbackground \"intf_gfx/tall.jpg\"\nwindow_colour 3\n"}},
       {"config/portrait.txt: the background picture 'intf_gfx/tall.jpg' cannot be opened: No such file or "
        "directory; the portrait layout shows the designed one, stretched",
        "config/portrait.txt:3: 'window_colour' is not a configuration key; it is skipped",
        "config/portrait.txt:3: '3' is not a configuration key; it is skipped"}},
  });
}
