// The interface as the bring-up leaves it, before any screen is composed:
// every widget's place, size, looks, text and action, with the shipped
// configuration and with none (the built-in styles only, under which the
// bring-up's own placement shows). Built over a renderer that draws
// nothing, without a window.
//
// Where the expected values come from (a cell S(a, b) holds a with the
// shipped configuration, b without one):
//   cfg  data/config/config.txt (the style block of the widget)
//   def  the built-in defaults: a style field the file leaves out keeps its
//        "unchanged" value, so the widget keeps what the bring-up gave it;
//        a style's look is plain white without a shadow, and the letter gap
//        is never configured and stays 1.2; no text is configured, so the
//        built-in texts stand
//   up   the bring-up's own placement (positions, widths, indents, the
//        sample texts of the screens, the notice)
//   new  what a widget has from its constructor (wText: y 32, indent 10,
//        word gap 10, width of the window, a green look with a 1-unit shadow)
// A height is that of the widget's text laid out in the box and look it was
// measured in: usually its final ones; where the bring-up measured the text
// before its style changed the look or box, the row names that box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "flow/credits.h"
#include "flow/flow.h"
#include "recording_renderer.h"
#include "shell/interface.h"
#include "text/convert.h"
#include "text/cp1251.h"

namespace vorlix {
namespace {

using namespace literals;

const std::filesystem::path kShipped = VORLIX_SHIPPED_DATA;

constexpr Rgba kWhite{255, 255, 255, 255}, kGreen{0, 255, 0, 255}, kRed{255, 0, 0, 255},
    kYellow{255, 255, 0, 255};

// A look: colour, a 0,0,0,192 shadow offset by d on both axes, slant and
// scales; the letter gap is the built-in 1.2 everywhere.
FontStyle look(Rgba color, std::int32_t d, std::int32_t slant, float xscale, float yscale) {
  FontStyle s;
  s.color = color;
  s.shadow = {0, 0, 0, 192};
  s.shadow_dx = s.shadow_dy = d;
  s.top_slant = slant;
  s.xscale = xscale;
  s.yscale = yscale;
  s.lspace = 1.2f;
  return s;
}

FontStyle recoloured(FontStyle s, Rgba color) {
  s.color = color;
  return s;
}

// The looks of the shipped style blocks (cfg); a block's highlighted look
// is its own look in its secondary colour.
const FontStyle kCaption = look(kGreen, 2, 4, 1.3f, 1.3f);
const FontStyle kCopy = look(kWhite, 2, 0, 1.0f, 1.0f);
const FontStyle kIntro = look(kWhite, 1, 0, 0.9f, 1.1f);
const FontStyle kButton = look(kGreen, 2, 4, 1.2f, 1.2f);  // txtb_start and txtb_exit alike
const FontStyle kVars = look(kWhite, 1, 0, 0.9f, 1.1f);
const FontStyle kAQuestion = look(kYellow, 1, 0, 0.8f, 0.95f);
const FontStyle kAAnswer = look(kGreen, 1, 0, 0.8f, 0.95f);
const FontStyle kAComment = look(kWhite, 1, 0, 0.75f, 0.9f);
const FontStyle kScreenA = look(kGreen, 1, 0, 1.0f, 1.05f);
const FontStyle kScreenB = look(kGreen, 1, 0, 0.85f, 1.0f);
const FontStyle kCopyCap = look(kGreen, 1, 0, 0.85f, 1.0f);
const FontStyle kAuthors = look(kGreen, 1, 0, 0.75f, 0.9f);
const FontStyle kResCap = look(kRed, 1, 0, 0.9f, 1.05f);
const FontStyle kResCapA = look(kYellow, 1, 0, 0.85f, 1.0f);
const FontStyle kResCapB = look(kYellow, 1, 0, 0.8f, 0.95f);
const FontStyle kComment = look(kWhite, 1, 0, 0.7f, 0.85f);  // txt_comm_A and txt_comm_B alike

// The look of a style the file does not change (def): white, no shadow.
const FontStyle kPlain{};

// Looks the bring-up and the constructors give (up, new).
const FontStyle kConstructed = look(kGreen, 1, 0, 1.0f, 1.0f);  // new
const FontStyle kWhiteLook = look(kWhite, 2, 0, 1.0f, 1.0f);    // up: plain white
const FontStyle kPercent = look(kRed, 3, 3, 2.5f, 2.5f);        // up: the screens' bottom texts
const FontStyle kQuiet = look(Rgba{140, 200, 210, 255}, 1, 0, 0.85f, 0.85f);  // up: the status line

// A box and look a text is laid out in.
struct Box {
  std::int32_t x, width, indent, wspace;
  FontStyle look;
};

struct TextExpect {
  std::string name;
  const wText* widget;
  bool visible;
  std::int32_t x, y, width, indent, wspace;
  FontStyle primary, secondary;
  const char* text;  // null: no text
  ClickAction action;
  std::int32_t click_arg;
  bool self_drawn;
  // The box and look the height was measured in, when not the final ones.
  std::optional<Box> measured_in = std::nullopt;
  bool measured = true;  // false: the text was never measured, its height is still 0
};

std::vector<int> rgba(Rgba c) { return {c.r, c.g, c.b, c.a}; }

void expect_look(const FontStyle& actual, const FontStyle& expected, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(rgba(actual.color), rgba(expected.color));
  EXPECT_EQ(rgba(actual.shadow), rgba(expected.shadow));
  EXPECT_EQ(actual.shadow_dx, expected.shadow_dx);
  EXPECT_EQ(actual.shadow_dy, expected.shadow_dy);
  EXPECT_EQ(actual.top_slant, expected.top_slant);
  EXPECT_FLOAT_EQ(actual.xscale, expected.xscale);
  EXPECT_FLOAT_EQ(actual.yscale, expected.yscale);
  EXPECT_FLOAT_EQ(actual.lspace, expected.lspace);
}

class BringUpLayout : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (shipped) read_config(config, kShipped / kConfigPath);
    ASSERT_EQ(iface.create(host), kBringUpStages);
    ASSERT_TRUE(iface.load_images(kShipped)) << iface.load_failure();
    iface.configure(config);
    line_height = iface.interface_font->line_height;
    ASSERT_GT(line_height, 0.0f);
  }

