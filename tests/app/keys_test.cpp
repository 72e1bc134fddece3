// The keys through the window's key handler, in-process under Xvfb: what
// each SDL key does on the screens where it means something, what is
// ignored, a key and a click in one tick, taking answers back, and Ctrl+S
// saving the verdict.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app_rig.h"
#include "fixtures.h"
#include "gl/png_reader.h"
#include "knowledge/loading.h"
#include "knowledge/verdict.h"
#include "text/cp1251.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using namespace literals;
using testing::DataRoot;
using testing::WindowRig;

// Pages through the review, when there is one, to the verdict.
void page_to_verdict(WindowRig& rig) {
  const int questions = rig->questionnaire().question_count;
  for (int page = 0; page < questions && rig->flow()->current_state == kReviewState; ++page) {
    rig.key(SDL_SCANCODE_RETURN);
    rig.settle();
  }
  ASSERT_EQ(rig->flow()->current_state, kVerdictState);
}

// Answers every question from the first with the first answer, to the verdict.
void play_to_verdict(WindowRig& rig) {
  rig.start_run();
  for (int k = 0; k < rig->questionnaire().question_count; ++k) {
    rig.key(SDL_SCANCODE_1);
    rig.settle();
  }
  page_to_verdict(rig);
}

// ---------------------------------------------------------------- the keys

enum class Screen { kIntroduction, kQuestion, kCredits };

struct KeyCase {
  const char* name;
  Screen screen;
  SDL_Scancode key;
  std::uint16_t modifiers;
  bool repeat;
  std::int32_t state_after;  // kQuestion means the second question, reached from the first
  int answer = 0;            // the answer number the key picks on the first question, 0 for none
  bool closes = false;
};

