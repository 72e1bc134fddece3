// End-to-end tests of vorlix-kb check: a clean knowledge base, then that
// base with one fault at a time, each giving its finding on the right line
// of the right file and nothing else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../knowledge/temp_root.h"
#include "run_tool.h"
#include "text/convert.h"

using vorlix::testing::TempRoot;
using vorlix::testing::ToolRun;

namespace {

// A clean test: every property carried and moved, every creature described
// with a picture that decodes. Values stay in 0..3 so that every scoring
// rule takes them as written.
const std::string kStatistics =
    "imp Body horns 3\n"
    "imp Body wings 1\n"
    "troll Body horns 1\n"
    "troll Body wings 3\n"
    "troll Mind wit 3\n";
const std::string kDescriptions =
    "<creature> imp <name> \"Imp\" <longdesc> \"A small devil.\" <shortdesc> \"Small.\"\n"
    "<image> \"pictures/face.jpg\" <flipsec> no\n"
    "<creature> troll <name> \"Troll\" <longdesc> \"Big.\" <shortdesc> \"Big.\"\n"
    "<image> \"pictures/face.jpg\" <flipsec> yes\n";
const std::string kQuestions =
    "? \"Q1\"\n"
    ": \"Horns\" \"c1\" horns 2\n"
    ": \"Wings\" \"c2\" wings 2\n"
    "? \"Q2\"\n"
    ": \"Wit\" \"c3\" wit 2\n"
    ": \"None\" \"c4\" horns 1\n";

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Lines made by line(i) for i in 0..count-1.
template <typename Line>
std::string numbered(int count, Line line) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line(std::to_string(i)) + "\n";
  return out;
}

// One expected finding: where ("file:line", the file relative to the root)
// and a phrase of its sentence.
struct Expect {
  std::string where;
  std::string phrase;
};

// One run of check. The files are laid over the clean test, and each expected finding is matched
// by place and phrase. only further requires that the output hold no other line.
struct CheckCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // "stat", "base", "ques" or a path: its content
  std::vector<Expect> expected;
  // Chooses both the database folder the clean test is written to and the --variant passed;
  // alt_varno is written into the varno folder.
  std::string variant = "varno";
  bool only = true;  // no other finding
};

// A data root with the clean test of the variant, then the case's files.
class CheckRoot {
 public:
  // Copies the check fixtures from the folder that the VORLIX_FIXTURES environment variable names
  // into a fresh temporary root, then writes the files.
  CheckRoot(const std::string& variant, const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::copy(std::filesystem::path(std::getenv("VORLIX_FIXTURES")) / "fixtures" / "check",
                          root_.path(), std::filesystem::copy_options::recursive);
    std::string folder = "database/" + std::string(variant == "alt_varno" ? "varno" : variant) + "/";
    std::vector<std::pair<std::string, std::string>> all = {
        {"stat", kStatistics}, {"base", kDescriptions}, {"ques", kQuestions}};
    // The case's files are written after the three clean ones, so a case that names stat, base or
    // ques writes that path last.
    all.insert(all.end(), files.begin(), files.end());
    for (const auto& [name, content] : all) {
      // The three short names map into the variant's database folder; any other name is a path
      // relative to the root, such as config/config.txt or pictures/p.jpg.
      std::string path = name == "stat"   ? folder + "creastat.txt"
                         : name == "base" ? folder + "creabase.txt"
                         : name == "ques" ? folder + "creaques.txt"
                                          : name;
      root_.write(path, content);
    }
  }
  std::string path() const { return root_.path().string(); }

 private:
  TempRoot root_;
};

ToolRun kb(const std::vector<std::string>& args) { return vorlix::testing::run_tool(VORLIX_KB_BINARY, args); }

// The output's lines with the root's path taken off their front.
std::vector<std::string> finding_lines(const std::string& out, const std::string& root) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line.rfind(root + "/", 0) == 0 ? line.substr(root.size() + 1) : line);
  return lines;
}