  // The value with the shipped configuration, or without one.
  template <class T>
  T S(T with_file, T built_in) const {
    return shipped ? with_file : built_in;
  }

  // The height a text takes laid out in the box, in the interface font.
  std::int32_t laid_out(const char* text, const Box& box) {
    wText scratch(host, iface.interface_font, true);
    scratch.x = box.x, scratch.width = box.width, scratch.text_indent = box.indent, scratch.wspace = box.wspace;
    scratch.primary = box.look;
    scratch.SetText(text);
    return scratch.height;
  }

  std::int32_t expected_height(const TextExpect& e) {
    if (!e.measured || e.text == nullptr) return 0;
    return laid_out(e.text, e.measured_in.value_or(Box{e.x, e.width, e.indent, e.wspace, e.primary}));
  }

  void check(const TextExpect& e) {
    SCOPED_TRACE(e.name);
    const wText& t = *e.widget;
    EXPECT_EQ(t.visible, e.visible);
    EXPECT_EQ(t.x, e.x);
    EXPECT_EQ(t.y, e.y);
    EXPECT_EQ(t.width, e.width);
    EXPECT_EQ(t.height, expected_height(e));
    EXPECT_EQ(t.text_indent, e.indent);
    EXPECT_EQ(t.wspace, e.wspace);
    expect_look(t.primary, e.primary, "primary");
    expect_look(t.secondary, e.secondary, "secondary");
    if (e.text == nullptr)
      EXPECT_EQ(t.text, nullptr);
    else
      EXPECT_EQ(std::string(t.text ? t.text : "(null)"), std::string(e.text));
    EXPECT_EQ(t.on_click, e.action);
    EXPECT_EQ(t.click_arg, e.click_arg);
    EXPECT_EQ(t.self_drawn, e.self_drawn);
    EXPECT_EQ(t.font, iface.interface_font);
    EXPECT_FALSE(t.highlighted);
    EXPECT_FALSE(t.pressed);
  }

