// The shipped look: with data/config/config.txt every screen of every test
// keeps its texts inside the panels they belong to. Set VORLIX_SNAPSHOTS to
// a folder to keep a picture of every screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../flow/credits_links.h"
#include "app_rig.h"
#include "knowledge/verdict.h"
#include "text/cp1251.h"
#include "toolkit/text_layout.h"

namespace vorlix {
namespace {

using namespace literals;
using testing::DataRoot;
using testing::WindowRig;

// The text panel on the right of the background picture, and the bar's inner box.
constexpr std::int32_t kPanelTop = 38, kPanelBottom = 311, kPanelRight = 637;
constexpr std::int32_t kCaptionRight = 608;

std::int32_t bottom(const wText& t) { return t.y + t.height; }

// Logical width of a line drawn with DrawString in the given look.
float line_width(const gFont& font, const FontStyle& look, const char* text) {
  GlyphAdvance advance{font.glyph_width, look.lspace, look.xscale};
  float width = 0;
  for (const char* p = text; *p; ++p) width += advance(static_cast<unsigned char>(*p));
  return width;
}

void expect_in_panel(const wText& t, const std::string& what) {
  EXPECT_GE(t.y, kPanelTop) << what;
  EXPECT_LE(bottom(t), kPanelBottom) << what;
  EXPECT_LE(t.x + t.width, kPanelRight) << what;
}

class Look : public ::testing::TestWithParam<const char*> {
 protected:
  void start(const std::string& extra = "") {
    root = std::make_unique<DataRoot>(std::string("use_calculator ") + GetParam() + "\n" + extra);
    rig = std::make_unique<WindowRig>(root->path());
    (*rig)->Paint();
    ASSERT_TRUE((*rig)->interface_built());
    rig->settle();
  }
  // The pointer rests on the background, away from every button, meanwhile.
  void snapshot(const std::string& screen) {
    (*rig)->MouseMove(0, rig->pixel_x(5), rig->pixel_y(200));
    rig->settle();
    rig->snapshot(std::string(GetParam()) + "-" + screen);
  }
  const Widgets& w() { return (*rig)->widgets(); }
  std::int32_t state() { return (*rig)->flow()->current_state; }

  // The credits with links: the site entry is the longest of them.
  testing::CreditsLinksInUse links{testing::kTestLinks};
  std::unique_ptr<DataRoot> root;
  std::unique_ptr<WindowRig> rig;
};

TEST_P(Look, EveryScreenOfARunStaysInItsPanel) {
  start("analyse_answers yes");
  snapshot("1-introduction");
  expect_in_panel(*w().intro_text, "introduction");
  EXPECT_LE(w().win_caption->text_x + line_width(*w().win_caption->font, w().win_caption->primary,
                                                 w().win_caption->caption),
            kCaptionRight);
  rig->click(*w().main_button);
  rig->settle();
  const int questions = (*rig)->questionnaire().question_count;
  for (int k = 0; k < questions; ++k) {
    ASSERT_EQ(state(), k);
    if (k == 0) snapshot("2-question");
    const wScreen& screen = *w().screen_a;
    EXPECT_LE(bottom(*screen.top_text), screen.bottom_text->y) << "question " << k + 1;
    for (const wText* b : w().answer_buttons)
      if (b->visible) expect_in_panel(*b, "answers of question " + std::to_string(k + 1));
    rig->click(*w().answer_buttons[k % 2]);
    rig->settle();
  }
  for (int page = 1; state() == kReviewState; ++page) {
    if (page == 1) snapshot("3-review");
    const TextStyle& area = (*rig)->config().styles.txt_aquestion;
    for (const ReviewRow& row : w().review)
      if (row.question->visible) {
        EXPECT_GE(row.question->y, area.y);
        EXPECT_LE(bottom(*row.comment), area.y + area.height) << "review page " << page;
        expect_in_panel(*row.comment, "review page " + std::to_string(page));
      }
    rig->click(*w().main_button);
    rig->settle();
  }
  ASSERT_EQ(state(), kVerdictState);
  snapshot("4-verdict");
  rig->click(*w().credits_button);
  rig->settle();
  snapshot("5-credits");
  expect_in_panel(*w().credits_entries[kCreditsEntries - 1], "credits");
}

// The tallest verdict a test can give: the longest caption and description
// of any first creature over those of any second. A first creature's share
// is 50 or more, so its caption opens with a phrase from index 5 on; a
// second one's is 50 or less, with a phrase up to index 5.
TEST_P(Look, TheTallestVerdictFits) {
  start();
  const KnowledgeBase& kb = (*rig)->flow()->kb;
  const Widgets& ws = w();
  std::string heading("С точностью не менее 100% вы -"_cp1251);
  ws.verdict_heading->SetText(heading.c_str());
  std::int32_t first = 0, second = 0;
  std::vector<std::string> keep;
  for (int c = 0; c < kb.creature_count; ++c) {
    const Creature& creature = kb.creatures[c];
    for (int phrase = 0; phrase < kVerdictPhraseCount; ++phrase) {
      keep.push_back(std::string(verdict_phrases[phrase]) + ": " + creature.name.or_empty());
      ws.first_caption->SetText(keep.back().c_str());
      ws.second_caption->SetText(keep.back().c_str());
      ws.first_comment->SetText(creature.long_description.or_empty());
      ws.second_comment->SetText(creature.short_description.or_empty());
      if (phrase >= 5) first = std::max(first, ws.first_caption->height + 5 + ws.first_comment->height);
      if (phrase <= 5) second = std::max(second, ws.second_caption->height + 5 + ws.second_comment->height);
    }
  }
  const std::int32_t lowest = bottom(*ws.verdict_heading) + 10 + first + 10 + second;
  EXPECT_LE(lowest, kPanelBottom) << "heading at " << ws.verdict_heading->y << ", first " << first
                                  << ", second " << second;
}

INSTANTIATE_TEST_SUITE_P(Shipped, Look, ::testing::Values("varno", "selka", "vesk"));

// The verdict forms a real test hardly ever gives, over a small knowledge base.
TEST(LookOfRareVerdicts, FirstCreatureAloneAndNoResult) {
  struct Case {
    const char* name;
    int answers[3];
  };
  for (Case c : {Case{"first-only", {0, 1, 1}}, Case{"no-result", {2, 1, 1}}}) {
    DataRoot root("use_calculator selka analyse_answers no", true, std::string(VORLIX_FLOW_FIXTURES) + "/small/database");
    WindowRig rig(root.path());
    rig->Paint();
    rig.settle();
    rig.click(*rig->widgets().main_button);
    rig.settle();
    for (int a : c.answers) {
      rig.click(*rig->widgets().answer_buttons[a]);
      rig.settle();
    }
    ASSERT_EQ(rig->flow()->current_state, kVerdictState);
    EXPECT_EQ(rig->widgets().screen_pair->show_b, false);
    expect_in_panel(*rig->widgets().verdict_heading, c.name);
    rig.snapshot(std::string("verdict-") + c.name);
  }
}

}  // namespace
}  // namespace vorlix