void check(const CheckCase& c) {
  SCOPED_TRACE(c.what);
  CheckRoot root(c.variant, c.files);
  ToolRun run = kb({"check", "--root", root.path(), "--variant", c.variant});
  std::vector<std::string> lines = finding_lines(run.out, root.path());
  // Findings make the tool exit with 1; the clean test exits with 0 and usage errors with 2.
  EXPECT_EQ(run.status, 1) << run.err;
  for (const Expect& e : c.expected) {
    bool found = false;
    for (const std::string& line : lines)
      found = found || (line.rfind(e.where + ": ", 0) == 0 && line.find(e.phrase) != std::string::npos);
    EXPECT_TRUE(found) << e.where << ": ..." << e.phrase << "...\nnot in:\n" << run.out;
  }
  if (c.only) {
    // Only the counts are compared: with only set, the output must have exactly as many lines as
    // there are expected findings.
    EXPECT_EQ(lines.size(), c.expected.size()) << run.out;
  }
}

// These are the paths as reported once finding_lines has taken off the root. They name the varno
// folder, so cases of other variants spell out their own paths.
const std::string kConfig = "config/config.txt";
const std::string kStat = "database/varno/creastat.txt";
const std::string kBase = "database/varno/creabase.txt";
const std::string kQues = "database/varno/creaques.txt";

}  // namespace

TEST(KbCheck, CleanTestGivesNothingInEveryVariant) {
  // alt_varno reads the varno folder that the root was built with, yet it is passed on the command
  // line as a variant of its own.
  for (const char* variant : {"varno", "alt_varno", "selka", "vesk"}) {
    // The styles of the whole ranking and the quotes are keys like the others.
    CheckRoot root(variant, {{kConfig, "window_width 800 use_calculator varno txt_intro { x 10 text \"Hi\" }\n"
                                       "txtb_ranking { text \"All\" } txt_rank_row { xscale 0.6 }\n"
                                       "txt_closest_cap { text \"Close:\" } txt_decisive { yscale 0.9 }\n"}});
    // The same configuration of one-line keys, style blocks and texts is written for every variant
    // and must give no finding.
    ToolRun run = kb({"check", "--root", root.path(), "--variant", variant});
    EXPECT_EQ(run.status, 0) << variant << "\n" << run.out << run.err;
    // A clean run prints nothing at all, not even the closing count line.
    EXPECT_EQ(run.out, "") << variant;
  }
}

TEST(KbCheck, ConfigurationKeysAndValues) {
  const CheckCase cases[] = {
      {"unknown key", {{kConfig, "bogus_key\n"}}, {{kConfig + ":1", "is not a configuration key"}}},
      {"key = value", {{kConfig, "round_stats no\nwindow_width = 800\n"}}, {{kConfig + ":2", "written with '='"}}},
      {"key = value in a block", {{kConfig, "txt_intro {\n  x = 10\n}\n"}}, {{kConfig + ":2", "written with '='"}}},
      {"style key = {", {{kConfig, "txt_intro = { x 10 }\n"}}, {{kConfig + ":1", "written with '='"}}},
      {"not a number", {{kConfig, "window_height tall\n"}}, {{kConfig + ":1", "is not a number"}}},
      {"not yes or no", {{kConfig, "normalize_gnf maybe\n"}}, {{kConfig + ":1", "neither yes nor no; it reads as no"}}},
      {"unknown variant", {{kConfig, "use_calculator foo\n"}}, {{kConfig + ":1", "names no test"}}},
      {"quoted key in a block",
       {{kConfig, "txt_intro {\n  \"x\" 10\n}\n"}},
       {{kConfig + ":2", "is in quotes"}, {kConfig + ":2", "'10' is not a key of a style block"}}},
      {"text of a style without one", {{kConfig, "txt_res_cap {\n  text \"hello\"\n}\n"}}, {{kConfig + ":2", "has no text"}}},
      {"the ranking's rows have no text", {{kConfig, "txt_rank_row {\n  text \"hello\"\n}\n"}}, {{kConfig + ":2", "has no text"}}},
      {"no opening brace", {{kConfig, "wincaption [ x 1 }\n"}}, {{kConfig + ":1", "not followed by '{'"}}},
      {"a bare } ends the file", {{kConfig, "window_width }\nbogus\n"}}, {{kConfig + ":1", "rest of the file is ignored"}}},
      {"a key at the end", {{kConfig, "round_stats yes\nwindow_width\n"}}, {{kConfig + ":2", "has no value"}}},
      {"a block key without value", {{kConfig, "txt_intro { x }\n"}}, {{kConfig + ":1", "no value before the block ends"}}},
      {"a text longer than its buffer",
       {{kConfig, "txtb_exit { text \"" + std::string(200, 'a') + "\" }\n"}},
       {{kConfig + ":1", "longer than the 126 bytes its style holds: it is cut"}}},
  };
  for (const CheckCase& c : cases) check(c);
}

