// The real program played with keys alone, its saved verdicts, and its
// command line. Runs under tests/toolkit/gl/with_xvfb.sh; VORLIX_PROGRAM
// names the binary, VORLIX_KB the knowledge-base tool, VORLIX_SHIPPED_DATA
// the data folder, VORLIX_VERSION the version the program must print.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <string>
#include <vector>

#include "e2e_session.h"
#include "gl/png_reader.h"
#include "json.h"
#include "text/convert.h"

namespace vorlix::e2e {
namespace {

// ---------------------------------------------------------------- helpers

// The verdict vorlix-kb gives for the answers (numbers from 1, one per question).
std::optional<testing::Json> kb_verdict(const fs::path& root, const std::string& variant,
                                        const std::vector<int>& answers) {
  std::string list;
  for (int a : answers) list += (list.empty() ? "" : ",") + std::to_string(a);
  const Outcome run = run_command({env_path("VORLIX_KB").string(), "verdict", "--root", root.string(), "--variant",
                                   variant, "--answers", list, "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  return testing::parse_json(run.out);
}

// The mean channel difference between a saved picture and the box of a
// screenshot of the same size.
// The picture against the box of the shot, over the picture's first `rows`
// rows (all when 0).
double difference(const testing::PngPicture& picture, const Shot& shot, const Box& box, int rows = 0) {
  if (picture.width != box.x1 - box.x0 || picture.height != box.y1 - box.y0 || box.area() == 0 ||
      box.x0 < 0 || box.y0 < 0 || box.x1 > shot.width || box.y1 > shot.height)
    return 255;
  if (rows <= 0 || rows > picture.height) rows = picture.height;
  double sum = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < picture.width; ++x)
      for (int c = 0; c < 3; ++c)
        sum += std::abs(int(picture.rgb[(std::size_t(y) * picture.width + x) * 3 + c]) -
                        int(shot.at(box.x0 + x, box.y0 + y)[c]));
  return sum / (3.0 * picture.width * rows);
}

// Answers the question on screen with answer `number` by its key.
void answer(Session& s, int number) {
  const int row = s.mirror().flow().current_state;
  s.key(number == 10 ? "0" : std::to_string(number), Key::kAnswer, number);
  if (s.mirror().flow().current_state >= 0) expect_question(s, s.mirror().flow().current_state);
  EXPECT_NE(s.mirror().flow().current_state, row);
}

// ---------------------------------------------------------------- keys alone

// selka from the introduction to the verdict with keys only, two answers
// taken back on the way, the review paged with Enter and Space; the verdict
// is the one vorlix-kb gives for the final answers. Ctrl+S twice saves two
// pictures of it; Escape ends the program.
TEST(KeysOnly, AWholeRunWithTwoAnswersTakenBack) {
  testing::TempDir pictures;
  Start how;
  how.environment = {{"XDG_PICTURES_DIR", pictures.path().string()}};
  Session s("use_calculator selka\nanalyse_answers yes", how);
  ASSERT_TRUE(s.start());
  s.key("Return", Key::kMain);
  expect_question(s, 0);
  const Shot first_question = s.shot();
  const int questions = s.mirror().questionnaire().question_count;
  ASSERT_GT(questions, 4);
  std::vector<int> chosen(questions, 0);
  bool taken_back = false;
  for (int row = 0; row < questions;) {
    if (row == 3 && !taken_back) {  // a change of mind: back two questions
      taken_back = true;
      s.key("BackSpace", Key::kTakeBack);
      expect_question(s, 2);
      s.key("BackSpace", Key::kTakeBack);
      expect_question(s, 1);
      row = 1;
      continue;
    }
    const int answers = s.mirror().questionnaire().question_table[row].answer_count;
    const int number = row < 3 && !taken_back ? 1 : 1 + (row * 3 + 1) % answers;
    if (row == 4)
      s.key("KP_" + std::to_string(number), Key::kAnswer, number);
    else
      answer(s, number);
    chosen[row++] = number;
  }
  for (int page = 0; s.mirror().flow().current_state == kReviewState; ++page) {
    ASSERT_LT(page, questions) << "the review never ends";
    expect_review_page(s);
    s.key(page % 2 ? "space" : "Return", Key::kMain);
  }
  ASSERT_EQ(s.mirror().flow().current_state, kVerdictState);
  expect_verdict(s, first_question);
  const Shot verdict = s.shot();
  verdict.save("keys-verdict");

  const std::optional<testing::Json> expected = kb_verdict(s.root(), "selka", chosen);
  ASSERT_TRUE(expected.has_value());
  const Verdict& shown = s.mirror().flow().verdict.verdict;
  EXPECT_EQ(cp1251_to_utf8(shown.heading), (*expected)["verdict"]["heading"].text);
  EXPECT_EQ(cp1251_to_utf8(shown.first.caption), (*expected)["verdict"]["first"]["caption"].text);
  EXPECT_EQ(cp1251_to_utf8(shown.first.percent), (*expected)["verdict"]["first"]["percent"].text);

  // Each notice appears once its file is written; the second names another file.
  for (int save = 0; save < 2; ++save) {
    ASSERT_TRUE(xdotool({"key", "ctrl+s"}));
    s.next_screen().save("keys-saved-" + std::to_string(save + 1));
  }
  const std::vector<fs::path> saved = testing::files_in(pictures.path());
  ASSERT_EQ(saved.size(), 2u) << "two saves, two files";
  const std::string key = s.mirror().flow().verdict.ranking.best->key;
  // A picture is the interface at two pixels a unit, without the bars: on
  // this screen the interface shows at that size, so the picture is the
  // interface's area of the screenshot.
  const Box area = s.mirror().interface_box();
  ASSERT_EQ(area.x1 - area.x0, 1280) << "the screen does not show the interface at two pixels a unit";
  ASSERT_EQ(area.y1 - area.y0, 704) << "the screen does not show the interface at two pixels a unit";
  // Above the row of buttons, which a picture leaves out.
  const int above_buttons = s.mirror().pixel_y(s.w().credits_button->y - 4) - area.y0;
  for (const fs::path& file : saved) {
    EXPECT_EQ(file.filename().string().rfind("vorlix-" + key + "-", 0), 0u) << file;
    const testing::PngPicture picture = testing::read_png(file);
    EXPECT_EQ(picture.width, 1280) << file;
    EXPECT_EQ(picture.height, 704) << file;
    EXPECT_LT(difference(picture, verdict, area, above_buttons), 1.0) << file << " does not show the verdict";
  }

  // A verdict saved is left at once.
  ASSERT_TRUE(xdotool({"key", "Escape"}));
  std::string how_it_ended;
  const std::optional<int> status = s.program().wait_exit(10s, how_it_ended);
  ASSERT_TRUE(status.has_value()) << how_it_ended;
  EXPECT_EQ(*status, 0);
}

// A pictures folder the program may not write: the picture goes to the
// temporary folder (here the home folder is missing), and the notice says
// so in yellow; when that takes no file either, the notice is red and no
// file is written. As root every folder is writable, so the program then
// runs as nobody, from copies of itself and of its data that nobody can
// reach wherever the checkout lies.
TEST(SaveVerdict, AReadOnlyFolderGivesWayToTheTemporaryFolder) {
  testing::TempDir pictures, temporary;
  const fs::perms read_and_enter = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(pictures.path(), read_and_enter);
  fs::permissions(temporary.path(), fs::perms::all | fs::perms::sticky_bit);
  const struct {
    const char* name;
    std::string tmpdir;
    bool saved;
  } cases[] = {
      {"the temporary folder takes it", temporary.path().string(), true},
      {"no folder takes it", "/proc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start how;
    how.environment = {{"XDG_PICTURES_DIR", pictures.path().string()},
                       {"HOME", (pictures.path() / "nobody").string()},
                       {"TMPDIR", c.tmpdir}};
    if (geteuid() == 0) {
      how.wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
      how.other_user = true;
    }
    Session s("use_calculator vesk\nanalyse_answers no", how);
    ASSERT_TRUE(s.start());
    s.key("Return", Key::kMain);
    for (int row = 0; row < s.mirror().questionnaire().question_count; ++row) s.key("1", Key::kAnswer, 1);
    ASSERT_EQ(s.mirror().flow().current_state, kVerdictState);
    const Shot verdict = s.shot();
    ASSERT_TRUE(xdotool({"key", "ctrl+s"}));
    const Shot& with_notice = s.next_screen();
    with_notice.save(c.saved ? "read-only-moved-notice" : "read-only-notice");
    EXPECT_TRUE(testing::files_in(pictures.path()).empty());
    EXPECT_EQ(testing::files_in(temporary.path()).size(), c.saved ? 1u : 0u);
    // The notice stands in the caption bar, in the yellow of good news or
    // the red of bad news, and covers nothing of the verdict.
    Mirror& m = s.mirror();
    const Box caption{0, 0, m.pixel_x(639), m.pixel_y(s.w().win_caption->height)};
    const Rgba news = c.saved ? Rgba{255, 255, 0, 255} : Rgba{255, 70, 70, 255};
    EXPECT_GT(with_notice.count_near(caption, news, kColorTolerance),
              verdict.count_near(caption, news, kColorTolerance) + kTextPixels);
    const Box below{0, caption.y1, verdict.width, verdict.height};
    EXPECT_EQ(with_notice.difference(verdict, below), 0.0) << "the verdict under the caption bar is untouched";
    for (const fs::path& file : testing::files_in(temporary.path())) fs::remove(file);
  }
}

// ---------------------------------------------------------------- command line

TEST(CommandLine, HelpAndVersion) {
  const std::string program = env_path("VORLIX_PROGRAM").string();
  const Outcome help = run_command({program, "--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* part : {"--test", "--data", "--version", "Backspace", "Ctrl+S"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  EXPECT_EQ(help.err, "");
  const Outcome version = run_command({program, "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "vorlix " + env_path("VORLIX_VERSION").string() + "\n");
}

// Help or version that cannot be written (a full disk, a closed stdout) is
// an error: a message on stderr, 1.
TEST(CommandLine, HelpOrVersionNotWrittenExitsWith1) {
  const struct {
    const char* option;
    const char* redirection;
    const char* why;
  } cases[] = {{"--version", ">/dev/full", "No space left on device"},
               {"--help", ">/dev/full", "No space left on device"},
               {"--version", ">&-", "Bad file descriptor"}};
  for (const auto& c : cases) {
    const Outcome run = run_command(
        {"sh", "-c", std::string("exec \"$0\" ") + c.option + " " + c.redirection, env_path("VORLIX_PROGRAM").string()});
    EXPECT_EQ(run.status, 1) << c.option << " " << c.redirection << ": " << run.err;
    const std::string what = std::string(c.option) == "--help" ? "help" : "version";
    EXPECT_EQ(run.err, "vorlix: cannot write the " + what + ": " + c.why + "\n");
  }
}

// A usage error: the error and one line pointing at --help on stderr (not
// the whole help, which would push the error off a small terminal), 2, and
// no window (the program ends at once, before any window could be shown).
TEST(CommandLine, UsageErrorsExitWith2) {
  const std::string program = env_path("VORLIX_PROGRAM").string();
  testing::TempDir empty;
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--test"}, "--test needs a value"},
      {{"--test", "dragon"}, "--test 'dragon' is not a test: choose varno, alt_varno, selka or vesk"},
      {{"--data", empty.path().string()},
       "--data '" + empty.path().string() + "' has no intf_gfx/ folder: not a data root"},
      {{"extra"}, "unexpected argument 'extra'"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> command{program};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const Outcome run = run_command(command);
    EXPECT_EQ(run.status, 2) << c.arguments[0];
    EXPECT_EQ(run.err, "vorlix: " + c.error + "\nTry 'vorlix --help' for the options.\n");
    EXPECT_EQ(run.out, "") << c.arguments[0];
  }
}

// Without --data, a program whose folder has no data beside it, started
// from a folder without intf_gfx/, says where it looked and exits with 1
// before any window.
TEST(CommandLine, NoDataRootFoundExitsWith1) {
  testing::TempDir bin, elsewhere;
  const fs::path program = bin.path() / "vorlix";
  fs::copy_file(env_path("VORLIX_PROGRAM"), program);
  fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
  const Outcome run = run_command({"sh", "-c", "cd \"$1\" && exec \"$0\"", program.string(), elsewhere.path().string()});
  EXPECT_EQ(run.status, 1) << run.err;
  const std::string expected = "vorlix: no data root found: no intf_gfx/ folder in the current folder '" +
                               elsewhere.path().string() + "', nor in '" +
                               (bin.path() / "../data").lexically_normal().string() + "' or '";
  EXPECT_EQ(run.err.rfind(expected, 0), 0u) << run.err;
  EXPECT_NE(run.err.find("; name the data root with --data DIR\n"), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// Puts in place of `file` what the case names: nothing, a FIFO (which no
// writer ever opens), a directory, a link to /dev/zero (a file that never
// ends), or a sparse file one byte over the text limit.
void replace_with(const fs::path& file, const std::string& what) {
  fs::remove(file);
  if (what == "fifo") {
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  }
  if (what == "directory") fs::create_directory(file);
  if (what == "endless") fs::create_symlink("/dev/zero", file);
  if (what == "oversized") {
    std::ofstream(file, std::ios::binary);
    fs::resize_file(file, (std::uintmax_t{32} << 20) + 1);
  }
}

// The bring-up fails on a picture it cannot read: stderr names the file and
// says why before the message box shows; once the box is closed the program
// ends with 1. A FIFO is never waited on.
TEST(CommandLine, AFailedBringUpSaysWhyAndExitsWith1) {
  const fs::path shipped = env_path("VORLIX_SHIPPED_DATA");
  const struct {
    const char* what;
    const char* why;
  } cases[] = {{"missing", "cannot be opened: No such file or directory"},
               {"fifo", "is a FIFO, not a regular file"},
               {"directory", "is a directory"}};
  for (const auto& c : cases) {
    testing::TempDir root;
    fs::copy(shipped / "intf_gfx", root.path() / "intf_gfx");
    const fs::path screen = root.path() / "intf_gfx/screen.jpg";
    replace_with(screen, c.what);
    std::atomic<bool> ended{false};
    // The box is found by its title in the window tree (xdotool's search does
    // not list it), focused, and closed with Return.
    const std::string close_box =
        "id=$(xwininfo -root -tree | awk '/\"Error\"/ { print $1; exit }'); "
        "[ -n \"$id\" ] && xdotool windowfocus \"$id\" key Return";
    std::thread closer([&] {
      while (!ended) {
        run_command({"sh", "-c", close_box});
        std::this_thread::sleep_for(300ms);
      }
    });
    const Outcome run = run_command({env_path("VORLIX_PROGRAM").string(), "--data", root.path().string()}, {}, 30s);
    ended = true;
    closer.join();
    EXPECT_EQ(run.status, 1) << c.what << ": " << run.err;
    const std::string expected = "vorlix: Resource loading problem: " + screen.string() + ": " + c.why;
    EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
  }
}

// A knowledge or configuration file that is not a readable file within the
// limit is loaded as a missing one: the program comes up at once, never
// waiting on a FIFO or filling its memory from a file that never ends. One
// line on stderr names each such file and says why; a missing configuration
// is allowed and goes unmentioned.
TEST(CommandLine, DataFilesThatAreNotFilesAreLoadedAsMissing) {
  const fs::path shipped = env_path("VORLIX_SHIPPED_DATA");
  const std::map<std::string, std::string> why = {
      {"missing", "cannot be opened: No such file or directory"},
      {"fifo", "is a FIFO, not a regular file"},
      {"directory", "is a directory"},
      {"endless", "is a device, not a regular file"},
      {"oversized", "is larger than 33554432 bytes"}};
  for (const char* file : {"config/config.txt", "database/varno/creaques.txt", "database/varno/creastat.txt"}) {
    for (const char* what : {"missing", "fifo", "directory", "endless", "oversized"}) {
      testing::TempDir root;
      // The shipped tree with its folders made and its files linked.
      for (const auto& entry : fs::recursive_directory_iterator(shipped)) {
        const fs::path target = root.path() / fs::relative(entry.path(), shipped);
        if (entry.is_directory())
          fs::create_directory(target);
        else
          fs::create_symlink(entry.path(), target);
      }
      replace_with(root.path() / file, what);
      const Outcome run = run_command(
          {env_path("VORLIX_PROGRAM").string(), "--data", root.path().string(), "--exit-after-first-frame"}, {},
          30s);
      EXPECT_EQ(run.status, 0) << file << " as " << what << ": " << run.err;
      const bool configuration = std::string(file) == "config/config.txt";
      const std::string line = "vorlix: " + (root.path() / file).string() + " " + why.at(what) + "; " +
                               (configuration ? "the program keeps its built-in settings"
                                              : "the program loads the test without it") + "\n";
      if (configuration && std::string(what) == "missing")
        EXPECT_EQ(run.err.find(file), std::string::npos) << run.err;
      else
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "not in:\n" << run.err;
      EXPECT_EQ(run.err.find(fs::path(file).filename().string()), run.err.rfind(fs::path(file).filename().string()))
          << "named once: " << run.err;
    }
  }
}

// No display server to reach: a message naming DISPLAY, exit 1.
TEST(CommandLine, NoDisplayExitsWith1) {
  const std::string program = env_path("VORLIX_PROGRAM").string();
  for (const std::optional<std::string>& driver : {std::optional<std::string>{}, std::optional<std::string>{"x11"}}) {
    const Environment no_display{{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt},
                                 {"SDL_VIDEODRIVER", driver}};
    const Outcome run = run_command({program, "--data", env_path("VORLIX_SHIPPED_DATA").string()}, no_display, 20s);
    EXPECT_EQ(run.status, 1) << driver.value_or("any driver") << ": " << run.err;
    EXPECT_NE(run.err.find("DISPLAY"), std::string::npos) << run.err;
  }
}

// A hang-up (the terminal that started it went away), an interrupt and a
// termination end the program as closing its window does, with 0.
TEST(Signals, EndTheProgramLikeClosingTheWindow) {
  for (int number : {SIGHUP, SIGINT, SIGTERM}) {
    Session s("");
    ASSERT_TRUE(s.start());
    s.program().signal(number);
    std::string how_it_ended;
    EXPECT_EQ(s.program().wait_exit(10s, how_it_ended), std::optional<int>(0)) << number << ": " << how_it_ended;
  }
}

// --test plays the test named whatever the configuration says, and --data
// finds the data from anywhere: the first question is that test's, as
// vorlix-kb dump lists it.
TEST(CommandLine, TestAndDataChooseWhatIsPlayed) {
  testing::TempDir elsewhere;
  std::vector<Shot> first_questions;
  const char* const words[] = {"varno", "alt_varno", "selka", "vesk"};
  for (const char* word : words) {
    Start how;
    how.variant = word;
    how.cwd = elsewhere.path();
    how.arguments = {"--test", word};
    how.data_argument = true;
    Session run(std::string("use_calculator ") + (std::string(word) == "vesk" ? "selka" : "vesk"), how);
    ASSERT_TRUE(run.start()) << word;
    run.key("Return", Key::kMain);
    expect_question(run, 0);
    first_questions.push_back(run.shot());

    const Outcome dump = run_command(
        {env_path("VORLIX_KB").string(), "dump", "--root", run.root().string(), "--variant", word, "--json"});
    const std::optional<testing::Json> tables = testing::parse_json(dump.out);
    ASSERT_TRUE(tables.has_value()) << word;
    EXPECT_EQ(cp1251_to_utf8(run.mirror().questionnaire().question_table[0].question),
              (*tables)["questions"][0]["question"].text)
        << word;
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    std::string how_it_ended;
    EXPECT_EQ(run.program().wait_exit(10s, how_it_ended), std::optional<int>(0)) << how_it_ended;
  }
  EXPECT_TRUE(first_questions[0] == first_questions[1]) << "varno and alt_varno ask the same questions";
  for (int a = 1; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) EXPECT_FALSE(first_questions[a] == first_questions[b]) << words[a] << words[b];
  EXPECT_FALSE(first_questions[0] == first_questions[2]);
}

}  // namespace
}  // namespace vorlix::e2e