  const bool shipped = GetParam();
  testing::RecordingRenderer renderer;
  UiState ui;
  UiHost host{renderer, ui, 640, 352};
  Configuration config;
  Interface iface;
  float line_height = 0;
};

// ---------------------------------------------------------------- text widgets

TEST_P(BringUpLayout, EveryTextWidgetHasItsPlaceLooksTextAndAction) {
  const Widgets& w = iface.widgets();
  // The screens' bottom texts stand one line pitch of their own look above
  // the frame's lower inner edge (y + size - border - 1).
  const auto above_inner_edge = [this](std::int64_t edge) {
    return std::int32_t(double(edge) - double(line_height * kPercent.yscale));
  };
  // The review rows and the answer buttons measured their sample texts before
  // their styles applied: in the constructed box and look, and in the
  // bring-up's white look at 330, width 300, indent 10, respectively.
  const Box constructed{0, 640, 10, 10, kConstructed};
  const Box answer_sample{330, 300, 10, 10, kWhiteLook};
  // The screens' sample texts were measured before their indent was cleared.
  const Box sample_a{36, 256, 10, 10, S(kScreenA, kPlain)}, sample_b{174, 128, 10, 10, S(kScreenB, kPlain)};
  const Box percent_a{36, 256, 10, 10, kPercent}, percent_b{174, 128, 10, 10, kPercent};
  // The shipped configuration highlights every button in the one yellow.
  const FontStyle yellow_copy = recoloured(kCopy, kYellow), yellow_button = recoloured(kButton, kYellow);
  const Box credits_box{10, 300, 0, S(4, 10), S(kCopy, kPlain)};
  // Screen B stands at 170 in the shipped configuration, within the panel's height.
  const std::int32_t screen_b_y = S(170, 180);
  // The credits button's box ends with its ink, and 14 before the back button at the most.
  wText credits_ink(host, iface.interface_font, true);
  credits_ink.x = 10, credits_ink.width = 640, credits_ink.primary = S(kCopy, kPlain), credits_ink.text_indent = 0;
  credits_ink.wspace = S(4, 10);
  credits_ink.SetText("Автора, блин, сюда!"_cp1251);
  const std::int32_t credits_width =
      std::min(std::int32_t(std::ceil(ink_right(credits_ink))) - 10 + 2, w.back_button->x - 14 - 10);

  // Without a configuration the word gaps stay the constructed 10.
  std::vector<TextExpect> rows;
  rows.assign({
      //  name               widget             visible   x    y    width indent wspace
      //  primary / secondary                 text                  action  arg  self_drawn  measured in
      // up x indent; its box ends 14 before the back button beside it
      {"credits button", w.credits_button, true, 10, S(322, 320), credits_width, 0, S(4, 10),
       S(kCopy, kPlain), S(yellow_copy, kPlain), "Автора, блин, сюда!"_cp1251, show_credits_action, 0, true,
       credits_box},
      {"introduction", w.intro_text, true, 330, S(46, 48), S(296, 300), 10, S(4, 10),
       S(kIntro, kPlain), S(kIntro, kPlain), config.styles.txt_intro.text, nullptr, 0, true},
      {"exit button", w.exit_button, true, 500, 330, 128, 0, S(5, 10),  // up place and width
       S(kButton, kPlain), S(yellow_button, kPlain), "Конец связи"_cp1251, exit_action, 0, true},
      {"main button", w.main_button, true, 330, 330, 128, 0, S(5, 10),
       S(kButton, kPlain), S(yellow_button, kPlain), "Поехали! (c)"_cp1251, restart_action, 0, true},
      {"verdict heading", w.verdict_heading, false, 330, S(44, 42), S(296, 300), 0, S(4, 10),  // up indent
       S(kResCap, kPlain), S(kResCap, kPlain), "", nullptr, 0, true, std::nullopt, false},
      {"first caption", w.first_caption, false, 330, 32, S(296, 300), 0, S(4, 10),  // new y
       S(kResCapA, kPlain), S(kResCapA, kPlain), "", nullptr, 0, true, std::nullopt, false},
      {"first comment", w.first_comment, false, 330, 32, S(296, 300), 10, S(3, 10),
       S(kComment, kPlain), S(kComment, kPlain), "", nullptr, 0, true, std::nullopt, false},
      {"second caption", w.second_caption, false, 330, 32, S(296, 300), 0, S(4, 10),
       S(kResCapB, kPlain), S(kResCapB, kPlain), "", nullptr, 0, true, std::nullopt, false},
      {"second comment", w.second_comment, false, 330, 32, S(296, 300), 10, S(3, 10),
       S(kComment, kPlain), S(kComment, kPlain), "", nullptr, 0, true, std::nullopt, false},
      {"credits heading", w.credits_heading, false, 330, S(46, 42), S(296, 300), 0, S(4, 10),  // built-in heading
       S(kCopyCap, kPlain), S(recoloured(kCopyCap, kYellow), kPlain), credits_heading_text(), nullptr, 0, true},
      // The screens' texts: placed inside the frame (x + border + 1, width
      // size - 2 border), the top one in the screen's look, new word gap.
      {"screen A name", w.screen_a->top_text, true, 36, 48, 256, 0, 10,
       S(kScreenA, kPlain), S(kScreenA, kPlain), "Добрый дракон, однозначно"_cp1251, nullptr, 0, false, sample_a},
      {"screen A percentage", w.screen_a->bottom_text, true, 36, above_inner_edge(42 + 266 - 5 - 1), 256, 0, 10,
       kPercent, kPercent, "50%", nullptr, 0, false, percent_a},
      {"screen B name", w.screen_b->top_text, true, 174, screen_b_y + 6, 128, 0, 10,
       S(kScreenB, kPlain), S(kScreenB, kPlain), "Злобный дракон, однозначно"_cp1251, nullptr, 0, false, sample_b},
      {"screen B percentage", w.screen_b->bottom_text, true, 174, above_inner_edge(screen_b_y + 138 - 5 - 1), 128, 0,
       10,
       kPercent, kPercent, "50%", nullptr, 0, false, percent_b},
      // The status line: just under the credits button, as wide as the
      // space before the main button's column, small and quiet.
      {"status line", w.status_line, false, 10, S(322, 320) + laid_out("Автора, блин, сюда!"_cp1251, credits_box) + 1,
       316, 0, 6, kQuiet, kQuiet, nullptr, nullptr, 0, true},
      // The question before leaving: its buttons where the main and exit
      // buttons stand, in their looks.
      {"stay", w.leave_prompt.stay, true, 330, 330, 128, 0, S(5, 10), S(kButton, kPlain), S(yellow_button, kPlain),
       "Остаться"_cp1251, stay_action, 0, true},
      {"leave", w.leave_prompt.leave, true, 500, 330, 128, 0, S(5, 10), S(kButton, kPlain), S(yellow_button, kPlain),
       "Конец связи"_cp1251, exit_action, 0, true},
  });
  // up: stacked 16 apart from 48; cfg txtb_vars puts them all at 46 until a
  // question places them.
  for (int i = 0; i < kAnswerButtons; ++i)
    rows.push_back({"answer button " + std::to_string(i), w.answer_buttons[i], false, 330, S(46, 48 + 16 * i),
                    S(296, 300), 10, S(4, 10), S(kVars, kPlain), S(recoloured(kVars, kYellow), kPlain),
                    "* А что? Тоже вариант"_cp1251, nullptr, 0, true, answer_sample});
  // cfg txt_aquestion, txt_aanswer, txt_acomment; new box otherwise.
  for (int i = 0; i < kReviewRows; ++i) {
    const ReviewRow& r = w.review[i];
    const std::string n = "review row " + std::to_string(i);
    rows.push_back({n + " question", r.question, false, S(330, 0), S(44, 32), S(296, 640), S(0, 10), S(4, 10),
                    S(kAQuestion, kPlain), S(kAQuestion, kPlain), "Вопрос"_cp1251, nullptr, 0, true, constructed});
    rows.push_back({n + " answer", r.answer, false, S(330, 0), 32, S(296, 640), 10, S(4, 10), S(kAAnswer, kPlain),
                    S(kAAnswer, kPlain), "Ответ"_cp1251, nullptr, 0, true, constructed});
    rows.push_back({n + " comment", r.comment, false, S(330, 0), 32, S(296, 640), 10, S(3, 10),
                    S(kAComment, kPlain), S(kAComment, kPlain), "Комментарий специалиста"_cp1251, nullptr, 0, true,
                    constructed});
  }
  // The credits entries: each 10 units under the heading, then 2 under the
  // entry above (up); cfg txt_authors; each opens its own link.
  const Box heading_box{330, S(296, 300), 0, S(4, 10), S(kCopyCap, kPlain)};
  const Box entry_box{330, S(296, 300), 0, S(4, 10), S(kAuthors, kPlain)};
  std::int64_t above_bottom = S(46, 42) + laid_out(credits_heading_text(), heading_box);
  std::int32_t gap = 10;
  for (int i = 0; i < kCreditsEntries; ++i) {
    const std::int32_t y = std::int32_t(above_bottom + gap);
    rows.push_back({"credits entry " + std::to_string(i), w.credits_entries[i], false, 330, y, entry_box.width, 0,
                    entry_box.wspace, entry_box.look, S(recoloured(kAuthors, kYellow), kPlain),
                    credits_table[i].text, open_link_action, i, true});
    above_bottom = y + laid_out(credits_table[i].text, entry_box);
    gap = 2;
  }

  for (const TextExpect& e : rows) check(e);
}