TEST(KbCheck, StatisticsFile) {
  const std::string long_name = "averyveryveryveryverylongpropertyname";
  const CheckCase cases[] = {
      {"names cut at 31 bytes, in both files",
       {{"stat", kStatistics + "troll Mind " + long_name + " 2\n"},
        {"ques", kQuestions + "? \"Q3\"\n: \"Long\" \"c5\" " + long_name + " 2\n: \"Short\" \"c6\"\n"}},
       {{kStat + ":6", "longer than 31 bytes"}, {kQues + ":8", "longer than 31 bytes"}}},
      {"a value that runs into the next field",
       {{"stat", "imp Body horns 3\nimp Body wings 1\ntroll Body horns 1\ntroll Body wings 3\ntroll Mind wit 3x\n"}},
       {{kStat + ":5", "is not a plain number"}, {kStat + ":5", "ends inside a record"}}},
      {"a malformed record ends the reading",
       {{"stat", kStatistics + "imp Body horns five\nimp Body wings 2\n"}},
       {{kStat + ":6", "'five' of 'imp' 'horns' is not a number: the reading stops here"}}},
      {"an incomplete record", {{"stat", kStatistics + "imp Body\n"}}, {{kStat + ":6", "ends inside a record"}}},
      {"a property named with a second group",
       {{"stat", kStatistics + "imp Body wit 1\n"}},
       {{kStat + ":6", "belongs to group 'Mind' (line 5); the group 'Body' named here is ignored"}}},
      {"a value given twice", {{"stat", kStatistics + "imp Body horns 2\n"}}, {{kStat + ":6", "given again (first on line 1)"}}},
      {"32000 is unknown", {{"stat", kStatistics + "imp Mind wit 32000\n"}}, {{kStat + ":6", "marks an unknown value"}}},
      {"signed sum: a value that adds nothing",
       {{"stat", kStatistics + "imp Mind wit 5\n"}},
       {{"database/selka/creastat.txt:6", "adds nothing to the signed-sum score"}},
       "selka"},
      {"calculator: a level above 3",
       {{"stat", kStatistics + "imp Mind wit 4\n"}},
       {{"database/vesk/creastat.txt:6", "scores like an unknown value"}},
       "vesk"},
      {"calculator: a negative level",
       {{"stat", kStatistics + "imp Mind wit -1\n"}},
       {{"database/vesk/creastat.txt:6", "counts as level 0"}},
       "vesk"},
      {"the 129th creature", {{"stat", kStatistics + numbered(127, [](std::string i) { return "c" + i + " Body horns 1"; })}},
       {{kStat + ":132", "'c126' is dropped: the test already has 128 creatures"}}, "varno", false},
      {"the 257th property", {{"stat", kStatistics + numbered(254, [](std::string i) { return "imp Body p" + i + " 1"; })}},
       {{kStat + ":259", "'p253' is dropped: the test already has 256 properties"}}, "varno", false},
      {"the 65th group", {{"stat", kStatistics + numbered(63, [](std::string i) { return "imp g" + i + " q" + i + " 1"; })}},
       {{kStat + ":68", "group 'g62' is dropped"}}, "varno", false},
  };
  for (const CheckCase& c : cases) check(c);
}