class Keys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keys, ReachTheirActions) {
  const KeyCase& c = GetParam();
  DataRoot root;
  WindowRig rig(root.path());
  if (c.screen == Screen::kIntroduction)
    rig.bring_up();
  else
    rig.start_run();
  const QuestionEntry& first = rig->questionnaire().question_table[0];
  ASSERT_GE(first.answer_count, 3);
  ASSERT_LT(first.answer_count, 10) << "the cases expect no tenth answer";
  if (c.screen == Screen::kCredits) {
    rig.key(SDL_SCANCODE_F1);
    ASSERT_EQ(rig->flow()->current_state, kCreditsState);
  }
  rig->KeyDown(c.key, c.modifiers, c.repeat);
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, c.state_after);
  EXPECT_EQ(rig->closed(), c.closes);
  if (c.answer > 0 && c.answer <= first.answer_count) {
    EXPECT_EQ(rig->questionnaire().chosen_answers[0], first.answer_ids[c.answer - 1]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Window, Keys,
    ::testing::Values(
        KeyCase{"Digit1", Screen::kQuestion, SDL_SCANCODE_1, KMOD_NONE, false, 1, 1},
        KeyCase{"Digit3", Screen::kQuestion, SDL_SCANCODE_3, KMOD_NONE, false, 1, 3},
        KeyCase{"Keypad2", Screen::kQuestion, SDL_SCANCODE_KP_2, KMOD_NUM, false, 1, 2},
        KeyCase{"ShiftDigit2", Screen::kQuestion, SDL_SCANCODE_2, KMOD_LSHIFT, false, 1, 2},
        KeyCase{"Digit0IsTheTenthAnswer", Screen::kQuestion, SDL_SCANCODE_0, KMOD_NONE, false, 0},
        KeyCase{"Keypad0IsTheTenthAnswer", Screen::kQuestion, SDL_SCANCODE_KP_0, KMOD_NONE, false, 0},
        KeyCase{"CtrlDigit", Screen::kQuestion, SDL_SCANCODE_1, KMOD_LCTRL, false, 0},
        KeyCase{"AltDigit", Screen::kQuestion, SDL_SCANCODE_1, KMOD_LALT, false, 0},
        KeyCase{"RepeatedDigit", Screen::kQuestion, SDL_SCANCODE_1, KMOD_NONE, true, 0},
        KeyCase{"LetterKey", Screen::kQuestion, SDL_SCANCODE_A, KMOD_NONE, false, 0},
        KeyCase{"EnterOnAQuestion", Screen::kQuestion, SDL_SCANCODE_RETURN, KMOD_NONE, false, 0},
        KeyCase{"BackspaceOnTheFirstQuestion", Screen::kQuestion, SDL_SCANCODE_BACKSPACE, KMOD_NONE, false,
                kIntroductionState},
        KeyCase{"F1OpensTheCredits", Screen::kQuestion, SDL_SCANCODE_F1, KMOD_NONE, false, kCreditsState},
        KeyCase{"F1ClosesTheCredits", Screen::kCredits, SDL_SCANCODE_F1, KMOD_NONE, false, 0},
        KeyCase{"EscapeClosesTheCredits", Screen::kCredits, SDL_SCANCODE_ESCAPE, KMOD_NONE, false, 0},
        KeyCase{"DigitOnTheCredits", Screen::kCredits, SDL_SCANCODE_1, KMOD_NONE, false, kCreditsState},
        KeyCase{"BackspaceOnTheCredits", Screen::kCredits, SDL_SCANCODE_BACKSPACE, KMOD_NONE, false,
                kCreditsState},
        KeyCase{"EscapeEndsTheProgram", Screen::kQuestion, SDL_SCANCODE_ESCAPE, KMOD_NONE, false, 0, 0, true},
        KeyCase{"EscapeOnTheIntroduction", Screen::kIntroduction, SDL_SCANCODE_ESCAPE, KMOD_NONE, false,
                kIntroductionState, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The main button's keys start a run, page the review (as fast as they
// come), and on the verdict start another run, but not when pressed again
// at once after the review's last page: that press was meant for the page.
TEST(Keys, EnterKeypadEnterAndSpacePressTheMainButton) {
  for (SDL_Scancode key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE}) {
    DataRoot root("analyse_answers yes");
    WindowRig rig(root.path());
    rig.bring_up();
    rig.key(key);
    rig.settle();
    ASSERT_EQ(rig->flow()->current_state, 0) << "the start button, key " << key;
    for (int k = 0; k < rig->questionnaire().question_count; ++k) {
      rig.key(SDL_SCANCODE_2);
      rig.settle();
    }
    ASSERT_EQ(rig->flow()->current_state, kReviewState);
    rig.key_interval_ms = 100;
    for (int page = 0; rig->flow()->current_state == kReviewState; ++page) {
      ASSERT_LT(page, rig->questionnaire().question_count) << "the review pages, key " << key;
      rig.key(key);
      rig.settle();
    }
    EXPECT_EQ(rig->flow()->current_state, kVerdictState);
    rig.key_interval_ms = kRepeatGuardMs - 1;
    rig.key(key);
    rig.settle();
    EXPECT_EQ(rig->flow()->current_state, kVerdictState) << "a quick repeat keeps the verdict, key " << key;
    rig.key_interval_ms = 1000;
    rig.key(key);
    rig.settle();
    EXPECT_EQ(rig->flow()->current_state, kVerdictState) << "a press at the review's pace too, key " << key;
    for (int tick = 0; tick < kVerdictHoldTicks; ++tick) rig->TimerTick();
    rig.key(key);
    rig.settle();
    EXPECT_EQ(rig->flow()->current_state, 0) << "another run once the verdict was on the screen a while, key " << key;
  }
}

TEST(Keys, NothingBeforeTheInterfaceExists) {
  DataRoot root;
  WindowRig rig(root.path());
  rig.key(SDL_SCANCODE_ESCAPE);
  rig.key(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(rig->closed());
  rig.bring_up();
  EXPECT_EQ(rig->flow()->current_state, kIntroductionState);
}

// A key and a click before the next tick: the first one counts, the second
// was aimed at a question that is no longer current.
TEST(Keys, AKeyAndAClickInTheSameTick) {
  DataRoot root;
  WindowRig rig(root.path());
  rig.start_run();
  const QuestionEntry& first = rig->questionnaire().question_table[0];
  rig.key(SDL_SCANCODE_2);
  rig.click(*rig->widgets().answer_buttons[0]);
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, 1);
  EXPECT_EQ(rig->questionnaire().chosen_answers[0], first.answer_ids[1]);
  EXPECT_EQ(rig->questionnaire().answers[first.answer_ids[0]].chosen, 0);
}

// ---------------------------------------------------------------- taking back

TEST(TakeBack, PassesOverARowWithoutAnswers) {
  DataRoot root;
  WindowRig rig(root.path());
  rig.bring_up();
  rig->flow()->q.question_table[1].answer_count = 0;
  rig.key(SDL_SCANCODE_SPACE);
  rig.settle();
  rig.key(SDL_SCANCODE_1);
  rig.settle();
  ASSERT_EQ(rig->flow()->current_state, 2) << "the row without answers is passed over";
  rig.key(SDL_SCANCODE_BACKSPACE);
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, 0);
  EXPECT_EQ(rig->questionnaire().chosen_answers[0], kNoAnswer);
}

// Back from the verdict, a different last answer: the verdict is the one the
// final answers give on their own.
TEST(TakeBack, FromTheVerdictThenAnsweringAgain) {
  DataRoot root;
  WindowRig rig(root.path());
  play_to_verdict(rig);
  const int questions = rig->questionnaire().question_count;
  rig.key(SDL_SCANCODE_BACKSPACE);
  rig.settle();
  ASSERT_EQ(rig->flow()->current_state, questions - 1);
  EXPECT_FALSE(rig->widgets().verdict_heading->visible);
  rig.key(SDL_SCANCODE_BACKSPACE);
  rig.settle();
  ASSERT_EQ(rig->flow()->current_state, questions - 2);
  rig.key(SDL_SCANCODE_2);
  rig.settle();
  rig.key(SDL_SCANCODE_2);
  rig.settle();
  page_to_verdict(rig);

  // The same answers recorded on a questionnaire of its own.
  Configuration config;
  auto kb = std::make_unique<KnowledgeBase>();
  auto q = std::make_unique<Questionnaire>();
  load_knowledge(root.path(), config, *kb, *q);
  for (int row = 0; row < q->question_count; ++row)
    record_answer(*q, row, q->question_table[row].answer_ids[row < questions - 2 ? 0 : 1]);
  const VerdictRun expected = compute_verdict(*kb, *q, config.settings);
  const VerdictRun& shown = rig->flow()->verdict;
  EXPECT_EQ(shown.verdict.heading, expected.verdict.heading);
  EXPECT_EQ(shown.verdict.first.caption, expected.verdict.first.caption);
  EXPECT_EQ(shown.verdict.first.percent, expected.verdict.first.percent);
  ASSERT_EQ(shown.verdict.second.has_value(), expected.verdict.second.has_value());
  if (expected.verdict.second) {
    EXPECT_EQ(shown.verdict.second->caption, expected.verdict.second->caption);
  }
}

// ---------------------------------------------------------------- saving the verdict

// The mean difference per channel between a screen (RGBA) and a picture or
// another screen (RGB, or RGBA when `b_channels` is 4).
double difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int b_channels = 4) {
  if (a.empty() || a.size() / 4 != b.size() / std::size_t(b_channels)) return 255;
  double sum = 0;
  for (std::size_t i = 0, j = 0; i < a.size(); i += 4, j += std::size_t(b_channels))
    for (int c = 0; c < 3; ++c) sum += std::abs(int(a[i + c]) - int(b[j + c]));
  return sum / double(a.size() / 4 * 3);
}

// The difference over the first `rows` rows of pictures `width` pixels wide.
double difference_above(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int b_channels,
                        int width, int rows) {
  const std::size_t a_bytes = std::size_t(width) * std::size_t(rows) * 4;
  const std::size_t b_bytes = std::size_t(width) * std::size_t(rows) * std::size_t(b_channels);
  if (a.size() < a_bytes || b.size() < b_bytes) return 255;
  return difference(std::vector<unsigned char>(a.begin(), a.begin() + std::ptrdiff_t(a_bytes)),
                    std::vector<unsigned char>(b.begin(), b.begin() + std::ptrdiff_t(b_bytes)), b_channels);
}

// Pixels from row `from` down within 40 levels of the main button's green.
int button_green_below(const std::vector<unsigned char>& rgb, int channels, int width, int from) {
  int n = 0;
  for (std::size_t i = std::size_t(from) * std::size_t(width) * std::size_t(channels); i + 2 < rgb.size();
       i += std::size_t(channels))
    n += rgb[i] < 40 && rgb[i + 1] > 215 && rgb[i + 2] < 40;
  return n;
}

// A saved picture is the verdict as shown above the row of buttons; where
// they stand it has none (no main button's green), though the screen has.
void expect_card_of(WindowRig& rig, const std::vector<unsigned char>& shown, const testing::PngPicture& png,
                    const std::string& what) {
  const int width = png.width, foot = rig.pixel_y(rig->widgets().credits_button->y - 4);
  EXPECT_LT(difference_above(shown, png.rgb, 3, width, foot), 0.5) << what << " above the buttons";
  EXPECT_GT(button_green_below(shown, 4, width, foot), 100) << "the screen shows its buttons";
  EXPECT_EQ(button_green_below(png.rgb, 3, width, foot), 0) << what << " shows no buttons";
}

// ---------------------------------------------------------------- leaving

// While the question before leaving is shown, the interface under it does
// not react: a click on an answer only takes the question away; a click on
// its own exit button leaves.
// The window manager's close asks as the exit button does: at once where
// nothing would be lost, first in the middle of a test and on a verdict not
// saved; asked again, it closes.
TEST(Leaving, TheWindowManagersCloseAsksWhereSomethingWouldBeLost) {
  const struct {
    const char* name;
    void (*reach)(WindowRig&);
    bool asks;
  } cases[] = {
      {"introduction", [](WindowRig& r) { r.bring_up(); }, false},
      {"a test under way", [](WindowRig& r) {
         r.start_run();
         r.key(SDL_SCANCODE_1);
         r.settle();
       }, true},
      {"a verdict not saved", [](WindowRig& r) { play_to_verdict(r); }, true},
      {"a verdict saved", [](WindowRig& r) {
         play_to_verdict(r);
         r.key(SDL_SCANCODE_S, KMOD_LCTRL);
         r.settle();
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir pictures;
    DataRoot root;
    WindowRig rig(root.path(), 1280, 704, -1, pictures.path());
    c.reach(rig);
    rig->CloseAsked();
    rig.settle();
    EXPECT_EQ(rig->closed(), !c.asks);
    if (!c.asks) continue;
    EXPECT_TRUE(rig->flow()->asking_to_leave);
    rig->CloseAsked();
    EXPECT_TRUE(rig->closed());
  }
}

// The mouse wheel turns the pages of the answers review, within it.
TEST(Wheel, TurnsTheReviewsPages) {
  DataRoot root("analyse_answers yes");
  WindowRig rig(root.path());
  rig.start_run();
  for (int k = 0; k < rig->questionnaire().question_count; ++k) {
    rig.key(SDL_SCANCODE_1);
    rig.settle();
  }
  ASSERT_EQ(rig->flow()->current_state, kReviewState);
  ASSERT_GE(rig->flow()->review_pages, 2);
  rig->MouseWheel(-1);  // towards the player: on
  rig.settle();
  EXPECT_EQ(rig->flow()->review_page_number, 2);
  rig->MouseWheel(3);  // away: back, no further than the first page
  rig.settle();
  EXPECT_EQ(rig->flow()->review_page_number, 1);
  EXPECT_EQ(rig->flow()->current_state, kReviewState);
}

TEST(Leaving, TheQuestionTakesTheClicksMeantForTheScreenUnderIt) {
  DataRoot root;
  WindowRig rig(root.path());
  rig.start_run();
  rig.key(SDL_SCANCODE_1);
  rig.settle();
  ASSERT_EQ(rig->flow()->current_state, 1);
  const std::vector<unsigned char> question = rig.screen();
  rig.key(SDL_SCANCODE_ESCAPE);
  rig.settle();
  ASSERT_TRUE(rig->flow()->asking_to_leave);
  EXPECT_GT(difference(rig.screen(), question), 5.0) << "the question darkens the screen under it";
  rig.click(*rig->widgets().answer_buttons[0]);
  rig.settle();
  EXPECT_FALSE(rig->flow()->asking_to_leave);
  EXPECT_EQ(rig->flow()->current_state, 1) << "the answer under the question was not given";
  EXPECT_FALSE(rig->closed());
  EXPECT_LT(difference(rig.screen(), question), 0.5) << "the question as it was";

  rig.click(*rig->widgets().exit_button);
  rig.settle();
  ASSERT_TRUE(rig->flow()->asking_to_leave);
  EXPECT_FALSE(rig->closed());
  rig.click(*rig->widgets().leave_prompt.leave);
  EXPECT_TRUE(rig->closed());
}

TEST(SaveVerdict, CtrlSWritesWhatTheWindowShowsAndSaysWhere) {
  testing::TempDir pictures;
  DataRoot root;
  WindowRig rig(root.path(), 1280, 704, -1, pictures.path());
  play_to_verdict(rig);
  const std::vector<unsigned char> shown = rig.screen();
  rig.key(SDL_SCANCODE_S, KMOD_LCTRL);
  rig.settle();
  rig.key(SDL_SCANCODE_S, KMOD_RCTRL);
  rig.settle();

  const std::vector<fs::path> files = testing::files_in(pictures.path());
  ASSERT_EQ(files.size(), 2u) << "two saves, two files";
  const std::string key = rig->flow()->verdict.ranking.best->key;
  for (const fs::path& file : files) {
    EXPECT_EQ(file.filename().string().rfind("vorlix-" + key + "-", 0), 0u) << file;
    const testing::PngPicture png = testing::read_png(file);
    ASSERT_EQ(png.width, 1280) << file;
    ASSERT_EQ(png.height, 704) << file;
    expect_card_of(rig, shown, png, file.string());
  }
  rig.snapshot("verdict-saved-notice");
  ASSERT_NE(rig->notice(), nullptr);
  const std::string notice = rig->notice();
  const std::string file = "/" + rig->last_saved_picture().filename().string();
  EXPECT_TRUE(notice.starts_with(std::string("Картинка сохранена: "_cp1251)) ||
              notice.starts_with(std::string("Сохранено: "_cp1251)))
      << notice;
  EXPECT_TRUE(notice.ends_with(file)) << notice;
  EXPECT_EQ(rig->widgets().win_caption->caption, rig->notice()) << "in the caption bar";
  EXPECT_EQ(rig->widgets().win_caption->primary.color, (Rgba{255, 255, 0, 255})) << "yellow: good news";
  const std::vector<unsigned char> with_notice = rig.screen();
  EXPECT_NE(difference(with_notice, shown), 0.0) << "the notice shows";
  const std::size_t caption_bytes = std::size_t(rig.pixel_y(rig->widgets().win_caption->height)) * 1280 * 4;
  EXPECT_TRUE(std::equal(with_notice.begin() + std::ptrdiff_t(caption_bytes), with_notice.end(),
                         shown.begin() + std::ptrdiff_t(caption_bytes)))
      << "the notice covers nothing of the verdict under the caption bar";
  for (int tick = 0; tick < kNoticeTicks; ++tick) rig->TimerTick();
  rig.settle();
  EXPECT_EQ(rig->notice(), nullptr) << "the notice goes after a few seconds";
  EXPECT_LT(difference(rig.screen(), shown), 0.5);
}

// Tab opens the whole ranking and closes it; Ctrl+S there saves the ranking
// as the window shows it.
TEST(SaveVerdict, OnTheWholeRankingThePictureIsTheRanking) {
  testing::TempDir pictures;
  DataRoot root;
  WindowRig rig(root.path(), 1280, 704, -1, pictures.path());
  play_to_verdict(rig);
  const std::vector<unsigned char> verdict = rig.screen();
  rig.key(SDL_SCANCODE_TAB);
  rig.settle();
  ASSERT_EQ(rig->flow()->current_state, kRankingState);
  const std::vector<unsigned char> ranking = rig.screen();
  EXPECT_NE(difference(ranking, verdict), 0.0) << "the ranking replaces the verdict's texts";
  rig.key(SDL_SCANCODE_S, KMOD_LCTRL);
  rig.settle();
  const std::vector<fs::path> files = testing::files_in(pictures.path());
  ASSERT_EQ(files.size(), 1u);
  const testing::PngPicture png = testing::read_png(files[0]);
  ASSERT_EQ(png.width, 1280);
  expect_card_of(rig, ranking, png, "the picture of the ranking");
  rig.key(SDL_SCANCODE_TAB);
  rig.settle();
  EXPECT_EQ(rig->flow()->current_state, kVerdictState);
}

// On the OpenGL ES 2 renderer the picture is drawn in a texture off screen:
// the verdict as the window shows it, as on the desktop's renderer.
TEST(SaveVerdict, OnTheEsRendererThePictureIsWhatTheWindowShows) {
  testing::TempDir pictures;
  DataRoot root;
  WindowRig rig(root.path(), 1280, 704, -1, pictures.path(), true);
  play_to_verdict(rig);
  const std::vector<unsigned char> shown = rig.screen();
  rig.key(SDL_SCANCODE_S, KMOD_LCTRL);
  rig.settle();
  const std::vector<fs::path> files = testing::files_in(pictures.path());
  ASSERT_EQ(files.size(), 1u);
  const testing::PngPicture png = testing::read_png(files[0]);
  ASSERT_EQ(png.width, 1280);
  ASSERT_EQ(png.height, 704);
  expect_card_of(rig, shown, png, "the picture on the ES renderer");
}

// Whatever the window's size, the picture is 1280 x 704, two pixels a unit:
// the picture a window of that size saves, without the bars.
TEST(SaveVerdict, APictureOfFixedSizeWhateverTheWindow) {
  DataRoot root;
  std::vector<unsigned char> expected;
  {
    testing::TempDir pictures;
    WindowRig exact(root.path(), 1280, 704, -1, pictures.path());
    play_to_verdict(exact);
    exact.key(SDL_SCANCODE_S, KMOD_LCTRL);
    exact.settle();
    const std::vector<fs::path> files = testing::files_in(pictures.path());
    ASSERT_EQ(files.size(), 1u);
    const testing::PngPicture png = testing::read_png(files[0]);
    expected.resize(png.rgb.size() / 3 * 4);
    for (std::size_t i = 0, j = 0; j < png.rgb.size(); i += 4, j += 3) std::copy_n(&png.rgb[j], 3, &expected[i]);
  }
  for (auto [width, height] : {std::pair{640, 480}, {1000, 420}, {1280, 1024}}) {
    testing::TempDir pictures;
    WindowRig rig(root.path(), width, height, -1, pictures.path());
    play_to_verdict(rig);
    rig.key(SDL_SCANCODE_S, KMOD_LCTRL);
    rig.settle();
    const std::vector<fs::path> files = testing::files_in(pictures.path());
    ASSERT_EQ(files.size(), 1u) << width << "x" << height;
    const testing::PngPicture png = testing::read_png(files[0]);
    ASSERT_EQ(png.width, 1280) << width << "x" << height;
    ASSERT_EQ(png.height, 704) << width << "x" << height;
    EXPECT_LT(difference(expected, png.rgb, 3), 0.5) << width << "x" << height;
  }
}

// Elsewhere Ctrl+S saves nothing and says where it would.
TEST(SaveVerdict, OnlyOnTheVerdict) {
  testing::TempDir pictures;
  DataRoot root;
  WindowRig rig(root.path(), 1280, 704, -1, pictures.path());
  rig.bring_up();
  rig.key(SDL_SCANCODE_S, KMOD_LCTRL);
  rig.settle();
  ASSERT_NE(rig->notice(), nullptr);
  EXPECT_EQ(std::string(rig->notice()), std::string("Ctrl+S сохранит вердикт, когда он будет на экране"_cp1251));
  rig.start_run();
  rig.key(SDL_SCANCODE_S, KMOD_LCTRL);
  rig.settle();
  EXPECT_TRUE(testing::files_in(pictures.path()).empty());
  EXPECT_EQ(rig->flow()->current_state, 0) << "S with Ctrl is no answer key either";
}

// A folder that cannot take the file: the picture goes to the home folder,
// and the note says that the usual folder refused and where it went.
TEST(SaveVerdict, AFolderThatCannotTakeTheFileGivesWayToTheHomeFolder) {
  testing::TempDir scratch;
  const fs::path not_a_folder = scratch.path() / "file";
  testing::write_bytes(not_a_folder, {'x'});
  for (const fs::path& folder : {not_a_folder, scratch.path() / "missing"}) {
    DataRoot root;
    WindowRig rig(root.path(), 1280, 704, -1, folder);
    play_to_verdict(rig);
    rig.key(SDL_SCANCODE_S, KMOD_LCTRL);
    rig.settle();
    rig.snapshot("verdict-moved-notice");
    ASSERT_FALSE(rig->last_saved_picture().empty()) << folder;
    EXPECT_EQ(rig->last_saved_picture().parent_path(), rig.home_folder());
    ASSERT_NE(rig->notice(), nullptr) << folder;
    const std::string notice = rig->notice();
    // "... не в <folder>, а в ~/<file>"; a long temporary folder may lose
    // its middle.
    const std::string moved = "/" + folder.filename().string() + std::string(", а в ~/"_cp1251) +
                              rig->last_saved_picture().filename().string();
    EXPECT_TRUE(notice.ends_with(moved)) << notice;
    const std::string not_in = " не в "_cp1251.c_str(), lead = "Не в "_cp1251.c_str();
    const bool says_not_in = notice.find(not_in) != std::string::npos || notice.starts_with(lead);
    EXPECT_TRUE(says_not_in) << notice;
    EXPECT_EQ(rig->widgets().win_caption->primary.color, (Rgba{255, 255, 0, 255})) << "yellow: it was saved";
  }
  EXPECT_EQ(testing::files_in(scratch.path()).size(), 1u) << "nothing was written beside the refusing folder";
}

// When no folder takes the file (the home folder missing, the temporary one
// taking no file), the notice names the first folder and says why.
TEST(SaveVerdict, WhenEveryFolderRefusesTheNoteSaysWhy) {
  testing::TempDir scratch;
  const fs::path not_a_folder = scratch.path() / "file";
  testing::write_bytes(not_a_folder, {'x'});
  const testing::Environment nowhere{{"HOME", (scratch.path() / "nobody").string()}, {"TMPDIR", "/proc"}};
  for (const fs::path& folder : {not_a_folder, scratch.path() / "missing"}) {
    DataRoot root;
    WindowRig rig(root.path(), 1280, 704, -1, folder, false, nowhere);
    play_to_verdict(rig);
    rig.key(SDL_SCANCODE_S, KMOD_LCTRL);
    rig.settle();
    rig.snapshot("verdict-unsaved-notice");
    ASSERT_NE(rig->notice(), nullptr) << folder;
    const std::string notice = rig->notice();
    // A long temporary folder may lose its middle; its last part and the
    // reason always stay.
    EXPECT_EQ(notice.rfind(std::string("Картинка не сохранена в "_cp1251), 0), 0u) << notice;
    EXPECT_NE(notice.find("/" + folder.filename().string() + ": "), std::string::npos) << notice;
    EXPECT_EQ(rig->widgets().win_caption->primary.color, (Rgba{255, 70, 70, 255})) << "red: bad news";
    EXPECT_TRUE(rig->last_saved_picture().empty());
  }
  EXPECT_EQ(testing::files_in(scratch.path()).size(), 1u) << "nothing was written";
}

// A folder too long for the caption bar loses its middle, never the file's
// name: the note ends inside the bar.
TEST(SaveVerdict, ALongFolderIsShortenedToFitTheCaptionBar) {
  testing::TempDir scratch;
  const fs::path folder = scratch.path() / std::string(60, 'a') / std::string(60, 'b') / "Pictures";
  fs::create_directories(folder);
  DataRoot root;
  WindowRig rig(root.path(), 1280, 704, -1, folder);
  play_to_verdict(rig);
  const std::vector<unsigned char> shown = rig.screen();
  rig.key(SDL_SCANCODE_S, KMOD_LCTRL);
  rig.settle();
  ASSERT_FALSE(rig->last_saved_picture().empty());
  ASSERT_NE(rig->notice(), nullptr);
  const std::string notice = rig->notice();
  const std::string file = rig->last_saved_picture().filename().string();
  EXPECT_EQ(notice.substr(notice.size() - file.size()), file) << notice;
  EXPECT_NE(notice.find(std::string("…/Pictures/"_cp1251)), std::string::npos) << notice;
  // Nothing of the note in the bar's last 36 units, where the caption keeps
  // the same margin as on its left.
  const std::vector<unsigned char> with_note = rig.screen();
  const int left = rig.pixel_x(604), bottom = rig.pixel_y(rig->widgets().win_caption->height);
  int changed = 0;
  for (int y = 0; y < bottom; ++y)
    for (int x = left; x < 1280; ++x) {
      const std::size_t at = (std::size_t(y) * 1280 + std::size_t(x)) * 4;
      changed += !std::equal(&with_note[at], &with_note[at + 3], &shown[at]);
    }
  EXPECT_EQ(changed, 0);
}

// A folder that exists yet takes no file (such as /proc) is not reported
// as missing.
TEST(SaveVerdict, AnExistingFolderIsNeverCalledMissing) {
  testing::TempDir scratch;
  DataRoot root;
  WindowRig rig(root.path(), 1280, 704, -1, "/proc", false,
                {{"HOME", (scratch.path() / "nobody").string()}, {"TMPDIR", "/proc"}});
  play_to_verdict(rig);
  rig.key(SDL_SCANCODE_S, KMOD_LCTRL);
  rig.settle();
  ASSERT_NE(rig->notice(), nullptr);
  const std::string notice = rig->notice();
  EXPECT_EQ(notice.rfind(std::string("Картинка не сохранена в /proc: "_cp1251), 0), 0u) << notice;
  EXPECT_EQ(notice.find(std::string("такой папки нет"_cp1251)), std::string::npos) << notice;
}

}  // namespace
}  // namespace vorlix