// The back button on the credits button's line and the way on to the
// verdict under it on the status line, both ending 30 units before the main
// button's column, so that a hurried click on the main button takes neither;
// the marks in the answers' look at 0.85 of its size, dimmed; the question
// before leaving over the right-hand panel.
TEST_P(BringUpLayout, TheAdditionsStandBesideTheDesignedWidgets) {
  const Widgets& w = iface.widgets();
  const struct {
    const char* name;
    const wText* button;
    const char* text;
    ClickAction action;
    const wText* line;  // whose baseline it shares
  } small_buttons[] = {{"back", w.back_button, "« назад", take_back_action, w.credits_button},
                       {"to the verdict", w.verdict_button, "к итогу »", verdict_action, w.status_line}};
  for (const auto& b : small_buttons) {
    SCOPED_TRACE(b.name);
    const wText& button = *b.button;
    EXPECT_FALSE(button.visible);
    EXPECT_EQ(std::string(button.text), utf8_to_cp1251(b.text));
    EXPECT_EQ(button.on_click, b.action);
    EXPECT_NEAR(ink_right(button), float(w.main_button->x - 30), 1.0f);
    EXPECT_NEAR(button.y + line_height * button.primary.xscale, b.line->y + line_height * b.line->primary.xscale, 1.0)
        << "on the baseline of the line beside it";
    EXPECT_GT(button.x, w.status_line->x + 150) << "room for the status texts before it";
    expect_look(button.primary, recoloured(kQuiet, kWhite), "primary");
    expect_look(button.secondary, recoloured(kQuiet, kYellow), "highlighted");
  }
  EXPECT_LE(std::int64_t{w.credits_button->x} + w.credits_button->width, w.back_button->x - 14)
      << "the credits button's box ends before the back button";
  for (const wText* mark : w.answer_marks) {
    EXPECT_FALSE(mark->visible);
    FontStyle dimmed = recoloured(w.answer_buttons[0]->primary, Rgba{150, 170, 180, 255});
    dimmed.xscale *= 0.85f, dimmed.yscale *= 0.85f;
    expect_look(mark->primary, dimmed, "mark");
  }
  const wOverlay& layer = *w.leave_prompt.layer;
  EXPECT_FALSE(layer.visible);
  EXPECT_EQ(layer.width, 640);
  EXPECT_EQ(layer.height, 352);
  EXPECT_GE(layer.box_x, 322);  // inside the backdrop's panel frame
  EXPECT_LE(layer.box_x + layer.box_width, 636);
  EXPECT_GE(layer.box_y, 38);
  EXPECT_LE(layer.box_y + layer.box_height, 311);
  EXPECT_EQ(layer.on_dismiss, stay_action);
  EXPECT_EQ(iface.shown_overlay(), nullptr);
}