// A file of the source tree as bytes (the toolkit's picture fixtures, the
// decoders' fuzz seeds).
std::string source_file(const std::string& relative) {
  // Walks two levels up from the fixtures path to reach the source tree. The file is read in
  // binary, so picture bytes pass through unchanged.
  std::ifstream in(std::filesystem::path(std::getenv("VORLIX_FIXTURES")) / ".." / ".." / relative, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// A creature whose picture is the given file.
std::vector<std::pair<std::string, std::string>> with_picture(const std::string& bytes) {
  return {{"pictures/p.jpg", bytes}, {"base", kDescriptions + "<creature> troll <image> \"pictures/p.jpg\"\n"}};
}

TEST(KbCheck, DescriptionsFileAndPictures) {
  const std::string refused = "'pictures/p.jpg' of 'troll' ";
  const CheckCase cases[] = {
      {"unknown tag", {{"base", kDescriptions + "<bogus>\n"}}, {{kBase + ":5", "unknown tag '<bogus>'"}}},
      {"a stray word", {{"base", kDescriptions + "stray\n"}}, {{kBase + ":5", "word 'stray' follows no tag"}}},
      {"a stray text", {{"base", kDescriptions + "\"stray text\"\n"}}, {{kBase + ":5", "text 'stray text' follows no tag"}}},
      {"a field before the first creature",
       {{"base", "<name> \"Early\"\n" + kDescriptions}},
       {{kBase + ":1", "before the first <creature>"}}},
      {"an unknown creature key",
       {{"base", kDescriptions + "<creature> nobody <name> \"X\"\n"}},
       {{kBase + ":5", "'nobody' names no creature"}}},
      {"a field without its value",
       {{"base", kDescriptions + "<creature> imp <name> <longdesc> \"Long\"\n"}},
       {{kBase + ":5", "'<name>' has no value: the tag '<longdesc>'"}}},
      {"flipsec neither yes nor no",
       {{"base", kDescriptions + "<creature> imp <flipsec> maybe\n"}},
       {{kBase + ":5", "neither yes nor no"}}},
      {"a creature without a short description",
       {{"base", kDescriptions.substr(0, kDescriptions.find("<creature> troll")) +
                     "<creature> troll <name> \"Troll\" <longdesc> \"Big.\"\n<image> \"pictures/face.jpg\"\n"}},
       {{kBase + ":3", "'troll' has no short description"}}},
      {"a creature not described",
       {{"base", kDescriptions.substr(0, kDescriptions.find("<creature> troll"))}},
       {{kStat + ":3", "'troll' is not described"}}},
      {"a missing picture",
       {{"base", kDescriptions + "<creature> troll <image> \"pictures/none.jpg\"\n"}},
       {{kBase + ":5", "'pictures/none.jpg' of 'troll' cannot be opened"}}},
      {"a picture that does not decode",
       {{"pictures/bad.jpg", "not a picture"}, {"base", kDescriptions + "<creature> troll <image> \"pictures/bad.jpg\"\n"}},
       {{kBase + ":5", "'pictures/bad.jpg' of 'troll' is neither a JPEG nor a PNG: the screen keeps the one shown before"}}},
      {"a picture cut short", with_picture(source_file("tests/toolkit/fixtures/jpeg/truncated.jpg")),
       {{kBase + ":5", refused + "is damaged or cut short: the screen keeps the one shown before"}}},
      {"a picture of too many pixels",
       with_picture(source_file("fuzz/corpus/jpeg_decoder/progressive_32768x32768.jpg")),
       {{kBase + ":5", refused + "is too large (32768 x 32768 pixels): a picture may hold at most 67108864 pixels"}}},
      {"a picture too costly to decode", with_picture(source_file("tests/toolkit/fixtures/jpeg/many_scans.jpg")),
       {{kBase + ":5", refused + "is too costly to decode"}}},
      {"a picture that is a folder",
       {{"pictures/folder.jpg/x", ""}, {"base", kDescriptions + "<creature> troll <image> \"pictures/folder.jpg\"\n"}},
       {{kBase + ":5", "'pictures/folder.jpg' of 'troll' is a directory"}}},
      {"a picture no creature names, in a subfolder and in capitals",
       {{"pictures/spare.jpg", "x"}, {"pictures/old/SPARE.PNG", "x"}},
       {{"pictures/old/SPARE.PNG", "no creature of any test names this picture"},
        {"pictures/spare.jpg", "no creature of any test names this picture"}}},
      {"a field tag at the end of the file",
       {{"base", kDescriptions + "<creature> imp <image>"}},
       {{kBase + ":5", "at the end of the file has no value"}, {kBase + ":5", "'imp' has no picture"}}},
      {"a text longer than 4096 bytes",
       {{"base", kDescriptions + "<creature> imp <longdesc> \"" + std::string(5000, 'a') + "\"\n"}},
       {{kBase + ":5", "longer than 4096 bytes; it is cut"}}},
  };
  for (const CheckCase& c : cases) check(c);
}

// Pictures that are no creature's in the checked test but are another
// test's, or are no pictures, give nothing.
TEST(KbCheck, PicturesOfOtherTestsAndOtherFilesAreNotUnused) {
  // Another variant's description names wolf.png with backslashes, and a text file lies among the
  // pictures; checking varno must report neither as unused.
  CheckRoot root("varno", {{"database/selka/creastat.txt", "wolf Body fangs 3\n"},
                           {"database/selka/creabase.txt", "<creature> wolf <image> \"pictures\\\\wolf.png\"\n"},
                           {"pictures/wolf.png", "x"},
                           {"pictures/README.txt", "made by make-creatures"}});
  ToolRun run = kb({"check", "--root", root.path(), "--variant", "varno"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(KbCheck, TextsCutOffOrHoldingNulBytes) {
  const std::string cut = kQuestions.substr(0, kQuestions.rfind('"'));  // inside the last comment
  // The quoted texts show what an unclosed text swallows. 'Imp  ' holds the two newlines that
  // follow it, shown as blanks, and 'Hi } ' holds one; a NUL byte is likewise shown as a blank.
  const CheckCase cases[] = {
      {"a questionnaire cut inside a text",
       {{"ques", cut}},
       {{kQues + ":6", "the text 'c4' never closes its quote: the rest of the file is read as part of it"}}},
      {"an escaped quote does not close a text",
       {{"ques", kQuestions + ": \"Other\" \"c5 \\\"\n"}},
       {{kQues + ":7", "the text 'c5 \\\" ' never closes its quote"}}},
      {"a description in single quotes cut off",
       {{"base", kDescriptions + "<creature> imp <name> 'Imp\n\n"}},
       {{kBase + ":5", "the text 'Imp  ' never closes its quote"}}},
      {"a configuration text cut off",
       {{kConfig, "txt_intro {\n  text \"Hi }\n"}},
       {{kConfig + ":2", "the text 'Hi } ' never closes its quote"}}},
      {"a NUL byte in an answer",
       {{"ques", "? \"Q1\"\n: \"Ho" + std::string(1, '\0') + "rns\" \"c1\" horns 2\n" + kQuestions.substr(kQuestions.find(": \"Wings"))}},
       {{kQues + ":2", "the text 'Ho rns' holds a NUL byte, which is read as a blank"}}},
      {"a NUL byte in a description",
       {{"base", kDescriptions + "<creature> imp <shortdesc> \"Small" + std::string(2, '\0') + "\"\n"}},
       {{kBase + ":5", "the text 'Small  ' holds a NUL byte"}}},
  };
  for (const CheckCase& c : cases) check(c);
}

TEST(KbCheck, QuestionnaireFile) {
  const std::string two_questions =
      "? \"Q1\"\n: \"Horns\" \"c1\" horns 2\n: \"Wings\" \"c2\" wings 2\n? \"Q2\"\n";
  const std::string four_answers = "? \"q\" : \"a\" \"c\" : \"a\" \"c\" : \"a\" \"c\" : \"a\" \"c\"\n";
  const CheckCase cases[] = {
      {"an ignored word", {{"ques", kQuestions + "hello\n"}}, {{kQues + ":7", "'hello' is neither a keyword nor a property"}}},
      {"an ignored number", {{"ques", kQuestions + "  wings 1 7\n"}}, {{kQues + ":7", "number '7' follows no property"}}},
      {"an ignored text", {{"ques", kQuestions + "\"stray\"\n"}}, {{kQues + ":7", "stands where no question"}}},
      {"a marker joined to its text", {{"ques", kQuestions + "?Q3\n"}}, {{kQues + ":7", "'?Q3' is one word"}}},
      {"a misspelt property", {{"ques", kQuestions + "  hornz 2\n"}}, {{kQues + ":7", "'hornz' is followed by a number"}}},
      {"an effect value that is not a number",
       {{"ques", kQuestions + "  horns x\n"}},
       {{kQues + ":7", "'x' of property 'horns' is not a number"}}},
      {"an effect value with letters", {{"ques", kQuestions + "  horns 2x\n"}}, {{kQues + ":7", "'2x' is not a plain number"}}},
      {"an effect before the first answer", {{"ques", "horns 1\n" + kQuestions}}, {{kQues + ":1", "before the first answer"}}},
      {"an effect between a question and its first answer",
       {{"ques", two_questions + "wit 1\n: \"Wit\" \"c3\" wit 2\n: \"None\" \"c4\" horns 1\n"}},
       {{kQues + ":5", "between a question and its first answer"}}},
      {"an answer before the first question", {{"ques", ": \"a\" \"b\"\n" + kQuestions}}, {{kQues + ":1", "before the first question"}}},
      {"a question without answers", {{"ques", kQuestions + "? \"Q3\"\n"}}, {{kQues + ":7", "has no answers"}}},
      {"a question with eleven answers",
       {{"ques", kQuestions + "? \"Q3\"\n" + repeated(": \"a\" \"c\"\n", 11)}},
       {{kQues + ":7", "has 11 answers: only the first 10 are shown"}}},
      {"an answer without its comment",
       {{"ques", kQuestions + ": \"Other\"\n  horns 2\n"}},
       {{kQues + ":7", "the answer's comment is missing: 'horns'"}}},
      {"a property no answer moves",
       {{"ques", "? \"Q1\"\n: \"Horns\" \"c1\" horns 2\n: \"Wings\" \"c2\" wings 2\n"}},
       {{kStat + ":5", "'wit' is carried by creatures but no answer moves it"}}},
      {"a property no creature carries",
       {{"stat", kStatistics.substr(0, kStatistics.find("troll Mind")) + "troll Mind wit 0\n"}},
       {{kQues + ":5", "'wit' is moved by answers but no creature carries it"}}},
      {"the 513th question", {{"ques", kQuestions + repeated("? \"q\" : \"a\" \"c\"\n", 511)}},
       {{kQues + ":517", "question dropped: the test already has 512 questions"}}},
      {"the 2049th answer",
       {{"ques", kQuestions + repeated(four_answers, 509) + "? \"q\"" + repeated(" : \"a\" \"c\"", 9) + "\n"}},
       {{kQues + ":516", "answer dropped: the test already has 2048 answers"}}},
      {"the 513th effect", {{"ques", kQuestions + repeated("  horns 1\n", 509)}},
       {{kQues + ":515", "effect 'horns 1' dropped: the test already has 512 effects"}}},
  };
  for (const CheckCase& c : cases) check(c);
}

TEST(KbCheck, UsageErrorsExitWith2) {
  // Each usage error must exit with 2, print nothing on stdout and give its message on stderr.
  CheckRoot root("varno", {});
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"check", "--root", root.path() + "/missing"}, "is not a folder"},
      {{"check", "--root", root.path(), "--variant", "dragon"}, "unknown variant 'dragon'"},
      {{"check", "--root", root.path(), "--json"}, "unknown option '--json'"},
  };
  for (const Case& c : cases) {
    ToolRun run = kb(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// ---------------------------------------------------------------- files full of faults

namespace {

// A report line split into its place, its sentence and, on the line that
// closes a kind, the count and last line of the findings not told.
struct ReportLine {
  // The path after the root, up to the first colon, as the finding pattern takes it.
  std::string file;
  int line = 0;
  std::string sentence;
  long more = -1;  // -1: a finding told in full
  // The line of the final finding not told; set only together with more.
  int last = 0;
};

// The report's finding lines, and the count of its closing line
// ("N findings in all, M of them told in full"), -1 when it has none.
struct Report {
  std::vector<ReportLine> lines;
  // Both stay -1 when the output has no closing count line.
  long total = -1;
  long told = -1;
};

Report parse_report(const std::string& out, const std::string& root) {
  static const std::regex finding(R"(([^:]+):(\d+): (.*?)(?: \(and (\d+) more like it, the last on line (\d+)\))?)");
  static const std::regex closing(R"((\d+) findings in all, (\d+) of them told in full)");
  Report report;
  std::smatch m;
  for (const std::string& text : finding_lines(out, root)) {
    if (std::regex_match(text, m, closing)) {
      report.total = std::stol(m[1]);
      report.told = std::stol(m[2]);
    } else if (std::regex_match(text, m, finding)) {
      report.lines.push_back({m[1], std::stoi(m[2]), m[3], m[4].matched ? std::stol(m[4]) : -1,
                              m[5].matched ? std::stoi(m[5]) : 0});
    } else {
      // Every output line must be either a finding or the closing count; anything else fails the
      // test.
      ADD_FAILURE() << "not a finding: " << text;
    }
  }
  return report;
}

// The file's content: the clean part, then the block repeated.
struct Repeated {
  // clean is written once and block kTimes times after it, so each copy of a block line sits
  // block_lines lines below the one before.
  const char* file;
  std::string clean, block;
};

}  // namespace

// Each file of the test repeats a block of faults, one kind of finding to
// a line or two, the same sentence each time. Of every kind, the first five
// are told in full, the sixth with how many more follow and the line of the
// last; every finding is counted at the end.
TEST(KbCheckReport, FilesFullOfFaultsGiveFiveOfEachKindAndTheCountOfAll) {
  constexpr int kTimes = 200;  // 402 effects: below the 512 a test holds
  const Repeated files[] = {
      {"config/config.txt", "",
       "bogus_key\nwindow_height tall\nnormalize_gnf maybe\nuse_calculator foo\ntxt_res_cap { text \"hello\" }\n"
       "txt_intro { x = 3 }\ntxt_intro { y }\ntxt_intro { \"x\" 10 }\ntxt_intro { text \"a" + std::string(1, '\0') +
           "b\" }\n"},
      {"database/varno/creastat.txt", kStatistics, "imp Body horns 32000\n"},
      {"database/varno/creabase.txt", kDescriptions,
       "<bogus>\nstray\n\"stray text\"\n<creature> nobody <name> \"X\"\n<creature> imp <flipsec> maybe\n"
       "<creature> imp <shortdesc> \"Small" + std::string(1, '\0') + "\"\n"},
      {"database/varno/creaques.txt", kQuestions, "hello\n  wings 1 7\n\"stray\"\n?Q3\n  hornz 2\n  horns 2x\n"},
  };
  std::vector<std::pair<std::string, std::string>> contents;
  // Each file becomes its clean part followed by 200 copies of its block; the configuration file
  // has no clean part.
  for (const Repeated& f : files) contents.push_back({f.file, f.clean + repeated(f.block, kTimes)});
  CheckRoot root("varno", contents);
  ToolRun run = kb({"check", "--root", root.path(), "--variant", "varno"});
  EXPECT_EQ(run.status, 1) << run.err;
  Report report = parse_report(run.out, root.path());

  // Every sentence is one kind, on one line of its file's block.
  std::map<std::pair<std::string, std::string>, std::vector<const ReportLine*>> kinds;
  // Findings are grouped by file and sentence; each kind is expected to come from one line of its
  // file's block.
  for (const ReportLine& line : report.lines) kinds[{line.file, line.sentence}].push_back(&line);
  EXPECT_EQ(kinds.size(), 24u) << run.out;
  for (const auto& [kind, lines] : kinds) {
    SCOPED_TRACE(kind.first + ": " + kind.second);
    const std::string& file = kind.first;
    const Repeated& f = *std::find_if(std::begin(files), std::end(files), [&](const Repeated& r) { return file == r.file; });
    const int clean_lines = static_cast<int>(std::count(f.clean.begin(), f.clean.end(), '\n'));
    const int block_lines = static_cast<int>(std::count(f.block.begin(), f.block.end(), '\n'));
    ASSERT_EQ(lines.size(), 6u);
    const int first = lines[0]->line;
    // The first finding of each kind must lie within the first copy of the block.
    EXPECT_LE(first, clean_lines + block_lines);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(lines[i]->line, first + i * block_lines);
      EXPECT_EQ(lines[i]->more, i < 5 ? -1 : kTimes - 6);
    }
    EXPECT_EQ(lines[5]->last, first + (kTimes - 1) * block_lines);
  }
  // Each kind occurs once per copy, so the total must be kinds × 200, that is 24 × 200 = 4800.
  // told must equal the number of finding lines printed.
  EXPECT_EQ(report.total, static_cast<long>(kinds.size()) * kTimes);
  EXPECT_EQ(report.told, static_cast<long>(report.lines.size()));
}

// A UTF-8 file whose every line holds characters Windows-1251 lacks: a
// line names three of them and counts the others, even when it holds
// thirty thousand different ones.
TEST(KbCheckReport, AFileFullOfLostCharactersIsToldInSixLines) {
  // The first record holds 30000 different characters, starting at U+10000; each of the other 1999
  // lines holds four.
  constexpr int kLines = 2000, kWide = 30000;
  std::string wide;
  for (char32_t cp = 0x10000; cp < 0x10000 + kWide; ++cp) vorlix::append_utf8(wide, cp);
  std::string descriptions = kDescriptions + "<creature> imp <shortdesc> \"" + wide + "\"\n";
  for (int i = 1; i < kLines; ++i) {
    std::string four;
    // Line i holds U+4E00 + 4i through U+4E00 + 4i + 3, so no two lines share a character. For i =
    // 1 that is U+4E04 to U+4E07: three are named and '1 other' is counted.
    for (char32_t k = 0; k < 4; ++k) vorlix::append_utf8(four, 0x4E00 + static_cast<char32_t>(i) * 4 + k);
    descriptions += "<shortdesc> \"" + four + "\"\n";
  }
  CheckRoot root("varno", {{"base", descriptions}});
  ToolRun run = kb({"check", "--root", root.path(), "--variant", "varno"});
  EXPECT_EQ(run.status, 1) << run.err;
  Report report = parse_report(run.out, root.path());

  std::vector<const ReportLine*> lost;
  long others = 0;
  for (const ReportLine& line : report.lines) {
    // Only the lost-character findings are checked; the others are just counted, so that the
    // closing total can be compared.
    if (line.sentence.ends_with("not in Windows-1251: read as '?'")) lost.push_back(&line);
    else ++others;
  }
  ASSERT_EQ(lost.size(), 6u) << run.out;
  EXPECT_EQ(lost[0]->line, 5);
  EXPECT_EQ(lost[0]->sentence, "the characters '\U00010000' (U+10000), '\U00010001' (U+10001), '\U00010002' (U+10002) "
                               "and 29997 others are not in Windows-1251: read as '?'");
  EXPECT_EQ(lost[1]->sentence, "the characters '\u4E04' (U+4E04), '\u4E05' (U+4E05), '\u4E06' (U+4E06) and 1 other are "
                               "not in Windows-1251: read as '?'");
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lost[i]->line, 5 + i);
  // 2000 lines give 2000 findings of this kind: six printed and 1994 more.
  EXPECT_EQ(lost[5]->more, kLines - 6);
  EXPECT_EQ(lost[5]->last, 4 + kLines);
  EXPECT_EQ(report.total, kLines + others);
  // The whole output must stay under 4096 bytes even with tens of thousands of lost characters,
  // because each line names only three of them.
  EXPECT_LT(run.out.size(), 4096u);
}
