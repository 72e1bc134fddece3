// A complete widget set over a recording renderer, with the small knowledge
// base of fixtures/small and the shipped pictures, for driving the flow
// without a display.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "flow/flow.h"
#include "knowledge/loading.h"
#include "recording_renderer.h"
#include "toolkit/frame_widgets.h"
#include "toolkit/textures.h"

namespace vorlix::testing {

inline std::filesystem::path flow_fixture(const std::string& name) {
  const char* root = std::getenv("VORLIX_FIXTURES");
  return std::filesystem::path(root ? root : ".") / "fixtures" / name;
}

inline std::filesystem::path shipped_data() { return VORLIX_SHIPPED_DATA; }

class FlowRig {
 public:
  // Loads the knowledge base of fixtures/<knowledge> and builds the widgets.
  explicit FlowRig(const std::string& knowledge = "small") { load(flow_fixture(knowledge), nullptr); }
  // The shipped data root, playing the test of that word.
  struct Shipped {
    const char* variant;
  };
  explicit FlowRig(Shipped shipped) { load(shipped_data(), shipped.variant); }
  ~FlowRig() { set_active_flow(nullptr); }

  // The flow, made on first use so that tests may change the configuration first.
  Flow& flow() {
    if (!flow_) {
      FlowHost host{[this] { ++closes; }, [this](const char* link) { links.push_back(link); },
                    [this](const char* word) { return choose(word); }};
      flow_ = std::make_unique<Flow>(config, *kb, *q, ui, w, shipped_data(), host);
      set_active_flow(flow_.get());
    }
    return *flow_;
  }

  // What the timer does about a pending screen change.
  void settle() {
    if (flow().target_state != flow().current_state) build_screen(flow());
  }

  // What the timer's ticks do to the flow, `ticks` of them.
  void pass(int ticks) {
    for (int i = 0; i < ticks; ++i) tick(flow());
  }

  // Clicks a visible button: runs its action with its argument.
  void click(const wText& button) {
    ASSERT_TRUE(button.visible) << "a hidden button cannot be clicked";
    ASSERT_NE(button.on_click, nullptr);
    button.on_click(button.click_arg);
  }

  // Clicks answer button j of the question on screen and lets the next screen be built.
  void answer(int j) {
    click(*w.answer_buttons[j]);
    settle();
  }

