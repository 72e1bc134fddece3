// vorlix-kb check: texts that do not fit where the screens show them. The
// screens are composed by the flow's own functions on the interface the
// program brings up, so what is measured here is what is drawn.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check.h"
#include "flow/flow.h"
#include "flow/orientation.h"
#include "flow/screens.h"
#include "knowledge/verdict.h"
#include "no_renderer.h"
#include "shell/interface.h"
#include "text/ascii.h"
#include "toolkit/clamp.h"
#include "toolkit/text_layout.h"

namespace vorlix::kb {

namespace {

constexpr const char* kFontSheet = "intf_gfx/font.bmp";

// ---------------------------------------------------------------- measuring

std::string units_of(std::int64_t units) { return std::to_string(units) + (units == 1 ? " unit" : " units"); }

std::string columns_of(int n) { return std::to_string(n) + (n == 1 ? " column" : " columns"); }

// "12 units (1 line)": an overshoot and the lines of the widget's pitch it
// amounts to, rounded up.
std::string amount(std::int64_t units, const wText& t) {
  std::int64_t pitch = std::max<std::int64_t>(line_pitch(t), 1);
  std::int64_t lines = (units + pitch - 1) / pitch;
  return units_of(units) + " (" + std::to_string(lines) + (lines == 1 ? " line)" : " lines)");
}

std::string lines_of(const wText& t) {
  std::int64_t lines = t.height / std::max<std::int64_t>(line_pitch(t), 1);
  return std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

// How many units the text, laid out on one line in the widget's look and
// box (first-line indent included), reaches past the box's right edge; 0
// when it stays within. The pen moves as in the layout's own walk, so a
// text is over exactly when the layout would wrap it.
std::int64_t one_line_overshoot(const wText& t, const char* text) {
  const GlyphAdvance advance{t.font->glyph_width, t.primary.lspace, t.primary.xscale};
  const TextBox box{t.x, 0, 1 << 24, t.text_indent, t.wspace, 0};
  float reach = float(t.x);
  walk_text(text, box, advance, Walk::kMeasure,
            [&reach, &advance](const unsigned char* word, std::int32_t count, float px, float) {
              float width = 0;
              for (std::int32_t i = 0; i < count; ++i)
                if (word[i] >= 33) width += advance(word[i]);
              reach = std::max(reach, px + width);
            });
  const float right = float(std::int64_t{t.x} + t.width);
  if (!(reach > right)) return 0;
  return std::max(1, trunc_to_int32(std::ceil(double(reach) - double(right))));
}

// ---------------------------------------------------------------- the bench

class FitCheck {
 public:
  FitCheck(Findings& findings, const std::filesystem::path& root, const Configuration& config, KnowledgeBase& kb,
           Questionnaire& q, const TextPlaces& places, const Layout& layout = {})
      : findings_(findings), root_(root), config_(config), kb_(kb), q_(q), places_(places),
        layout_file_(layout.file), layout_places_(layout.places ? *layout.places : places), suffix_(layout.suffix),
        host_{renderer_, ui_, config.settings.window_width, config.settings.window_height} {}

  bool bring_up();
  void questions();
  void review();
  int longest_review_pages();
  void verdicts();
  void ranking();
  void built_in_texts();

 private:
  void window_caption();
  // A finding; one in a knowledge file names the layout it was found in.
  void report(FileId file, std::size_t at, Sentence sentence) {
    if (file != layout_file_) sentence.text += suffix_;
    findings_.add(file, at, std::move(sentence));
  }
  const Widgets& w() const { return iface_.widgets(); }
  std::int64_t buttons_top() const;
  std::size_t style_place(std::initializer_list<const char*> styles) const;
  void question_area(std::size_t at);
  void answer_panel(std::size_t at, int answers);
  void review_page_rows(int first_row, std::set<int>& reported);
  void show(int first, int second, std::int32_t first_share, std::int32_t second_share, std::int32_t certainty);
  std::int64_t texts_end() const;
  std::int32_t tallest_heading();
  void names(int c);
  void name_in(const wText& box, int c, const char* where);
  void descriptions(const std::vector<std::pair<std::int32_t, std::int32_t>>& splits, std::int32_t certainty);
  void box_against(const wText& t, std::int64_t limit, std::size_t at, const std::string& what,
                   const std::string& against);

  Findings& findings_;
  const std::filesystem::path& root_;
  const Configuration& config_;
  KnowledgeBase& kb_;
  Questionnaire& q_;
  const TextPlaces& places_;
  FileId layout_file_;              // where the layout's styles were read
  const TextPlaces& layout_places_;  // and where in it
  std::string suffix_;              // what a finding in a knowledge file adds: the layout

  NoRenderer renderer_;
  UiState ui_;
  UiHost host_;
  Interface iface_;
  std::unique_ptr<Flow> flow_;
};

// The interface as the program brings it up, with only the font sheet
// loaded: the pictures take no part in the layout.
bool FitCheck::bring_up() {
  if (iface_.create(host_) < kBringUpStages) return false;
  if (!iface_.interface_font->Load((root_ / kFontSheet).string())) return false;
  iface_.configure(config_);
  flow_ = std::make_unique<Flow>(config_, kb_, q_, ui_, iface_.widgets(), root_, FlowHost{});
  build_screen(*flow_);
  return true;
}

// The top of the row of buttons at the foot of the right-hand panel (the
// ones shown on the screen composed last), else the window's bottom edge;
// no lower than the text panel's box where the layout gives it.
std::int64_t FitCheck::buttons_top() const {
  std::int64_t top = config_.settings.window_height;
  for (const wText* button : {w().main_button, w().exit_button})
    if (button->visible) top = std::min<std::int64_t>(top, button->y);
  // A layout that gives the text panel's box keeps the texts inside it.
  const TextStyle& panel = config_.styles.panel;
  if (panel.y != -1 && panel.height != 0) top = std::min<std::int64_t>(top, std::int64_t{panel.y} + panel.height);
  return top;
}

// Where the configuration sets the first of the styles given: its last text,
// else its last block, else the window's size; kNowhere for none.
std::size_t FitCheck::style_place(std::initializer_list<const char*> styles) const {
  for (const auto* list : {&layout_places_.style_text, &layout_places_.style_block})
    for (const char* style : styles)
      for (auto it = list->rbegin(); it != list->rend(); ++it)
        if (ascii_iequals(it->first, style)) return it->second;
  return layout_places_.window_size;
}

// ---------------------------------------------------------------- questions

// The question stands in the picture under its top edge; the question
// number stands at its foot.
void FitCheck::question_area(std::size_t at) {
  const wText& question = *w().screen_a->top_text;
  const wText& number = *w().screen_a->bottom_text;
  const std::int64_t over = bottom_of(question) - number.y;
  if (over <= 0) return;
  report(kQuestionnaireFile, at,
                "the question does not fit the question area: its " + lines_of(question) + " run " +
                    amount(over, question) + " into the question number at the foot of the picture");
}

// The answers stand one under the other down to the buttons at the foot.
void FitCheck::answer_panel(std::size_t at, int answers) {
  const wText* last = nullptr;
  for (const wText* button : w().answer_buttons)
    if (button->visible) last = button;
  if (!last) return;
  const std::int64_t over = bottom_of(*last) - buttons_top();
  if (over <= 0) return;
  report(kQuestionnaireFile, at,
                "the " + std::to_string(answers) + " answers do not fit the answer panel: the last one runs " +
                    amount(over, *last) + " into the buttons at its foot");
}

void FitCheck::questions() {
  std::vector<int> answers(kMaxQuestions, 0);
  for (int a = 0; a < q_.answer_store_count; ++a) ++answers[q_.answers[a].question_index];
  int store = 0;
  for (int row = 0; row < q_.question_count; ++row, ++store) {
    while (store < q_.question_store_count && answers[store] == 0) ++store;  // rows skip questions without answers
    const std::size_t at = store < static_cast<int>(places_.question.size()) ? places_.question[store] : kNowhere;
    flow_->target_state = row;
    build_screen(*flow_);
    question_area(at);
    answer_panel(at, q_.question_table[row].answer_count);
  }
}

// ---------------------------------------------------------------- review

// The entries of the page just listed, from question row first_row on.
void FitCheck::review_page_rows(int first_row, std::set<int>& reported) {
  const TextStyle& area = config_.styles.txt_aquestion;
  const std::int64_t foot = std::int64_t{area.y} + area.height;
  for (int slot = 0; slot < kReviewRows; ++slot) {
    const ReviewRow& row = w().review[slot];
    if (!row.comment->visible) break;
    const std::int64_t over = bottom_of(*row.comment) - foot;
    const int answer = q_.chosen_answers[first_row + slot];
    if (over <= 0 || answer < 0 || !reported.insert(answer).second) continue;
    report(kQuestionnaireFile, places_.answer[answer],
                  "the review entry of this answer (the question, the answer and its comment) is taller than a "
                  "review page: it runs " + amount(over, *row.comment) + " past the page's foot");
  }
}

// Every answer is listed once in some run of the review: the k-th run picks
// each question's k-th answer, or its last.
void FitCheck::review() {
  if (!config_.settings.analyse_answers) return;
  std::set<int> reported;
  for (int pick = 0; pick < kMaxAnswersPerQuestion; ++pick) {
    bool new_answer = false;
    for (int row = 0; row < q_.question_count; ++row) {
      const QuestionEntry& entry = q_.question_table[row];
      new_answer = new_answer || pick < entry.answer_count;
      q_.chosen_answers[row] = entry.answer_ids[std::min(pick, entry.answer_count - 1)];
    }
    if (!new_answer) break;
    flow_->current_state = kIntroductionState;  // the review starts at its first page
    flow_->target_state = kReviewState;
    build_screen(*flow_);
    for (int first_row = 0;;) {
      review_page_rows(first_row, reported);
      if (flow_->review_cursor >= q_.question_count || flow_->review_cursor <= first_row) break;
      first_row = flow_->review_cursor;
      turn_review_page(*flow_, 0);
    }
  }
}

// The pages of the review of the run that picks every question's tallest
// entry: no run's review is longer, as a taller entry never lets a page
// hold more.
int FitCheck::longest_review_pages() {
  if (!config_.settings.analyse_answers) return 0;
  for (int row = 0; row < q_.question_count; ++row) {
    const QuestionEntry& entry = q_.question_table[row];
    std::int64_t tallest = -1;
    int tallest_id = -1;
    for (int a = 0; a < entry.answer_count; ++a) {
      q_.chosen_answers[row] = entry.answer_ids[a];
      const std::int64_t height = fill_review_entry(*flow_, 0, row);
      if (height > tallest) {
        tallest = height;
        tallest_id = entry.answer_ids[a];
      }
    }
    q_.chosen_answers[row] = tallest_id;
  }
  flow_->current_state = kIntroductionState;
  flow_->target_state = kReviewState;
  build_screen(*flow_);
  int pages = 1;
  for (int first_row = 0; flow_->review_cursor < q_.question_count && flow_->review_cursor > first_row; ++pages) {
    first_row = flow_->review_cursor;
    turn_review_page(*flow_, 0);
  }
  return pages;
}

// ---------------------------------------------------------------- verdicts

// Composes the verdict screen of a made-up ranking: the first creature with
// its share, the second (or none, -1) with its, the certainty in the heading.
// The pictures are left out: they take no part in the layout.
void FitCheck::show(int first, int second, std::int32_t first_share, std::int32_t second_share,
                    std::int32_t certainty) {
  Ranking ranking;
  ranking.best = &kb_.creatures[first];
  ranking.best_index = first;
  ranking.best_share = first_share;
  if (second >= 0) {
    ranking.second = &kb_.creatures[second];
    ranking.second_index = second;
    ranking.second_share = second_share;
  }
  ranking.certainty = certainty;
  Verdict verdict = build_verdict(ranking);
  verdict.first.image.clear();
  if (verdict.second) verdict.second->image.clear();
  // Scores in the proportion of the shares: two creatures of equal shares
  // tie, and the verdict says so under their texts.
  ScoreList& scores = flow_->verdict.scores;
  scores.count = kb_.creature_count;
  std::fill(scores.values, scores.values + scores.count, 0);
  scores.values[first] = first_share;
  if (second >= 0 && second != first) scores.values[second] = second_share;
  flow_->verdict.ranking = ranking;
  flow_->verdict.verdict = std::move(verdict);
  tell_tie(*flow_);
  show_verdict(*flow_);
}

// Where the verdict's texts end: the last description, or the line of a tie under it.
std::int64_t FitCheck::texts_end() const {
  return w().tie_line->visible ? bottom_of(*w().tie_line) : bottom_of(*w().second_comment);
}

// The certainty whose heading takes the most lines.
std::int32_t FitCheck::tallest_heading() {
  std::int32_t tallest = 100, height = -1;
  for (std::int32_t certainty = 0; certainty <= 100; ++certainty) {
    show(0, -1, 100, 0, certainty);
    if (w().verdict_heading->height > height) height = w().verdict_heading->height, tallest = certainty;
  }
  return tallest;
}

void FitCheck::name_in(const wText& box, int c, const char* where) {
  const char* name = kb_.creatures[c].name.or_empty();
  const std::int64_t over = one_line_overshoot(box, name);
  if (over <= 0) return;
  report(kDescriptionsFile, places_.name[c],
                "the name " + cited(name) + " is " + units_of(over) + " wider than " + where + " (" +
                    units_of(box.width) + "): it does not stand on one line");
}

// The creature first and second at once puts its name in all four places.
void FitCheck::names(int c) {
  show(c, c, 50, 50, 100);
  name_in(*w().screen_a->top_text, c, "the caption over the first creature's picture");
  name_in(*w().screen_b->top_text, c, "the caption over the second creature's picture");
  name_in(*w().first_caption, c, "the verdict's caption of the first creature");
  name_in(*w().second_caption, c, "the verdict's caption of the second creature");
}

// An overflow of the verdict's texts to tell, the worst over the shares,
// with the other creature of the pair it was found with.
struct Overflow {
  std::int64_t over = 0;
  int other = -1;
  void take(std::int64_t units, int with) {
    if (units > over) over = units, other = with;
  }
};

// The creature other than `not_this` for which key is least, -1 for none.
template <class Key>
int extreme(int count, int not_this, Key key) {
  int found = -1;
  for (int c = 0; c < count; ++c)
    if (c != not_this && (found < 0 || key(c) < key(found))) found = c;
  return found;
}

// Each creature's long description, under the heading and the caption, must
// leave a line above the buttons at the foot to tell what decided the
// verdict; so must its short description, shown second under another
// creature's texts, which it follows whoever that is, and with equal shares
// the line that tells the tie of the two under them. Each overflow is told
// once, on the text to blame: a long description that runs past alone; else
// a short one that does even under the first texts that end highest; else
// the long description of a pair's first creature.
void FitCheck::descriptions(const std::vector<std::pair<std::int32_t, std::int32_t>>& splits,
                            std::int32_t certainty) {
  const int count = kb_.creature_count;
  std::vector<Overflow> alone(count), pair(count), second(count);
  std::vector<std::int64_t> first_end(count), second_height(count);
  // What the line of a tie adds under a pair's texts, by first and second.
  std::vector<std::vector<std::int64_t>> tie_height(count, std::vector<std::int64_t>(count, 0));
  for (auto [first_share, second_share] : splits) {
    std::int64_t foot = 0;
    for (int c = 0; c < count; ++c) {
      show(c, c, first_share, second_share, certainty);
      foot = verdict_foot(*flow_) - quotes_line_room(*flow_);  // a line below tells what decided it
      first_end[c] = bottom_of(*w().first_comment);
      second_height[c] = bottom_of(*w().second_comment) - first_end[c];
    }
    const bool tie = first_share == second_share;
    for (int c = 0; c < count && tie; ++c)
      for (int d = 0; d < count; ++d) {
        if (d == c) continue;
        show(c, d, first_share, second_share, certainty);
        tie_height[c][d] = texts_end() - bottom_of(*w().second_comment);
      }
    auto ends = [&first_end](int c) { return first_end[c]; };
    auto under = [&](int c, int d) { return first_end[c] + second_height[d] + (tie ? tie_height[c][d] : 0); };
    for (int c = 0; c < count; ++c) alone[c].take(first_end[c] - foot, -1);
    std::vector<bool> short_fits(count, true);  // under the first texts that end highest
    for (int d = 0; d < count; ++d) {
      const int highest = extreme(count, d, ends);
      if (highest < 0 || first_end[highest] > foot) continue;
      const std::int64_t over = under(highest, d) - foot;
      short_fits[d] = over <= 0;
      second[d].take(over, highest);
    }
    for (int c = 0; c < count; ++c)
      for (int d = 0; d < count; ++d)
        if (d != c && first_end[c] <= foot && short_fits[d]) pair[c].take(under(c, d) - foot, d);
  }
  const wText& long_text = *w().first_comment;
  const wText& short_text = *w().second_comment;
  const std::string kept = " into the line kept for what decided the verdict";
  for (int c = 0; c < count; ++c) {
    if (alone[c].over > 0)
      report(kDescriptionsFile, places_.long_description[c],
                    "the long description does not fit the verdict's text panel: under the heading and the caption "
                    "it runs " + amount(alone[c].over, long_text) + kept);
    else if (pair[c].over > 0)
      report(kDescriptionsFile, places_.long_description[c],
                    "the long description leaves too little room in the verdict's text panel: with " +
                        cited(kb_.creatures[pair[c].other].key) + " second, its short description (and the line "
                        "of a tie of the two) runs " + amount(pair[c].over, short_text) + kept);
    if (second[c].over > 0)
      report(kDescriptionsFile, places_.short_description[c],
                    "the short description does not fit the verdict's text panel: shown second, even under " +
                        cited(kb_.creatures[second[c].other].key) + " (the first texts that end highest), it (and "
                        "the line of a tie of the two) runs " + amount(second[c].over, short_text) + kept);
  }
}

void FitCheck::verdicts() {
  if (kb_.creature_count == 0) return;
  // The pairs of shares a ranking gives (their sum is 100, or 99 before the
  // first is raised), one per pair of caption phrases.
  std::vector<std::pair<std::int32_t, std::int32_t>> splits;
  std::set<std::pair<std::string, std::string>> phrases;
  for (std::int32_t first = 50; first <= 99; ++first)
    for (std::int32_t second : {100 - first, 99 - first}) {
      if (second < 1 || second > first) continue;
      Ranking ranking;
      ranking.best = ranking.second = &kb_.creatures[0];
      ranking.best_share = first, ranking.second_share = second;
      Verdict v = build_verdict(ranking);
      if (v.has_result && v.second && phrases.insert({v.first.caption, v.second->caption}).second)
        splits.emplace_back(first, second);
    }
  for (int c = 0; c < kb_.creature_count; ++c) names(c);
  descriptions(splits, tallest_heading());
}

// ---------------------------------------------------------------- the whole ranking

// The ranking stands every creature on one line of a column: its number and
// name at the left, its share at the right. Each name must leave its share
// room beside it at whatever rank it comes, and every creature must find a
// line.
void FitCheck::ranking() {
  const int count = kb_.creature_count;
  if (count == 0) return;
  rewind_questionnaire(q_, kb_);  // no answer chosen: no quotes take the chart's room
  flow_->target_state = kRankingState;
  build_screen(*flow_);
  const wBarChart& chart = *w().ranking_chart;
  if (chart.shown_rows < count)
    report(kDescriptionsFile, places_.name[chart.shown_rows],
                  "the whole ranking has room for " + std::to_string(chart.shown_rows) + " of the " +
                      std::to_string(count) + " creatures in " + columns_of(chart.columns) +
                      ": this one and those after it may not be shown");
  // The quotes of a verdict may take up to half the room below the chart,
  // which then stands in two columns rather than one (the ranking gives up
  // its third quote rather than take a third column).
  const int columns = std::max(chart.columns, std::min(2, chart.ColumnsFor(count, chart.max_height / 2)));
  constexpr float kGap = 4;
  const float column = (float(chart.width) - float(columns - 1) * float(chart.column_gap)) / float(columns);
  auto widest = [&chart](const char* text) {
    return std::max(chart.LineWidth(text, chart.primary), chart.LineWidth(text, chart.secondary));
  };
  // The k-th creature's share is at most 100 / k, so its share is as wide
  // as that at most; the worst rank of each name decides.
  for (int c = 0; c < count; ++c) {
    float worst = 0;
    for (int k = 1; k <= count; ++k) {
      const std::string label = std::to_string(k) + ". " + kb_.creatures[c].name.or_empty();
      const std::string share = std::to_string(100 / k) + "%";
      worst = std::max(worst, widest(label.c_str()) + kGap + widest(share.c_str()));
    }
    const std::int64_t over = std::int64_t(std::ceil(double(worst - column)));
    if (over <= 0) continue;
    report(kDescriptionsFile, places_.name[c],
                  "the name " + cited(kb_.creatures[c].name.or_empty()) + " is " + units_of(over) +
                      " too wide for a column of the whole ranking (" + units_of(std::int64_t(column)) + ", " +
                      columns_of(columns) + "): it runs into its share");
  }
}

// ---------------------------------------------------------------- built-in texts

// A text of the interface against the line it must stay above.
void FitCheck::box_against(const wText& t, std::int64_t limit, std::size_t at, const std::string& what,
                           const std::string& against) {
  const std::int64_t over = bottom_of(t) - limit;
  if (over <= 0 || findings_.file(layout_file_).path().empty()) return;
  report(layout_file_, at, what + " does not fit its box: it runs " + amount(over, t) + " " + against);
}

void FitCheck::built_in_texts() {
  Flow& flow = *flow_;
  const Widgets& widgets = w();
  const std::int64_t window_bottom = config_.settings.window_height;

  flow.target_state = kIntroductionState;
  build_screen(flow);
  box_against(*widgets.intro_text, buttons_top(), style_place({"txt_intro"}), "the introduction",
              "into the buttons at its foot");
  box_against(*widgets.status_line, window_bottom, style_place({"txtb_copy"}),
              "the status line under the credits button", "past the bottom of the window");
  ask_before_leaving(flow);
  const wOverlay& prompt = *widgets.leave_prompt.layer;
  box_against(*widgets.leave_prompt.text, std::int64_t{prompt.box_y} + prompt.box_height,
              style_place({"txt_comm_A", "txt_res_cap"}), "the question before leaving",
              "past the foot of its panel");
  hide_leave_prompt(flow);

  show_credits(flow);
  box_against(*widgets.credits_entries[kCreditsEntries - 1], buttons_top(), style_place({"txt_authors", "txt_copy_cap"}),
              "the credits list", "into the buttons at its foot");
  hide_credits(flow);

  Verdict none = build_verdict(Ranking{});
  flow.verdict.verdict = std::move(none);
  show_verdict(flow);
  box_against(*widgets.verdict_heading, buttons_top(), style_place({"txt_res_cap"}), "the no-result verdict",
              "into the buttons at its foot");

  // Each face of the buttons at the foot of the window, in its own style.
  const struct {
    wText* button;
    const TextStyle& style;
    const char* name;
  } faces[] = {
      {widgets.main_button, config_.styles.txtb_start, "txtb_start"},
      {widgets.main_button, config_.styles.txtb_more, "txtb_more"},
      {widgets.main_button, config_.styles.txtb_result, "txtb_result"},
      {widgets.main_button, config_.styles.txtb_restart, "txtb_restart"},
      {widgets.exit_button, config_.styles.txtb_exit, "txtb_exit"},
      {widgets.credits_button, config_.styles.txtb_copy, "txtb_copy"},
      {widgets.credits_button, config_.styles.txtb_nocopy, "txtb_nocopy"},
  };
  for (const auto& face : faces) {
    face.button->ApplyStyle(face.style);
    box_against(*face.button, window_bottom, style_place({face.name}),
                "the button " + cited(face.style.text ? face.style.text : ""), "past the bottom of the window");
  }

  window_caption();
}

// The caption is drawn on one line, never wrapped, as the font advances its
// pen over every byte but the colour codes.
void FitCheck::window_caption() {
  const wWinCaption& caption = *w().win_caption;
  const gFont& font = *caption.font;
  const float gap = caption.primary.lspace * caption.primary.xscale;
  float width = 0;
  const auto* text = reinterpret_cast<const unsigned char*>(caption.caption);
  for (int i = 0; i < 255 && text[i] != 0; ++i)
    if (text[i] > 8) width += font.glyph_width[text[i]] * caption.primary.xscale + gap;
  const std::int64_t over = std::int64_t{caption.text_x} + trunc_to_int32(std::ceil(double(width))) - caption.width;
  if (over <= 0 || findings_.file(layout_file_).path().empty()) return;
  report(layout_file_, style_place({"wincaption"}),
                "the window caption does not fit its bar: it runs " + units_of(over) + " past the window's right edge");
}

}  // namespace

void check_fit(Findings& findings, const std::filesystem::path& root, const Configuration& config, KnowledgeBase& kb,
               Questionnaire& q, const TextPlaces& places, const Layout& layout) {
  FitCheck check(findings, root, config, kb, q, places, layout);
  if (!check.bring_up()) return;
  check.questions();
  check.review();
  check.verdicts();
  check.ranking();
  check.built_in_texts();
}

int longest_review_pages(const std::filesystem::path& root, const Configuration& config, KnowledgeBase& kb,
                         Questionnaire& q) {
  Findings findings;
  TextPlaces places;
  FitCheck check(findings, root, config, kb, q, places);
  return check.bring_up() ? check.longest_review_pages() : -1;
}

}  // namespace vorlix::kb