// ---------------------------------------------------------------- frame widgets

TEST_P(BringUpLayout, BackgroundAndCaptionSpanTheWindow) {
  const Widgets& w = iface.widgets();
  EXPECT_EQ(w.basement->width, 640);  // def window size
  EXPECT_EQ(w.basement->height, 352);
  EXPECT_EQ(w.basement->texture, iface.background_texture);

  const wWinCaption& caption = *w.win_caption;
  EXPECT_EQ(caption.width, 640);         // def window width
  EXPECT_EQ(caption.height, 32);         // cfg, and up without it
  EXPECT_EQ(caption.text_x, S(36, 32));  // cfg x, else new
  EXPECT_EQ(caption.text_y, S(7, 6));    // cfg y, else new
  EXPECT_EQ(std::string(caption.caption), std::string("Предупреждал вас, товарищи? Теперь ужасайтесь."_cp1251));
  expect_look(caption.primary, S(kCaption, kPlain), "caption primary");
  expect_look(caption.secondary, S(recoloured(kCaption, kYellow), kPlain), "caption secondary");
  EXPECT_FALSE(caption.hover);
  EXPECT_EQ(caption.font, iface.interface_font);
  EXPECT_EQ(caption.texture, iface.caption_texture);
}

TEST_P(BringUpLayout, ScreensStandFramedInTheLeftPanel) {
  const Widgets& w = iface.widgets();
  const struct {
    const char* name;
    const wScreen* screen;
    std::int32_t x, y, size;  // up
    FontStyle look;           // cfg ScreenA, ScreenB: green both
    const gTexture24* picture;
  } screens[] = {
      {"A", w.screen_a, 30, 42, 266, S(kScreenA, kPlain), iface.picture_texture_a},
      {"B", w.screen_b, 168, S(170, 180), 138, S(kScreenB, kPlain), iface.picture_texture_b},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.screen->x, s.x);
    EXPECT_EQ(s.screen->y, s.y);
    EXPECT_EQ(s.screen->width, s.size);
    EXPECT_EQ(s.screen->height, s.size);
    EXPECT_EQ(s.screen->border, 5);  // up
    EXPECT_FALSE(s.screen->flip);
    expect_look(s.screen->primary, s.look, "screen primary");
    expect_look(s.screen->secondary, s.look, "screen secondary");
    EXPECT_EQ(s.screen->picture, s.picture);
    EXPECT_EQ(s.screen->frame, iface.frame_texture);
  }
  EXPECT_EQ(w.screen_pair->screen_a, w.screen_a);
  EXPECT_EQ(w.screen_pair->screen_b, w.screen_b);
  EXPECT_TRUE(w.screen_pair->show_a);
  EXPECT_TRUE(w.screen_pair->show_b);
}

// The shipped configuration: every button lights in the one yellow under
// the pointer, and the second picture ends where the first does, above the
// bar at the foot.
TEST_P(BringUpLayout, OneHighlightAndBothPicturesAboveTheFoot) {
  if (!shipped) GTEST_SKIP() << "the built-in looks are the designed ones";
  const Widgets& w = iface.widgets();
  std::vector<const wText*> buttons = {w.main_button, w.exit_button, w.credits_button, w.back_button,
                                       w.verdict_button};
  for (const wText* answer : w.answer_buttons) buttons.push_back(answer);
  for (const wText* button : buttons) {
    EXPECT_EQ(rgba(button->secondary.color), rgba(kYellow)) << button->text;
    EXPECT_NE(rgba(button->primary.color), rgba(kYellow)) << button->text << ": the highlight shows";
  }
  EXPECT_EQ(rgba(w.win_caption->secondary.color), rgba(kYellow));
  EXPECT_LE(w.screen_b->y + w.screen_b->height, w.screen_a->y + w.screen_a->height);
}

INSTANTIATE_TEST_SUITE_P(Configurations, BringUpLayout, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ShippedConfiguration" : "BuiltInStylesOnly");
                         });

}  // namespace
}  // namespace vorlix