  // The texts of the visible text widgets, in the order they were made,
  // each with its place, then whether the chart shows.
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const auto& t : texts_)
      if (t->visible) out.push_back(std::string(t->text ? t->text : "") + " @" + std::to_string(t->y));
    out.push_back(chart_->visible ? "chart" : "no chart");
    return out;
  }

  RecordingRenderer renderer;
  UiState ui;
  UiHost host{renderer, ui, 640, 352};
  Configuration config;
  std::unique_ptr<KnowledgeBase> kb = std::make_unique<KnowledgeBase>();
  std::unique_ptr<Questionnaire> q = std::make_unique<Questionnaire>();
  MainGraphic loader;
  gTexture8 sheet{&loader, renderer};
  gFont font{&sheet, renderer};
  gTexture24 background{&loader, renderer}, frame{&loader, renderer};
  gTexture24 picture_a{&loader, renderer}, picture_b{&loader, renderer};
  Widgets w;
  int closes = 0;
  std::vector<std::string> links;
  std::vector<std::string> chosen_tests;  // what choose_test kept, in order

 private:
  // The test of the word from the same data root, as the program loads it.
  bool choose(const char* word) {
    Settings settings = config.settings;
    if (!apply_variant(settings, word)) return false;
    config.settings = settings;
    LoadReport report;
    load_test(root_, config.settings, *kb, *q, report);
    chosen_tests.push_back(word);
    return q->question_count > 0;
  }

  void load(const std::filesystem::path& root, const char* variant) {
    root_ = root;
    load_knowledge(root, config, *kb, *q, variant);
    EXPECT_TRUE(font.Load((shipped_data() / "intf_gfx/font.bmp").string()));
    build_widgets();
  }

  wText* make_text(bool self_drawn = true) {
    texts_.push_back(std::make_unique<wText>(host, &font, self_drawn));
    return texts_.back().get();
  }

  wScreen* make_screen(gTexture24* picture, int x, int y, int size) {
    screens_.push_back(std::make_unique<wScreen>(host, make_text(false), make_text(false), picture, &frame));
    wScreen* s = screens_.back().get();
    s->x = x, s->y = y, s->width = s->height = size, s->border = 5;
    return s;
  }

  // Geometry close to the program's, with the answer buttons stacked from y 48.
  void build_widgets() {
    config.styles.txtb_vars.y = 48;
    for (wText** slot : {&w.intro_text, &w.credits_button, &w.credits_heading, &w.exit_button,
                         &w.main_button, &w.verdict_heading, &w.first_caption, &w.first_comment,
                         &w.second_caption, &w.second_comment})
      *slot = make_text();
    for (wText*& b : w.answer_buttons) b = make_text();
    for (wText*& e : w.credits_entries) e = make_text();
    for (ReviewRow& row : w.review) row = {make_text(), make_text(), make_text()};
    w.status_line = make_text();
    w.back_button = make_text();
    for (wText*& m : w.answer_marks) m = make_text();
    LeavePrompt& p = w.leave_prompt;
    for (wText** part : {&p.heading, &p.text, &p.stay, &p.leave}) *part = make_text();
    for (wText** single : {&w.ranking_button, &w.ranking_heading, &w.decisive_heading}) *single = make_text();
    for (wText*& quote : w.decisive_quotes) quote = make_text();
    for (wText** single : {&w.split_labels[0], &w.split_labels[1], &w.tie_line, &w.verdict_button, &w.keys_hint,
                           &w.card_title})
      *single = make_text();
    for (auto& t : texts_) t->x = 330, t->width = 300;
    chart_ = std::make_unique<wBarChart>(host, &font);
    w.ranking_chart = chart_.get();
    w.ranking_chart->x = 330, w.ranking_chart->width = 300;
    w.ranking_button->on_click = ranking_action;
    w.main_button->y = w.exit_button->y = 330;
    leave_layer_ = std::make_unique<wOverlay>(host);
    p.layer = leave_layer_.get();
    p.layer->buttons[0] = p.stay, p.layer->buttons[1] = p.leave;
    p.layer->on_dismiss = stay_action;
    p.stay->on_click = stay_action;
    p.leave->on_click = exit_action;
    w.back_button->on_click = take_back_action;
    w.verdict_button->on_click = verdict_action;
    w.status_line->x = 10, w.back_button->x = 260, w.back_button->width = 60;
    caption_ = std::make_unique<wWinCaption>(host, &font, &background, 32);
    w.win_caption = caption_.get();
    w.screen_a = make_screen(&picture_a, 30, 42, 266);
    w.screen_b = make_screen(&picture_b, 168, 180, 138);
    screen_pair_ = std::make_unique<wScreen2>(host, w.screen_a, w.screen_b);
    w.screen_pair = screen_pair_.get();
    w.main_button->on_click = restart_action;
    w.credits_button->on_click = show_credits_action;
    w.exit_button->on_click = exit_action;
    for (int i = 0; i < kCreditsEntries; ++i) {
      w.credits_entries[i]->on_click = open_link_action;
      w.credits_entries[i]->click_arg = i;
    }
    w.credits_button->Show();
    w.exit_button->Show();
  }

  std::vector<std::unique_ptr<wText>> texts_;
  std::vector<std::unique_ptr<wScreen>> screens_;
  std::unique_ptr<wScreen2> screen_pair_;
  std::unique_ptr<wOverlay> leave_layer_;
  std::unique_ptr<wBarChart> chart_;
  std::unique_ptr<wWinCaption> caption_;
  std::unique_ptr<Flow> flow_;
  std::filesystem::path root_;
};

}  // namespace vorlix::testing
