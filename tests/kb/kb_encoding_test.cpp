// Data files in UTF-8, end to end through vorlix-kb: the same test in
// Windows-1251 and in UTF-8 plays the same, and check tells what the
// conversion lost, on the line of the file where it stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../knowledge/temp_root.h"
#include "run_tool.h"
#include "text/convert.h"
#include "text/cp1251.h"

using vorlix::testing::TempRoot;
using vorlix::testing::ToolRun;
using namespace vorlix::literals;

namespace {

std::filesystem::path fixture(const std::string& name) {
  return std::filesystem::path(std::getenv("VORLIX_FIXTURES")) / "fixtures" / name;
}

ToolRun kb(const std::vector<std::string>& args) { return vorlix::testing::run_tool(VORLIX_KB_BINARY, args); }

// fixtures/encoding holds one small test (Cyrillic creature keys, property
// names that differ only in Cyrillic case, Ё, №, «», —, …, colour codes) as
// cp1251/ and as utf8/, converted from each other.
TEST(KbEncoding, SameTestInBothEncodingsGivesTheSameVerdicts) {
  const std::string cp1251 = fixture("encoding/cp1251").string(), utf8 = fixture("encoding/utf8").string();
  const char* answer_lists[] = {"1,1,1", "1,2,2", "2,1,1", "2,2,2", "3,1,2", "3,2,1", "1", "2,2", ""};
  for (const char* answers : answer_lists) {
    SCOPED_TRACE(answers);
    ToolRun from_cp1251 = kb({"verdict", "--root", cp1251, "--answers", answers, "--json"});
    ToolRun from_utf8 = kb({"verdict", "--root", utf8, "--answers", answers, "--json"});
    EXPECT_EQ(from_cp1251.status, 0) << from_cp1251.err;
    EXPECT_EQ(from_utf8.status, 0) << from_utf8.err;
    EXPECT_EQ(from_utf8.out, from_cp1251.out);
    EXPECT_NE(from_utf8.out.find(R"("creatures":["дракон","Ёж","леший"])"), std::string::npos) << from_utf8.out;
  }
}

// A data root with the clean test of the check fixture (a picture that
// decodes), each of its files written as given.
class Root {
 public:
  explicit Root(const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::copy(fixture("check"), root_.path(), std::filesystem::copy_options::recursive);
    for (const auto& [path, content] : files) root_.write(path, content);
  }
  std::string path() const { return root_.path().string(); }

 private:
  TempRoot root_;
};

const std::string kStat = "database/varno/creastat.txt";
const std::string kBase = "database/varno/creabase.txt";
const std::string kQues = "database/varno/creaques.txt";
const std::string kConfig = "config/config.txt";
const std::string kBom = "\xEF\xBB\xBF";

// The clean test in UTF-8 (Cyrillic texts, ASCII names).
const std::string kStatistics = "imp Body horns 3\nimp Body wings 1\ntroll Body horns 1\ntroll Body wings 3\n";
const std::string kDescriptions =
    "<creature> imp <name> \"Бес\" <longdesc> \"Маленький «чёрт».\" <shortdesc> \"Мал.\"\n"
    "<image> \"pictures/face.jpg\" <flipsec> no\n"
    "<creature> troll <name> \"Тролль\" <longdesc> \"Большой — очень.\" <shortdesc> \"Велик.\"\n"
    "<image> \"pictures/face.jpg\" <flipsec> yes\n";
const std::string kQuestions =
    "? \"Рога?\"\n"
    ": \"Да\" \"Ещё бы\" horns 2\n"
    ": \"Крылья\" \"Лёгкие\" wings 2\n";

struct CheckCase {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;
  std::string findings;  // the expected output, each line without the root's path
};

// The output's lines, each with the root's path taken off its front.
std::string relative_lines(const std::string& out, const std::string& root) {
  std::string result;
  for (std::size_t start = 0; start < out.size();) {
    std::size_t end = out.find('\n', start);
    std::string line = out.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
    result += line.rfind(root + "/", 0) == 0 ? line.substr(root.size() + 1) : line;
    start = end == std::string::npos ? out.size() : end + 1;
  }
  return result;
}

TEST(KbEncoding, CheckReportsWhatTheConversionLosesOnItsLine) {
  const std::string snowman = "\xE2\x98\x83", dragon = "\xF0\x9F\x90\x89";
  const std::string long_cyrillic = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "ж";
    return s;
  }();
  const CheckCase cases[] = {
      {"a clean test in UTF-8", {}, ""},
      {"a byte-order mark on every file is dropped",
       {{kStat, kBom + kStatistics}, {kBase, kBom + kDescriptions}, {kQues, kBom + kQuestions},
        {kConfig, kBom + "window_width 800\n"}},
       ""},
      {"a character Windows-1251 lacks",
       {{kQues, kQuestions + "? \"Огонь " + snowman + "?\"\n: \"Да\" \"x\" horns 1\n"}},
       kQues + ":4: the character '" + snowman + "' (U+2603) is not in Windows-1251: read as '?'\n"},
      {"several on a line, each named once, lines after a byte-order mark",
       {{kBase, kBom + kDescriptions + "\n<creature> imp <name> \"" + dragon + snowman + dragon + "\"\n"}},
       kBase + ":6: the characters '" + dragon + "' (U+1F409), '" + snowman +
           "' (U+2603) are not in Windows-1251: read as '?'\n"},
      {"in the configuration",
       {{kConfig, "window_width 800\ntxt_intro { text \"Привет " + snowman + "\" }\n"}},
       kConfig + ":2: the character '" + snowman + "' (U+2603) is not in Windows-1251: read as '?'\n"},
      // 100 letters are 200 bytes of UTF-8 but 100 of Windows-1251, within
      // the 126 the style holds: the reader sees the converted text.
      {"a text measured in Windows-1251 bytes", {{kConfig, "txt_intro { text \"" + long_cyrillic + "\" }\n"}}, ""},
      {"a UTF-8 file with one Windows-1251 line",
       {{kQues, kQuestions + ": \"Нет\" \"" + std::string("Жаль"_cp1251) + "\" wings 1\n"}},
       kQues + ":4: the line is not well-formed UTF-8, so the whole file is read as Windows-1251, though 3 other "
               "lines are UTF-8\n"},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<std::string, std::string>> files = {
        {kStat, kStatistics}, {kBase, kDescriptions}, {kQues, kQuestions}};
    files.insert(files.end(), c.files.begin(), c.files.end());
    Root root(files);
    ToolRun run = kb({"check", "--root", root.path(), "--variant", "varno"});
    EXPECT_EQ(run.status, c.findings.empty() ? 0 : 1) << run.err;
    EXPECT_EQ(relative_lines(run.out, root.path()), c.findings);
  }
}

TEST(KbEncoding, TheSameTestInWindows1251ChecksClean) {
  Root root({{kStat, kStatistics},
             {kBase, vorlix::utf8_to_cp1251(kDescriptions)},
             {kQues, vorlix::utf8_to_cp1251(kQuestions)},
             {kConfig, vorlix::utf8_to_cp1251("txt_intro { text \"Привет\" }\n")}});
  ToolRun run = kb({"check", "--root", root.path(), "--variant", "varno"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
}

}  // namespace
