// End-to-end tests of vorlix-kb stats over a test whose verdicts are known:
// the first question alone decides (a, b, or no result), the second changes
// nothing, and creature c always ties with the winner but ranks after it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../knowledge/temp_root.h"
#include "json.h"
#include "run_tool.h"

using vorlix::testing::Json;
using vorlix::testing::parse_json;
using vorlix::testing::TempRoot;
using vorlix::testing::ToolRun;

namespace {

// Answer A gives a and c the same lead (50% each, a first by its index),
// answer B the same for b and c, answer N touches nothing: no result.
class DuelRoot {
 public:
  DuelRoot() {
    root_.write("database/varno/creastat.txt",
                "a G1 p1 5\na G2 p2 0\nb G1 p1 0\nb G2 p2 5\nc G1 p1 5\nc G2 p2 5\n");
    root_.write("database/varno/creaques.txt",
                "? \"Q1\"\n: \"A\" \"c\" p1 2\n: \"B\" \"c\" p2 2\n: \"N\" \"c\"\n"
                "? \"Q2\"\n: \"x\" \"c\"\n: \"y\" \"c\"\n");
    root_.write("database/varno/creabase.txt", "");  // no texts: the verdicts show keys only
  }
  std::string path() const { return root_.path().string(); }

 private:
  TempRoot root_;
};

ToolRun kb(const std::vector<std::string>& args) { return vorlix::testing::run_tool(VORLIX_KB_BINARY, args); }

Json stats_json(const DuelRoot& root, const std::string& samples, const std::string& seed) {
  ToolRun run = kb({"stats", "--root", root.path(), "--samples", samples, "--seed", seed, "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  auto json = parse_json(run.out);
  EXPECT_TRUE(json.has_value()) << run.out;
  return json ? *json : Json{};
}

}  // namespace

TEST(KbStats, RandomRespondentsSpreadAsTheFirstQuestionDecides) {
  DuelRoot root;
  Json json = stats_json(root, "3000", "7");
  const Json& creatures = json["creatures"];
  std::int64_t a = creatures[0]["first"].number, b = creatures[1]["first"].number;
  std::int64_t none = json["no_result"].number;
  EXPECT_EQ(a + b + none, 3000);
  for (std::int64_t third : {a, b, none}) {
    EXPECT_GT(third, 900);  // a third each, give or take five standard deviations
    EXPECT_LT(third, 1100);
  }
  EXPECT_EQ(creatures[2]["first"].number, 0);
  EXPECT_EQ(creatures[2]["second"].number, a + b);  // c is second whenever there is a result
  EXPECT_EQ(json["near_ties"].number, a + b);       // always 50% against 50%
}

TEST(KbStats, QuestionsThatDecideAndQuestionsThatDoNot) {
  DuelRoot root;
  Json json = stats_json(root, "3000", "7");
  EXPECT_EQ(json["questions"].flat(), R"([{"changes":3000,"trials":3000},{"changes":0,"trials":3000}])");
  EXPECT_EQ(json["always_first"].flat(), R"({"first":"a","first_share":50,"second":"c","second_share":50})");
  EXPECT_EQ(json["always_last"].flat(), R"({"first":null,"first_share":0,"second":null,"second_share":0})");
  EXPECT_EQ(json["balance"].flat(),
            R"({"ideal_all_win":false,"best_shares_decisive":false,"first_at_least_fifth":false,"first_at_most_triple":true,)"
            R"("no_result_under_1_percent":false})");
}

// The ideal respondents, replayed through vorlix-kb verdict, give the
// verdicts stats reports for them.
TEST(KbStats, IdealRespondentsAgreeWithTheVerdictCommand) {
  DuelRoot root;
  Json json = stats_json(root, "100", "1");
  const struct {
    bool wins;
    std::int64_t share;
  } expected[] = {{true, 50}, {true, 50}, {false, 50}};
  for (int c = 0; c < 3; ++c) {
    const Json& ideal = json["creatures"][c]["ideal"];
    EXPECT_EQ(ideal["wins"].boolean, expected[c].wins) << c;
    EXPECT_EQ(ideal["share"].number, expected[c].share) << c;
    std::string answers;
    for (const Json& pick : ideal["answers"].items) answers += (answers.empty() ? "" : ",") + std::to_string(pick.number);
    ToolRun run = kb({"verdict", "--root", root.path(), "--answers", answers, "--json"});
    auto verdict = parse_json(run.out);
    ASSERT_TRUE(verdict.has_value()) << run.out << run.err;
    const Json& first = (*verdict)["verdict"]["first"];
    EXPECT_EQ(first["index"].number == c, expected[c].wins) << answers;
    const Json& shown = first["index"].number == c ? first : (*verdict)["verdict"]["second"];
    EXPECT_EQ(shown["percent"].text, std::to_string(expected[c].share) + "%") << answers;
  }
}

// A signed-sum test where the answer with the greatest lead is not the one
// with the greatest share: X puts a 8 ahead of b but leaves b a share (84%
// against 16%), Y puts a only 1 ahead, alone above zero (100%). Four empty
// creatures keep the scores' mean low.
TEST(KbStats, TheBestShareIsSoughtApartFromTheLead) {
  TempRoot root;
  std::string stats = "a G p1 3\na G p2 1\nb G p1 1\nb G p2 -1\n";
  for (const char* empty : {"z1", "z2", "z3", "z4"}) stats += std::string(empty) + " G p1 0\n";
  root.write("database/selka/creastat.txt", stats);
  root.write("database/selka/creaques.txt", "? \"Q\"\n: \"X\" \"c\" p1 4\n: \"Y\" \"c\" p2 1\n");
  root.write("database/selka/creabase.txt", "");
  ToolRun run = kb({"stats", "--root", root.path().string(), "--variant", "selka", "--samples", "100", "--json"});
  auto json = parse_json(run.out);
  ASSERT_TRUE(json.has_value()) << run.out << run.err;
  const Json& a = (*json)["creatures"][0];
  EXPECT_EQ(a["ideal"]["answers"].flat(), "[1]");
  EXPECT_EQ(a["ideal"]["share"].number, 84);
  EXPECT_EQ(a["best_share"]["answers"].flat(), "[2]");
  EXPECT_EQ(a["best_share"]["share"].number, 100);
  EXPECT_EQ((*json)["creatures"][1]["best_share"]["share"].number, 0);  // b never comes first
  EXPECT_FALSE((*json)["balance"]["best_shares_decisive"].boolean);

  ToolRun verdict = kb({"verdict", "--root", root.path().string(), "--variant", "selka", "--answers", "2", "--json"});
  auto replay = parse_json(verdict.out);
  ASSERT_TRUE(replay.has_value()) << verdict.out << verdict.err;
  EXPECT_EQ((*replay)["verdict"]["first"]["percent"].text, "100%");

  ToolRun text = kb({"stats", "--root", root.path().string(), "--variant", "selka", "--samples", "100"});
  for (const char* part : {"wins 84% lead 8           100%  a", "Best shares (answers for vorlix-kb verdict --answers):\n  a: 2  a 100%",
                           "best share below 65%", "a creature's best share is below 65%"})
    EXPECT_NE(text.out.find(part), std::string::npos) << part << "\n" << text.out;
}

TEST(KbStats, TheSeedDecidesTheFigures) {
  DuelRoot root;
  std::string seven = stats_json(root, "500", "7").flat();
  EXPECT_EQ(stats_json(root, "500", "7").flat(), seven);
  EXPECT_NE(stats_json(root, "500", "8").flat(), seven);
}

TEST(KbStats, ReadableOutputNamesTheFiguresAndTheBalance) {
  DuelRoot root;
  ToolRun run = kb({"stats", "--root", root.path(), "--samples", "300"});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* part : {"Test varno: 3 creatures, 2 questions; 300 respondents", "No result: ",
                           "Always the first answer: a 50%, second c 50%", "Always the last answer: no result",
                           "LOSES 50% lead 0", "below a fifth of the fair share", "Balance: fails"})
    EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
}

// A test too large for the plain search within its budget: 40 creatures,
// each with its own main trait, and 60 questions whose answers move the
// traits in turn, so that every creature has answers that make it win.
TEST(KbStats, OnALargeTestTheBoundedSearchStillFindsWinners) {
  constexpr int kCreatures = 40, kQuestions = 60;
  TempRoot root;
  std::string statistics, questions;
  for (int c = 0; c < kCreatures; ++c)
    for (int p = 0; p < kCreatures; ++p)
      statistics += "c" + std::to_string(c) + " g" + std::to_string(p / 4) + " t" + std::to_string(p) + " " +
                    (p == c ? "3" : p == (c + 1) % kCreatures ? "1" : "0") + "\n";
  for (int q = 0; q < kQuestions; ++q) {
    questions += "? \"Q\"\n";
    for (int a = 0; a < 4; ++a) questions += ": \"A\" \"C\" t" + std::to_string((q * 4 + a) % kCreatures) + " 2\n";
  }
  root.write("database/selka/creastat.txt", statistics);
  root.write("database/selka/creabase.txt", "");
  root.write("database/selka/creaques.txt", questions);
  ToolRun run = kb({"stats", "--root", root.path().string(), "--variant", "selka", "--samples", "100", "--json"});
  ASSERT_EQ(run.status, 0) << run.err;
  auto json = parse_json(run.out);
  ASSERT_TRUE(json.has_value()) << run.out;
  EXPECT_TRUE((*json)["ideal_search_bounded"].boolean);
  ASSERT_EQ((*json)["creatures"].items.size(), static_cast<std::size_t>(kCreatures));
  for (int c = 0; c < kCreatures; ++c) EXPECT_TRUE((*json)["creatures"][c]["ideal"]["wins"].boolean) << c;
}

// Runs vorlix-kb with its stderr on a pseudo-terminal; returns what it wrote
// there, and its exit status in *status.
std::string stderr_on_a_terminal(const std::vector<std::string>& args, int* status) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return "no pseudo-terminal";
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  int out = open("/dev/null", O_WRONLY);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, slave, STDERR_FILENO);
  std::vector<char*> argv{const_cast<char*>(VORLIX_KB_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  posix_spawn(&pid, VORLIX_KB_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(slave);
  close(out);
  std::string err;
  char chunk[4096];
  for (ssize_t got; (got = read(master, chunk, sizeof chunk)) > 0;) err.append(chunk, static_cast<std::size_t>(got));
  close(master);  // read ends (EIO) once the tool has exited and closed the terminal
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  *status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  return err;
}

// A progress bar on a terminal, wiped at the end; nothing when stderr is a file.
TEST(KbStats, ProgressBarOnlyOnATerminal) {
  DuelRoot root;
  const std::vector<std::string> args{"stats", "--root", root.path(), "--samples", "20000"};
  int status = -1;
  std::string bar = stderr_on_a_terminal(args, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(bar.rfind("\rvorlix-kb stats [", 0), 0u) << bar;
  EXPECT_NE(bar.find("]  50%"), std::string::npos) << bar;
  EXPECT_TRUE(bar.ends_with("\r\033[K")) << bar;
  ToolRun run = kb(args);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
}

TEST(KbStats, UsageErrorsExitWith2) {
  DuelRoot root;
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"stats", "--root", root.path(), "--samples", "0"}, "--samples needs a whole number"},
      {{"stats", "--root", root.path(), "--samples", "many"}, "--samples needs a whole number"},
      {{"stats", "--root", root.path(), "--samples", "1000000000"}, "--samples needs a whole number"},
      {{"stats", "--root", root.path(), "--seed", "-1"}, "--seed needs a whole number"},
      {{"stats", "--root", root.path(), "--seed", "99999999999999999999"}, "--seed needs a whole number"},
      {{"stats", "--root", root.path(), "--variant", "dragon"}, "unknown variant 'dragon'"},
      {{"stats", "--root", root.path() + "/missing"}, "is not a folder"},
  };
  for (const auto& c : cases) {
    ToolRun run = kb(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}
