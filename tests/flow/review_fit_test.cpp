// Where the answers review breaks its pages: an entry that fits the review
// area exactly stays on the page, one unit less of area moves it on. The
// entries' heights are known from the interface font's line height and the
// shipped review styles; the area's foot is set around them.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "flow_rig.h"

namespace vorlix {
namespace {

using testing::FlowRig;

// Below an entry's three texts a page keeps this much room; entries follow
// one another this far apart.
constexpr std::int64_t kFootRoom = 8;
constexpr std::int64_t kEntryGap = 12;

// Lines of the question, the answer and the comment of one entry.
struct EntryLines {
  int question, answer, comment;
};

// Three questions of one answer each; the second entry is taller than the
// others and its texts take different numbers of lines.
const char* const kQuestions[] = {"Q1", "Q2\nits second line", "Q3"};
const char* const kAnswers[] = {"A1", "A2", "A3"};
const char* const kComments[] = {"C1", "C2\nmore\nand more", "C3"};
const EntryLines kLines[] = {{1, 1, 1}, {2, 1, 3}, {1, 1, 1}};

struct FitCase {
  const char* name;
  int entries_fitting_exactly;  // the area's foot is set where these end exactly
  std::int64_t slack;           // then moved by this much
  std::vector<std::vector<std::string>> pages;  // the questions listed, page by page
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class ReviewPageFit : public ::testing::TestWithParam<FitCase> {
 protected:
  void SetUp() override {
    rig.config.settings.analyse_answers = true;
    // The review rows in the shipped review styles, as the bring-up gives them.
    Configuration shipped;
    read_config(shipped, testing::shipped_data() / kConfigPath);
    StyleSet& st = rig.config.styles;
    st.txt_aquestion = shipped.styles.txt_aquestion;
    st.txt_aanswer = shipped.styles.txt_aanswer;
    st.txt_acomment = shipped.styles.txt_acomment;
    ASSERT_GT(st.txt_aquestion.height, 0) << "the shipped review area";
    for (ReviewRow& row : rig.w.review) {
      row.question->ApplyStyle(st.txt_aquestion);
      row.answer->ApplyStyle(st.txt_aanswer);
      row.comment->ApplyStyle(st.txt_acomment);
    }
    Questionnaire& q = *rig.q;
    reset_questionnaire(q);
    for (int i = 0; i < 3; ++i) {
      add_question(q, kQuestions[i]);
      add_answer(q, kAnswers[i], kComments[i]);
    }
    close_last_question(q);
    rewind_questionnaire(q, *rig.kb);
    build_question_table(q);
  }

  // The line pitch of a review style: the font's line height in its scale.
  std::int64_t pitch(const TextStyle& style) const {
    return std::int64_t(rig.font.line_height * style.primary.yscale);
  }

  std::int64_t entry_height(const EntryLines& l) const {
    const StyleSet& st = rig.config.styles;
    return l.question * pitch(st.txt_aquestion) + l.answer * pitch(st.txt_aanswer) +
           l.comment * pitch(st.txt_acomment);
  }

  // The area height at which the first n entries end exactly at its foot.
  std::int64_t exact_height(int n) const {
    std::int64_t height = 0;
    for (int i = 0; i < n; ++i) height += entry_height(kLines[i]) + (i + 1 < n ? kEntryGap : kFootRoom);
    return height;
  }

  std::vector<std::string> listed() const {
    std::vector<std::string> questions;
    for (const ReviewRow& row : rig.w.review)
      if (row.question->visible) questions.push_back(row.question->text);
    return questions;
  }

  FlowRig rig;
};

TEST_P(ReviewPageFit, ListsEntriesUpToTheAreaFoot) {
  const FitCase& c = GetParam();
  TextStyle& area = rig.config.styles.txt_aquestion;
  area.height = std::int32_t(exact_height(c.entries_fitting_exactly) + c.slack);

  build_screen(rig.flow());
  rig.click(*rig.w.main_button);
  rig.settle();
  for (int i = 0; i < 3; ++i) rig.answer(0);
  ASSERT_EQ(rig.flow().current_state, kReviewState);

  for (std::size_t page = 0; page < c.pages.size(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    ASSERT_EQ(listed(), c.pages[page]);  // the slots below name entries of this page
    // The heights the boundary was computed from are the ones laid out.
    for (std::size_t slot = 0; slot < c.pages[page].size(); ++slot) {
      const ReviewRow& row = rig.w.review[slot];
      const int entry = rig.flow().review_cursor - int(c.pages[page].size()) + int(slot);
      ASSERT_EQ(std::int64_t{row.question->height} + row.answer->height + row.comment->height,
                entry_height(kLines[entry]));
    }
    const bool last = page + 1 == c.pages.size();
    EXPECT_EQ(rig.w.main_button->click_arg, last ? 1 : 0) << "the button asks for the verdict on the last page";
    rig.click(*rig.w.main_button);
  }
  EXPECT_EQ(rig.flow().target_state, kVerdictState);
}

INSTANTIATE_TEST_SUITE_P(
    Review, ReviewPageFit,
    ::testing::Values(
        FitCase{"TwoEntriesFitExactly", 2, 0, {{"1. Q1", "2. Q2\nits second line"}, {"3. Q3"}}},
        FitCase{"OneUnitShortOfTwoEntries", 2, -1, {{"1. Q1"}, {"2. Q2\nits second line"}, {"3. Q3"}}},
        FitCase{"AllThreeFitExactly", 3, 0, {{"1. Q1", "2. Q2\nits second line", "3. Q3"}}},
        FitCase{"OneUnitShortOfThree", 3, -1, {{"1. Q1", "2. Q2\nits second line"}, {"3. Q3"}}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorlix
