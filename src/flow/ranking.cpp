// The answers that decided the verdict, the button between the verdict and
// the whole ranking, and the ranking's page.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "flow/orientation.h"
#include "flow/screens.h"
#include "text/cp1251.h"
#include "toolkit/clamp.h"

namespace vorlix {

using namespace literals;

namespace {

constexpr const char* kQuoteFormat = "%s — \x07%s\x08"_cp1251;  // the question, then the answer in white
constexpr const char* kCutQuoteFormat = "…%s — \x07%s\x08"_cp1251;  // the question without its start
constexpr std::int32_t kQuotesGap = 10;  // above the quotes' heading
constexpr std::int32_t kQuoteGap = 3;    // between quotes, and below their heading
constexpr std::int32_t kTieGap = 5;      // above the line of a tie, which belongs to the texts

// The heading of the quotes when the verdict's texts leave room for its
// line alone: the button to the ranking ends the sentence.
constexpr const char* kPointerHeading = "Что решило дело — по кнопке"_cp1251;
constexpr const char* kEllipsis = "…"_cp1251;
// Over each picture of a verdict of two creatures: their shares split the two.
constexpr const char* kSplitLabel = "доля в паре"_cp1251;
// A shared first place, and a shared second one, with the names in between.
constexpr const char* kFirstTie = "\x07Ничья:\x08 %s подходят вам поровну."_cp1251;
constexpr const char* kSecondTie = "\x07Второе место\x08 поровну делят %s."_cp1251;
constexpr const char* kAnd = " и "_cp1251;
constexpr const char* kAndMore = " и ещё %d"_cp1251;
constexpr int kTieNamesShown = 6;  // the rest are counted

// How tall the glyphs of a text are drawn: their feet stand this far below its y.
float glyph_height(const wText& t) { return t.font->line_height * t.primary.xscale; }

// The lower edge of the text panel where the layout gives its box.
std::optional<std::int64_t> panel_foot(const Flow& flow) {
  const TextStyle& panel = flow.config.styles.panel;
  if (panel.y == -1 || panel.height == 0) return std::nullopt;
  return std::int64_t{panel.y} + panel.height;
}

}  // namespace

std::int64_t verdict_foot(const Flow& flow) {
  if (const auto panel = panel_foot(flow)) return *panel;
  std::int64_t foot = flow.config.settings.window_height;
  for (const wText* button : {flow.w.main_button, flow.w.exit_button})
    if (button->visible) foot = std::min<std::int64_t>(foot, button->y);
  return foot;
}

namespace {

// Where the quotes and the ranking must end: inside the text panel's box
// where the layout gives it; else above the buttons at the foot and, as the
// panel beside the pictures, no lower than the first picture screen reaches.
std::int64_t quotes_foot(const Flow& flow) {
  if (const auto panel = panel_foot(flow)) return *panel;
  const wScreen& screen = *flow.w.screen_a;
  return std::min<std::int64_t>(std::int64_t{screen.y} + screen.height, verdict_foot(flow));
}

// Line breaks and tabs made spaces: a quote flows as one paragraph.
void flatten(char* text) {
  for (char* c = text; *c != 0; ++c)
    if (*c == '\n' || *c == '\r' || *c == '\t') *c = ' ';
}

// Copies a text of the knowledge base into a quote.
void quote_into(char* out, int size, const char* question, const char* answer) {
  std::snprintf(out, size, kQuoteFormat, question ? question : "", answer ? answer : "");
  flatten(out);
}

// ---------------------------------------------------------------- the figures

void fill_quotes(Flow& flow) {
  const Explanation& e = flow.explanation;
  flow.quote_count = decisive_count(e, kDecisiveQuotes);
  for (int i = 0; i < flow.quote_count; ++i) {
    const AnswerWeight& weight = e.answers[i];
    quote_into(flow.quotes[i], kReviewEntrySize, flow.q.question_table[weight.row].question,
               flow.q.answers[weight.answer].text.or_empty());
  }
}

// Each creature with its place: creatures of equal scores share one.
void fill_rank_rows(Flow& flow) {
  rank_all(flow.verdict.scores, flow.ranked);
  for (int i = 0; i < flow.verdict.scores.count; ++i) {
    const Creature& creature = flow.kb.creatures[flow.ranked[i].index];
    std::snprintf(flow.rank_labels[i], kRankLabelSize, "%d. %s", int(flow.ranked[i].place), creature.name.or_empty());
    std::snprintf(flow.rank_values[i], kRankValueSize, "%d%%", int(flow.ranked[i].share));
  }
}

// The names of the creatures sharing the place: "A, B и C", the ones past
// kTieNamesShown counted.
std::string tie_names(const Flow& flow) {
  const Tie& tie = flow.tie;
  const int shown = std::min(tie.count, kTieNamesShown);
  std::string names;
  for (int i = 0; i < shown; ++i) {
    if (i > 0) names += i == shown - 1 && shown == tie.count ? kAnd : ", ";
    names += flow.kb.creatures[tie.creatures[i]].name.or_empty();
  }
  if (shown < tie.count) {
    char more[32];
    std::snprintf(more, sizeof more, kAndMore, tie.count - shown);
    names += more;
  }
  return names;
}

}  // namespace

void tell_tie(Flow& flow) {
  flow.tie = find_tie(flow.verdict.scores, flow.verdict.ranking);
  flow.tie_text[0] = 0;
  if (flow.tie.place == 0) return;
  std::snprintf(flow.tie_text, kTieTextSize, flow.tie.place == 1 ? kFirstTie : kSecondTie, tie_names(flow).c_str());
}

namespace {

// ---------------------------------------------------------------- placing

// How the quotes stand under the verdict: n whole quotes under their
// heading, the strongest one cut to one line, the heading alone (its pointer
// form, with the button to the ranking on its line), or nothing but the button.
enum class QuotesForm { kWhole, kShort, kPointer, kNone };

// Lays the quotes' heading and the first n quotes out from `top` down and
// returns where they end. The short form shows the short quote as the first.
std::int64_t lay_quotes(Flow& flow, std::int64_t top, int n, QuotesForm form = QuotesForm::kWhole) {
  wText& heading = *flow.w.decisive_heading;
  heading.y = clamp_to_int32(top);
  const wText* above = &heading;
  for (int i = 0; i < n; ++i) {
    wText& quote = *flow.w.decisive_quotes[i];
    quote.y = clamp_to_int32(bottom_of(*above) + kQuoteGap);
    quote.SetText(i == 0 && form == QuotesForm::kShort ? flow.short_quote : flow.quotes[i]);
    above = &quote;
  }
  return bottom_of(*above);
}

// Cuts the text at a word, with an ellipsis, until the widget shows it on
// one line; a first word too long for the line is cut at a letter.
void cut_to_one_line(wText& widget, char* text) {
  widget.SetText(text);
  const std::int32_t one_line = line_pitch(widget);
  std::size_t end = std::strlen(text);
  auto fits = [&] { return widget.height <= one_line; };
  if (fits()) return;
  while (end > 0) {
    std::size_t cut = end;
    while (cut > 0 && text[cut - 1] != ' ') --cut;
    while (cut > 0 && text[cut - 1] == ' ') --cut;
    end = cut > 0 ? cut : end - 1;  // no blank before: one letter less
    std::snprintf(text + end, kReviewEntrySize - end, "%s", kEllipsis);
    widget.SetText(text);
    if (fits()) return;
  }
}

// The strongest quote on one line of the widget, into flow.short_quote: the
// question loses words from its start, an ellipsis in their place, until
// the line holds what is left of it (two words at least) with the whole
// answer; else the answer alone, cut at its end where it must be.
void shorten_strongest_quote(Flow& flow, wText& widget) {
  const AnswerWeight& weight = flow.explanation.answers[0];
  // Each text as long as a quote may hold it, and the quote's bytes beside.
  char question[kReviewEntrySize / 2], answer[kReviewEntrySize / 2];
  std::snprintf(question, sizeof question, "%s", flow.q.question_table[weight.row].question);
  std::snprintf(answer, sizeof answer, "%s", flow.q.answers[weight.answer].text.or_empty());
  flatten(question);
  flatten(answer);
  char* out = flow.short_quote;
  auto fits = [&](const char* format, const char* rest) {
    std::snprintf(out, kReviewEntrySize, format, rest, answer);
    widget.SetText(out);
    return widget.height <= line_pitch(widget);
  };
  if (fits(kQuoteFormat, question)) return;
  // A question cut to its last word tells too little: the answer then stands alone.
  for (const char* rest = std::strchr(question, ' '); rest != nullptr; rest = std::strchr(rest, ' ')) {
    while (*rest == ' ') ++rest;
    if (std::strchr(rest, ' ') == nullptr) break;
    if (fits(kCutQuoteFormat, rest)) return;
  }
  std::snprintf(out, kReviewEntrySize, "\x07%s", answer);
  cut_to_one_line(widget, out);
}

void show_quotes(Flow& flow, int n) {
  flow.w.decisive_heading->Show();
  for (int i = 0; i < kDecisiveQuotes; ++i)
    if (i < n)
      flow.w.decisive_quotes[i]->Show();
    else
      flow.w.decisive_quotes[i]->Hide();
}

void hide_quotes(Flow& flow) {
  flow.w.decisive_heading->Hide();
  for (wText* quote : flow.w.decisive_quotes) quote->Hide();
}

// The button in its style's text and looks, right-aligned in the quotes'
// column unless its style places it.
void style_button(Flow& flow, const TextStyle& style) {
  wText& button = *flow.w.ranking_button;
  const wText& column = *flow.w.decisive_heading;
  button.x = 0;
  button.width = column.width;
  button.ApplyStyle(style);
  const std::int64_t ink = std::int64_t(std::ceil(ink_right(button))) - button.x;
  if (style.x == -1) button.x = clamp_to_int32(std::int64_t{column.x} + column.width - ink);
  if (style.width == 0) button.width = clamp_to_int32(ink + 2);
  button.on_click = ranking_action;
  button.click_arg = 0;
}

// Lays out from `top` down the quotes' heading with the first n quotes of
// the form (none for 0) and the button: at the right end of the heading's
// line when the heading leaves it room, else on a line of its own below.
// Without a heading (kNone) the button stands alone. A place the button's
// style gives is kept and takes no line. Returns where it all ends.
std::int64_t lay_out_below(Flow& flow, const TextStyle& button_style, std::int64_t top, int n,
                           QuotesForm form = QuotesForm::kWhole) {
  wText& button = *flow.w.ranking_button;
  const bool placed = button_style.y != -1;
  if (form == QuotesForm::kNone) {
    if (placed) return top;
    button.y = clamp_to_int32(top);
    return bottom_of(button);
  }
  std::int64_t end = lay_quotes(flow, top, n, form);
  if (placed) return end;
  const wText& heading = *flow.w.decisive_heading;
  if (heading.height <= line_pitch(heading) && ink_right(heading) + 8 <= float(button.x)) {
    button.y = clamp_to_int32(std::int64_t{heading.y} + std::int64_t(glyph_height(heading)) -
                              std::int64_t(glyph_height(button)));  // on the heading's baseline
    return end;
  }
  button.y = clamp_to_int32(end + kQuoteGap);
  return bottom_of(button);
}

// The last of the verdict's texts shown in the panel.
const wText& last_verdict_text(const Flow& flow) {
  for (const wText* t : {flow.w.second_comment, flow.w.first_comment})
    if (t->visible) return *t;
  return *flow.w.verdict_heading;
}

const char* quotes_heading(const Flow& flow) {
  const StyleSet& st = flow.config.styles;
  return flow.verdict.verdict.has_result ? st.txt_decisive_cap.text : st.txt_closest_cap.text;
}

// The chart's rows: every creature in ranked order, bars relative to the
// first, the verdict's two creatures marked.
void fill_chart(Flow& flow) {
  const Ranking& ranking = flow.verdict.ranking;
  const bool with_result = flow.verdict.verdict.has_result;
  const int count = std::min(flow.verdict.scores.count, int(wBarChart::kMaxRows));
  const std::int32_t top_share = count > 0 ? flow.ranked[0].share : 0;
  wBarChart::Row rows[wBarChart::kMaxRows];
  for (int i = 0; i < count; ++i) {
    const std::int32_t index = flow.ranked[i].index;
    rows[i].label = flow.rank_labels[i];
    rows[i].value = flow.rank_values[i];
    rows[i].fraction = top_share > 0 ? float(flow.ranked[i].share) / float(top_share) : 0.0f;
    rows[i].marked = with_result && (index == ranking.best_index || (ranking.second && index == ranking.second_index));
  }
  flow.w.ranking_chart->SetRows(rows, count);
}

}  // namespace

std::int64_t quotes_line_room(Flow& flow) {
  const TextStyle& style = flow.config.styles.txtb_ranking;
  style_button(flow, style);
  flow.w.decisive_heading->SetText(kPointerHeading);
  return kQuotesGap + lay_out_below(flow, style, 0, 0, QuotesForm::kPointer);
}
// ---------------------------------------------------------------- verdict

void explain_shown_verdict(Flow& flow) {
  explain_verdict(flow.kb, flow.q, flow.config.settings, flow.verdict, flow.explanation);
  fill_quotes(flow);
  fill_rank_rows(flow);
  tell_tie(flow);
}

namespace {

// The line of a shared place, from `top` down; returns where what follows
// it starts (`top` itself without a tie).
std::int64_t show_tie(Flow& flow, std::int64_t top) {
  wText& line = *flow.w.tie_line;
  if (flow.tie_text[0] == 0 || !flow.verdict.verdict.has_result) {
    line.Hide();
    return top;
  }
  line.y = clamp_to_int32(top - kQuotesGap + kTieGap);
  line.SetText(flow.tie_text);
  line.Show();
  return bottom_of(line) + kQuotesGap;
}

// The quotes in the first form, from the fullest, that ends above the foot
// of the panel: as many whole ones as fit, else the strongest cut to one
// line; else their heading alone pointing at the ranking, where they all
// are, which may take the last line above the buttons; where not even that
// line fits (vorlix-kb check tells of such texts), the button alone.
void show_quotes_that_fit(Flow& flow, const TextStyle& style, std::int64_t top) {
  const std::int64_t foot = quotes_foot(flow);
  flow.quotes_on_verdict = 0;
  flow.quotes_pointer_shown = false;
  for (int n = flow.quote_count; n > 0; --n) {
    if (lay_out_below(flow, style, top, n) > foot) continue;
    show_quotes(flow, n);
    flow.quotes_on_verdict = n;
    return;
  }
  hide_quotes(flow);
  if (flow.quote_count > 0) {
    shorten_strongest_quote(flow, *flow.w.decisive_quotes[0]);
    if (lay_out_below(flow, style, top, 1, QuotesForm::kShort) <= foot) return show_quotes(flow, 1);
    flow.w.decisive_heading->SetText(kPointerHeading);
    if (lay_out_below(flow, style, top, 0, QuotesForm::kPointer) <= verdict_foot(flow)) {
      flow.quotes_pointer_shown = true;
      return flow.w.decisive_heading->Show();
    }
  }
  lay_out_below(flow, style, top, 0, QuotesForm::kNone);
}

// Over each picture of a verdict of two creatures, above its share: what
// the share is of. A verdict of one creature has nothing to split.
void label_split(Flow& flow) {
  const Verdict& verdict = flow.verdict.verdict;
  const bool pair = verdict.has_result && verdict.second;
  const wScreen* screens[2] = {flow.w.screen_a, flow.w.screen_b};
  for (int i = 0; i < 2; ++i) {
    wText& label = *flow.w.split_labels[i];
    if (!pair) {
      label.Hide();
      continue;
    }
    const wText& share = *screens[i]->bottom_text;
    label.SetText(kSplitLabel);
    label.x = share.x + 4;
    label.y = clamp_to_int32(std::int64_t{share.y} - label.height + 6);
    label.Show();
  }
}

}  // namespace

// Under the verdict's last text: a place shared with other creatures, the
// quotes in the fullest form that fits above the buttons at the foot, and
// the button to the ranking; the ranking quotes them all when the verdict
// shows fewer than two whole.
void show_verdict_extras(Flow& flow) {
  const Widgets& w = flow.w;
  w.ranking_heading->Hide();
  w.ranking_chart->Hide();
  const TextStyle& style = flow.config.styles.txtb_ranking;
  style_button(flow, style);
  w.decisive_heading->SetText(quotes_heading(flow));
  const std::int64_t top = show_tie(flow, bottom_of(last_verdict_text(flow)) + kQuotesGap);
  show_quotes_that_fit(flow, style, top);
  label_split(flow);
  w.ranking_button->Show();
}

// ---------------------------------------------------------------- ranking

// The heading, the chart under it, and below the chart the quotes that found
// no room on the verdict and the button back; the chart takes what room
// they leave.
void compose_ranking(Flow& flow) {
  compose_verdict(flow);  // the pictures, the figures, and whether the quotes found room there
  const Widgets& w = flow.w;
  for (wText* text : {w.verdict_heading, w.first_caption, w.first_comment, w.second_caption, w.second_comment,
                      w.tie_line})
    text->Hide();
  hide_quotes(flow);
  w.ranking_heading->Show();
  const TextStyle& style = flow.config.styles.txtb_noranking;
  style_button(flow, style);
  w.decisive_heading->SetText(quotes_heading(flow));
  wBarChart& chart = *w.ranking_chart;
  chart.y = clamp_to_int32(bottom_of(*w.ranking_heading) + kQuoteGap * 2);
  // The quotes the verdict had no room for, as many as leave the chart two
  // columns (at least two quotes, while there are).
  const int count = std::min(flow.verdict.scores.count, int(wBarChart::kMaxRows));
  int quotes = flow.quotes_on_verdict >= std::min(flow.quote_count, 2) ? 0 : flow.quote_count;
  auto form = [](int n) { return n > 0 ? QuotesForm::kWhole : QuotesForm::kNone; };
  auto room_for_chart = [&](int n) {
    const std::int64_t below = lay_out_below(flow, style, 0, n, form(n)) + kQuotesGap;
    return clamp_to_int32(std::max<std::int64_t>(quotes_foot(flow) - chart.y - below, 0));
  };
  while (quotes > 2 && chart.ColumnsFor(count, room_for_chart(quotes)) > 2) --quotes;
  chart.max_height = room_for_chart(quotes);
  fill_chart(flow);
  chart.Show();
  lay_out_below(flow, style, std::int64_t{chart.y} + chart.height + kQuotesGap, quotes, form(quotes));
  if (quotes > 0) show_quotes(flow, quotes);
  w.ranking_button->Show();
  orient_ranking(flow);
}

void hide_ranking_and_quotes(Flow& flow) {
  flow.w.ranking_button->Hide();
  flow.w.ranking_heading->Hide();
  flow.w.ranking_chart->Hide();
  flow.w.tie_line->Hide();
  for (wText* label : flow.w.split_labels) label->Hide();
  hide_quotes(flow);
}

}  // namespace vorlix
