/*
 * End-to-end tests of the vorlix-kb verdict, dump and check commands, its help and its usage
 * errors, each run as a separate process over a fresh copy of a fixture data root. FixtureRoot
 * copies a named fixture folder into a TempRoot and can add a configuration file. verdict_json
 * puts --root and --json ahead of each case's own arguments and parses stdout, and check compares
 * the compact JSON text found at each dotted path with the case's expected strings. The Unreadable
 * table swaps one data file at a time for something the tools must refuse, and one test runs every
 * command against each of them. Usage and load errors exit with 2 and print nothing on stdout;
 * check reports its findings on stdout and exits with 1.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../knowledge/temp_root.h"
#include "json.h"
#include "run_tool.h"

using vorlix::testing::Json;
using vorlix::testing::parse_json;
using vorlix::testing::TempRoot;
using vorlix::testing::ToolRun;

namespace {

// A copy of a fixture data root with the given configuration file (none
// when config is null).
class FixtureRoot {
 public:
  // A null fixture leaves the root holding only the configuration, if one is given. When a fixture
  // is named, VORLIX_FIXTURES must be set in the environment, because the getenv result goes
  // straight into a path.
  FixtureRoot(const char* fixture, const char* config) {
    if (fixture) {
      std::filesystem::path source = std::filesystem::path(std::getenv("VORLIX_FIXTURES")) / "fixtures" / fixture;
      std::filesystem::copy(source, root_.path(), std::filesystem::copy_options::recursive);
    }
    if (config) root_.write("config/config.txt", config);
  }
  std::string path() const { return root_.path().string(); }
  // Lets a test reach the TempRoot itself, to rewrite or remove single data files after the copy.
  const TempRoot& root() const { return root_; }

 private:
  TempRoot root_;
};

// Runs the tool under test; ToolRun carries its exit status, stdout and stderr.
ToolRun kb(std::vector<std::string> args) { return vorlix::testing::run_tool(VORLIX_KB_BINARY, args); }

// The value at a dotted path: "verdict.first.caption", "scores.1".
const Json& at(const Json& json, const std::string& path) {
  // Walks one step per dot-separated part. For "scores.1" the first step is "scores", start then
  // moves to 7, and the last step is "1", which ends at path.size(); start becomes 9 and the loop
  // stops.
  const Json* node = &json;
  for (std::size_t start = 0; start <= path.size();) {
    // find returns npos for the last part, so min clamps it to the end of the string.
    std::size_t dot = std::min(path.find('.', start), path.size());
    std::string step = path.substr(start, dot - start);
    // Inside an array the step is read as an index, so a non-numeric step there throws from stoul.
    if (node->kind == Json::Kind::kArray) node = &(*node)[std::stoul(step)];
    else node = &(*node)[step];
    start = dot + 1;
  }
  return *node;
}

// A verdict run: its fixture, configuration and arguments, and the values
// expected at some paths of the JSON, written compactly.
struct VerdictCase {
  // Label for SCOPED_TRACE, so a failure names the case it came from.
  const char* what;
  const char* fixture;
  const char* config;
  std::vector<std::string> args;
  // Pairs of a dotted path and the compact JSON text expected there, so quotes, null and number
  // formatting all have to match.
  std::vector<std::pair<std::string, std::string>> expected;
};

Json verdict_json(const VerdictCase& c) {
  // Each call builds its own root from the fixture, and the root is gone once the call returns;
  // only the parsed JSON remains.
  FixtureRoot root(c.fixture, c.config);
  std::vector<std::string> args{"verdict", "--root", root.path(), "--json"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  ToolRun run = kb(args);
  // Non-fatal expectations let the other cases in a table run on. Unparsable output yields an
  // empty Json, so the path checks that follow fail instead of stopping the test.
  EXPECT_EQ(run.status, 0) << run.err;
  auto json = parse_json(run.out);
  EXPECT_TRUE(json.has_value()) << run.out;
  return json ? *json : Json{};
}

void check(const VerdictCase& c) {
  SCOPED_TRACE(c.what);
  Json json = verdict_json(c);
  // Every expected path is checked, even after one of them fails, so a single run shows all the
  // differences.
  for (const auto& [path, value] : c.expected) EXPECT_EQ(at(json, path).flat(), value) << path;
}

}  // namespace

TEST(KbVerdict, JsonHasExactlyTheContractMembers) {
  Json json = verdict_json({"", "effects", "undefined_delta 2", {"--answers", "1,1"}, {}});
  // The expected list is compared in order, so a missing member, an extra one, or a change in the
  // order that keys() reports makes this fail.
  EXPECT_EQ(json.keys(), (std::vector<std::string>{"variant_index", "range_scaled_profile", "signed_sum_scoring",
                                                   "calculator_scoring", "question_count", "creatures", "properties",
                                                   "range_low", "range_high", "profile", "scores", "ranking",
                                                   "verdict", "whole_ranking", "tie", "lead",
                                                   "answers_by_weight"}));
  EXPECT_EQ(at(json, "whole_ranking.0").keys(),
            (std::vector<std::string>{"index", "key", "score", "share", "place"}));
  EXPECT_EQ(at(json, "answers_by_weight.0").keys(),
            (std::vector<std::string>{"row", "answer", "lead_without", "winner_without", "decisive"}));
  EXPECT_EQ(json["ranking"].keys(),
            (std::vector<std::string>{"best_index", "best_share", "second_index", "second_share", "certainty"}));
  EXPECT_EQ(json["verdict"].keys(), (std::vector<std::string>{"heading", "first", "second"}));
  const std::vector<std::string> creature{"index", "caption", "percent", "name", "description", "image"};
  EXPECT_EQ(at(json, "verdict.first").keys(), creature);
  std::vector<std::string> second = creature;
  // The second creature has the same members as the first, plus flip at the end.
  second.push_back("flip");
  EXPECT_EQ(at(json, "verdict.second").keys(), second);
}

// The whole ranking in score order with shares of the positive scores and
// places (equal scores share one), the tie the verdict tells of, and each
// answer's figure the same as a run that stops before that answer.
TEST(KbVerdict, WholeRankingAndAnswersByWeight) {
  // Elf and Orc both score 3, so each gets half of the positive total (3 of 6, 50%). Gnome's -7
  // counts for nothing. Gnome's place is 3 and not 2 because the tied pair take up places 1 and 2.
  check({"a tie: equal scores keep the index order and share a place", "effects", "undefined_delta 2",
         {"--answers", "1,1"},
         {{"whole_ranking",
           R"([{"index":0,"key":"Elf","score":3,"share":50,"place":1},)"
           R"({"index":1,"key":"Orc","score":3,"share":50,"place":1},)"
           R"({"index":2,"key":"Gnome","score":-7,"share":0,"place":3}])"},
          {"tie", R"({"place":1,"creatures":[0,1]})"},
          {"lead", "0"}}});
  // An empty answer string answers no question at all.
  check({"no result: no lead and no tie", "effects", "undefined_delta 2", {"--answers", ""},
         {{"lead", "null"}, {"tie", "null"}, {"answers_by_weight", "[]"}}});

  // The same fixture run twice, once with both answers and once with only the first, so the
  // answers_by_weight figure for row 2 can be checked against a run that stops before row 2.
  const Json both = verdict_json({"", "folding", nullptr, {"--answers", "1,1"}, {}});
  const Json first_only = verdict_json({"", "folding", nullptr, {"--answers", "1"}, {}});
  EXPECT_EQ(at(both, "whole_ranking.0.index").flat(), at(both, "ranking.best_index").flat());
  EXPECT_EQ(at(both, "lead").flat(), "3");  // scores 3 and -2: the second counts as 0
  const int winner = std::stoi(at(both, "ranking.best_index").flat());
  // best_other starts at 0, so a rival's negative score counts as 0, as it does in the lead at
  // 374.
  int best_other = 0;
  for (int c = 0; c < 2; ++c)
    if (c != winner) best_other = std::max(best_other, std::stoi(at(first_only, "scores." + std::to_string(c)).flat()));
  // The winner's score without row 2, less the best rival score (clamped at 0), is the lead that
  // answers_by_weight has to report for row 2.
  const int lead_without_row_2 = std::stoi(at(first_only, "scores." + std::to_string(winner)).flat()) - best_other;
  bool seen = false;
  // The two entries are searched for row 2 instead of being taken by position, since they are
  // listed by weight.
  for (int i = 0; i < 2; ++i) {
    const std::string entry = "answers_by_weight." + std::to_string(i);
    if (at(both, entry + ".row").flat() != "2") continue;
    seen = true;
    EXPECT_EQ(at(both, entry + ".answer").flat(), "1");
    EXPECT_EQ(std::stoi(at(both, entry + ".lead_without").flat()), lead_without_row_2);
  }
  // Makes sure a row-2 entry was actually there and checked.
  EXPECT_TRUE(seen);
}

TEST(KbVerdict, CaseFoldingGroupsAndScaling) {
  // Each case runs on a fresh copy of its fixture, so no configuration or answer carries over from
  // one case to the next.
  const VerdictCase cases[] = {
      {"ASCII case folds, Cyrillic case does not; Claws stays in Body", "folding", nullptr, {"--answers", "1,1"},
       {{"creatures", R"(["Dragon","Troll"])"},
        {"properties", R"(["Wings","Claws","Хитрость","хитрость"])"},
        {"range_low", "[-1,0,0,0]"},
        {"range_high", "[3,1,1,2]"},
        {"profile", "[3,null,1,2]"},
        {"scores", "[3,-2]"},
        {"ranking", R"({"best_index":0,"best_share":100,"second_index":null,"second_share":0,"certainty":100})"},
        {"verdict.heading", R"("С точностью не менее 100% вы -")"},
        {"verdict.first.caption", R"("практически чистокровное существо: Дракон")"},
        {"verdict.first.description", "\"Древний и \x02мудрый\x08.\rОчень древний.\""},
        {"verdict.first.image", R"("intf_gfx\dragon.jpg")"},
        {"verdict.second", "null"}}},
      {"normalize_gnf off: full scale 5", "folding", "normalize_gnf no", {"--answers", "1,1"},
       {{"scores", "[1,0]"}, {"verdict.first.percent", R"("100%")"}}},
      {"round_stats", "folding", "round_stats yes", {"--answers", "1,1"}, {{"scores", "[2,-2]"}}},
      {"a negative profile value and a negative creature value", "folding", nullptr, {"--answers", "2,2"},
       {{"profile", "[-1,1,null,null]"},
        {"scores", "[-8,5]"},
        {"verdict.first.index", "1"},
        {"verdict.first.name", R"("Тролль")"},
        {"verdict.first.description", R"("")"},
        {"verdict.first.image", R"("")"}}},
  };
  for (const VerdictCase& c : cases) check(c);
}

TEST(KbVerdict, EffectsTiesAndUndefinedDelta) {
  const VerdictCase cases[] = {
      {"effects before answers; repeated effects; a question without answers; a tie", "effects",
       "undefined_delta 2", {"--answers", "1,1"},
       {{"question_count", "2"},
        {"range_low", "[-1,-2]"},
        {"range_high", "[2,1]"},
        {"profile", "[2,null]"},
        {"scores", "[3,3,-7]"},
        {"ranking", R"({"best_index":0,"best_share":50,"second_index":1,"second_share":50,"certainty":100})"},
        {"verdict.first.caption", R"("отчасти: Эльф")"},
        {"verdict.first.percent", R"("50%")"},
        {"verdict.second",
         R"({"index":1,"caption":"отчасти: Орк","percent":"50%","name":"Орк","description":"Немного орка","image":"orc.jpg","flip":false})"}}},
      {"the effect between Q3 and its first answer belongs to a2", "effects", "undefined_delta 2",
       {"--answers", "2,2"},
       {{"profile", "[null,-1]"}, {"scores", "[1,1,0]"}, {"ranking.certainty", "100"}}},
      {"a shorter list stops the run", "effects", "undefined_delta 2", {"--answers", "1"},
       {{"profile", "[3,null]"}, {"scores", "[3,3,-7]"}}},
      {"no answer: everything undefined, no positive creature", "effects", "undefined_delta 2", {"--answers", ""},
       {{"profile", "[null,null]"},
        {"scores", "[0,0,0]"},
        {"ranking", R"({"best_index":null,"best_share":0,"second_index":null,"second_share":0,"certainty":0})"},
        {"verdict", "null"}}},
      {"alt_varno scales the profile by its range", "effects", "undefined_delta 2",
       {"--variant", "alt_varno", "--answers", "1,1"},
       {{"variant_index", "0"}, {"range_scaled_profile", "true"}, {"scores", "[1,1,-2]"}}},
  };
  for (const VerdictCase& c : cases) check(c);
}

TEST(KbVerdict, SignedSumAndCalculator) {
  // The ranking shares and the verdict percent are reported separately and need not match: for
  // selka the ranking says 66 while the verdict shows "67%".
  const VerdictCase cases[] = {
      {"selka from the configuration", "variants", "use_calculator selka", {"--answers", "1,1"},
       {{"variant_index", "1"},
        {"signed_sum_scoring", "true"},
        {"scores", "[4,0,-4,2]"},
        {"ranking", R"({"best_index":0,"best_share":66,"second_index":3,"second_share":33,"certainty":100})"},
        {"verdict.first.caption", R"("по жизни: Волк")"},
        {"verdict.first.percent", R"("67%")"},
        {"verdict.second.caption",
         R"("Но нельзя не считаться с тем, что с вашей биологической сущностью соседствует: Медведь")"},
        {"verdict.second.percent", R"("33%")"},
        {"verdict.second.description", R"("Бурый")"},
        {"verdict.second.flip", "true"}}},
      {"--variant overrides the configuration", "variants", "use_calculator selka",
       {"--variant", "vesk", "--answers", "1,1"},
       {{"variant_index", "2"},
        {"signed_sum_scoring", "false"},
        {"calculator_scoring", "true"},
        {"range_low", "[-2,-2,0]"},
        {"range_high", "[4,6,3]"},
        {"scores", "[150,84,-33]"},
        {"ranking", R"({"best_index":0,"best_share":64,"second_index":1,"second_share":35,"certainty":100})"},
        {"verdict.first.caption", R"("по жизни: Бес")"},
        {"verdict.first.percent", R"("65%")"},
        {"verdict.second.caption", R"("отчасти: Дух")"},
        {"verdict.second.description", R"("Лёгкий")"}}},
      {"calculator with a non-zero undefined_delta", "variants", "use_calculator vesk undefined_delta -10",
       {"--answers", "1,1"},
       {{"scores", "[140,84,-53]"},
        {"ranking", R"({"best_index":0,"best_share":62,"second_index":1,"second_share":37,"certainty":100})"},
        {"verdict.first.percent", R"("63%")"}}},
      {"calculator without answers", "variants", "use_calculator vesk", {"--answers", ""},
       {{"profile", "[null,null,null]"},
        {"scores", "[67,134,100]"},
        {"ranking", R"({"best_index":1,"best_share":57,"second_index":2,"second_share":42,"certainty":77})"},
        {"verdict.heading", R"("С точностью не менее 77% вы -")"},
        {"verdict.first.caption", R"("лицом и телом вполне сойдёте за существо: Дух")"},
        {"verdict.first.percent", R"("58%")"},
        {"verdict.second.caption", R"("отчасти: ")"},
        {"verdict.second.name", R"("")"}}},
  };
  for (const VerdictCase& c : cases) check(c);
}

// Puts something that cannot be read in place of a data file.
struct Unreadable {
  // Label for the trace and for the test output.
  const char* what;
  const char* reason;  // what the tools say of it, after its path
  // Builds the unreadable thing at a path from which the real file has already been removed.
  void (*make)(const std::filesystem::path& file);
};

const Unreadable kUnreadable[] = {
    {"missing", "cannot be opened: No such file or directory", [](const std::filesystem::path&) {}},
    {"FIFO", "is a FIFO, not a regular file", [](const std::filesystem::path& file) { mkfifo(file.c_str(), 0600); }},
    {"directory", "is a directory", [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
    {"link to /dev/zero", "is a device, not a regular file",
     [](const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); }},
    {"link to nowhere", "is a symbolic link to 'nowhere', which does not exist",
     [](const std::filesystem::path& file) { std::filesystem::create_symlink("nowhere", file); }},
    {"over the size limit", "is larger than 33554432 bytes",
     [](const std::filesystem::path& file) {
       // The temporary stream creates an empty file and closes it at the end of this statement,
       // before the resize.
       std::ofstream{file};
       // 32 << 20 is 33554432, the limit named in the reason, so the file is one byte over it.
       std::filesystem::resize_file(file, (std::size_t{32} << 20) + 1);  // sparse: nothing is written
     }},
};

// Every command, run on a root with one unreadable file, ends at once (a
// FIFO is never waited on, /dev/zero never read) and names the file and
// what it is: dump, verdict and stats with 2 and nothing on stdout, check
// with 1 and the file as its finding.
TEST(KbTool, UnreadableFilesAreNamedWithWhatTheyAre) {
  // --root is added after each command name at 540.
  const std::vector<std::vector<std::string>> commands = {
      {"dump"}, {"verdict", "--answers", ""}, {"stats", "--samples", "10"}, {"check"}};
  for (const char* file : {"config/config.txt", "database/varno/creastat.txt", "database/varno/creabase.txt",
                           "database/varno/creaques.txt"}) {
    for (const Unreadable& u : kUnreadable) {
      bool config = std::string(file) == "config/config.txt";
      if (config && std::string(u.what) == "missing") continue;  // no configuration is allowed
      SCOPED_TRACE(std::string(file) + ": " + u.what);
      // Each pair of file and kind starts from a fresh root, so the damage from one pair never
      // reaches the next.
      FixtureRoot root("effects", "undefined_delta 2");
      std::filesystem::path path = root.root().path() / file;
      // The real file is removed first, because mkfifo, create_directory and create_symlink do not
      // replace an existing entry.
      std::filesystem::remove(path);
      u.make(path);
      // The other commands print the path and the reason on stderr; check reports the path, the
      // reason and what it does instead as a finding on stdout.
      const std::string message = path.string() + " " + u.reason;
      const std::string finding = path.string() + ": the file " + u.reason + "; the program " +
                                  (config ? "keeps its built-in settings" : "loads the test without it") + "\n";
      // args is taken by value, so the insert at 540 leaves the commands table untouched.
      for (std::vector<std::string> args : commands) {
        const std::string command = args[0];
        args.insert(args.begin() + 1, {"--root", root.path()});
        ToolRun run = vorlix::testing::run_tool(VORLIX_KB_BINARY, args, 60);
        if (command != "check") {
          EXPECT_EQ(run.status, 2) << command;
          EXPECT_EQ(run.out, "") << command;
          EXPECT_NE(run.err.find("vorlix-kb " + command + ": " + message + "\n"), std::string::npos) << run.err;
          continue;
        }
        // check treats an unreadable file as a finding and not as an error, so it exits with 1 and
        // writes nothing to stderr.
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.err, "");
        // An unreadable knowledge file is all that is said; the rest of the
        // test is still checked without a configuration.
        if (config) EXPECT_EQ(run.out.rfind(finding, 0), 0u) << run.out;
        else EXPECT_EQ(run.out, finding);
      }
    }
  }
}

TEST(KbCheck, EmptyStatisticsAndQuestionnaireAreFindings) {
  FixtureRoot root("effects", nullptr);
  // An empty statistics file and a questionnaire that is only a blank line both count as empty,
  // and both are reported in the same run.
  root.root().write("database/varno/creastat.txt", "");
  root.root().write("database/varno/creaques.txt", "\n");
  ToolRun run = kb({"check", "--root", root.path()});
  EXPECT_EQ(run.status, 1);
  for (const std::string line : {"creastat.txt: the file holds no creatures: the test has no verdict to give\n",
                                 "creaques.txt: the file holds no questions: the test asks nothing\n"})
    EXPECT_NE(run.out.find("/database/varno/" + line), std::string::npos) << run.out;
}

TEST(KbVerdict, ReadableOutput) {
  FixtureRoot root("variants", "use_calculator selka");
  // The whole output is matched exactly. The second creature is shown with a short description,
  // and its flip shows as "(mirrored)" next to the picture.
  ToolRun run = kb({"verdict", "--root", root.path(), "--answers", "1,1"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "С точностью не менее 100% вы -\n"
            "\n"
            "по жизни: Волк (67%)\n"
            "  description:\n"
            "    Серый\n"
            "  picture: wolf.jpg\n"
            "\n"
            "Но нельзя не считаться с тем, что с вашей биологической сущностью соседствует: Медведь (33%)\n"
            "  short description:\n"
            "    Бурый\n"
            "  picture: bear.jpg (mirrored)\n");
  FixtureRoot folding("folding", nullptr);
  run = kb({"verdict", "--root", folding.path(), "--answers", "1,1"});
  // The raw bytes seen in the JSON at 402 are gone here, and the carriage return starts a new line
  // indented like the rest of the description.
  EXPECT_NE(run.out.find("    Древний и мудрый.\n    Очень древний.\n"), std::string::npos) << run.out;
  // With no answers, the text output gives the no-result message and its picture, where the JSON
  // verdict is null.
  run = kb({"verdict", "--root", folding.path(), "--answers", ""});
  EXPECT_EQ(run.out,
            "Увы, наука решительно затрудняется идентифицировать такую экзотику, как вы. :(\n"
            "Единственное утешение - скромная надежда на то, что это не насовсем. Ибо наука таки развивается, "
            "товарищи! ;)\n"
            "  picture: intf_gfx/xz.jpg\n");
}

TEST(KbVerdict, UsageErrorsExitWith2AndPrintNothing) {
  FixtureRoot root("folding", nullptr);
  const std::string dir = root.path();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"verdict", "--root", dir, "--answers", "1,x"}, "'x', is not a number"},
      {{"verdict", "--root", dir, "--answers", "1,"}, "'', is not a number"},
      {{"verdict", "--root", dir, "--answers", "+1"}, "is not a number"},
      {{"verdict", "--root", dir, "--answers", "0"}, "outside 1..2 for question 1"},
      {{"verdict", "--root", dir, "--answers", "1,3"}, "outside 1..2 for question 2"},
      {{"verdict", "--root", dir, "--answers", "99999999999999999999"}, "outside 1..2"},
      {{"verdict", "--root", dir, "--answers", "1,1,1"}, "3 answers for 2 questions"},
      {{"verdict", "--root", dir}, "--answers is required"},
      {{"verdict", "--root", dir, "--answers", "1", "--colour"}, "unknown option '--colour'"},
      {{"verdict", "--root", dir, "--answers"}, "--answers needs a value"},
      {{"verdict", "--root", dir, "--json=yes", "--answers", "1"}, "--json takes no value"},
      {{"verdict", "--root", dir, "stray", "--answers", "1"}, "unexpected argument 'stray'"},
      {{"verdict", "--root", dir, "--variant", "dragon", "--answers", "1"}, "unknown variant 'dragon'"},
      {{"verdict", "--root", dir + "/missing", "--answers", "1"}, "is not a folder"},
      {{"dump", "--root", dir, "--answers", "1"}, "unknown option '--answers'"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{}, "usage: vorlix-kb"},
  };
  for (const Case& c : cases) {
    ToolRun run = kb(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(KbTool, HelpForTheToolAndEachCommand) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--help"}, {"verdict", "--help"}, {"dump", "--help"},
                                        {"check", "--help"}, {"stats", "--help"}}) {
    ToolRun run = kb(args);
    EXPECT_EQ(run.status, 0);
    // Help for the tool and for each command goes to stdout, starts with the usage line and exits
    // with 0.
    EXPECT_EQ(run.out.rfind("usage: vorlix-kb", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST(KbDump, JsonShowsTheLoadedTables) {
  // With normalize_gnf turned off, dump shows the loaded tables as they are stored.
  FixtureRoot root("folding", "normalize_gnf no");
  ToolRun run = kb({"dump", "--root", root.path(), "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  auto json = parse_json(run.out);
  ASSERT_TRUE(json.has_value()) << run.out;
  const std::pair<std::string, std::string> expected[] = {
      {"normalize_gnf", "false"},
      {"groups", R"(["Body","Дух","ДУХ"])"},
      {"properties.1", R"({"name":"Claws","group":0,"range_low":0,"range_high":1})"},
      {"properties.3", R"({"name":"хитрость","group":2,"range_low":0,"range_high":2})"},
      {"creatures.0.name", R"("Дракон")"},
      {"creatures.0.values", "[4,-2,3,null]"},
      {"creatures.0.group_maxima", "[5,5,1]"},
      {"creatures.1.long_description", "null"},
      {"creatures.1.flip_on_second_screen", "true"},
      {"creatures.1.group_maxima", "[5,1,5]"},
      {"questions.0.question", R"("Летаете?")"},
      {"questions.0.answers.1",
       R"({"id":1,"text":"Нет","comment":"Жаль","effects":[{"property":0,"value":-1},{"property":1,"value":1}]})"},
      {"questions.1.answers.1.effects", "[]"},
  };
  for (const auto& [path, value] : expected) EXPECT_EQ(at(*json, path).flat(), value) << path;
}

TEST(KbDump, TextNamesEveryTable) {
  FixtureRoot root("effects", nullptr);
  ToolRun run = kb({"dump", "--root", root.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  // Each answer lists its effects as a property name with a signed value. The repeated Grace
  // effects of a2 appear one after the other, in file order.
  for (const char* line : {"Groups (1):", "  1  Grace  group G  range -2..1", "Creatures (3):", "  2  Gnome",
                           "     values: Wit=-1", "Question table (2 rows):", "  2. Q3",
                           "     1) \"a3\"  comment: \"c3\"  Wit-1", "     2) \"a2\"  comment: \"c2\"  Grace+1  Grace-2"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}
