// The answers that decided the verdict, the button between the verdict and
// the whole ranking, and the ranking's page.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "flow/orientation.h"
#include "flow/screens.h"
#include "text/cp1251.h"
#include "toolkit/clamp.h"

namespace vorlix {

using namespace literals;

namespace {

constexpr const char* kQuoteFormat = "%s — \x07%s\x08"_cp1251;  // the question, then the answer in white
constexpr std::int32_t kQuotesGap = 10;  // above the quotes' heading
constexpr std::int32_t kQuoteGap = 3;    // between quotes, and below their heading

// How tall the glyphs of a text are drawn: their feet stand this far below its y.
float glyph_height(const wText& t) { return t.font->line_height * t.primary.xscale; }

// Where the quotes and the ranking must end: above the buttons at the foot
// and, as the panel beside the pictures, no lower than the first picture
// screen reaches.
std::int64_t content_foot(const Flow& flow) {
  const wScreen& screen = *flow.w.screen_a;
  std::int64_t foot = std::int64_t{screen.y} + screen.height;
  for (const wText* button : {flow.w.main_button, flow.w.exit_button})
    if (button->visible) foot = std::min<std::int64_t>(foot, button->y);
  return foot;
}

// Copies a text of the knowledge base into a quote, its line breaks and
// tabs made spaces: a quote flows as one paragraph.
void quote_into(char* out, int size, const char* question, const char* answer) {
  std::snprintf(out, size, kQuoteFormat, question ? question : "", answer ? answer : "");
  for (char* c = out; *c != 0; ++c)
    if (*c == '\n' || *c == '\r' || *c == '\t') *c = ' ';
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

void fill_rank_rows(Flow& flow) {
  rank_all(flow.verdict.scores, flow.ranked);
  for (int i = 0; i < flow.verdict.scores.count; ++i) {
    const Creature& creature = flow.kb.creatures[flow.ranked[i].index];
    std::snprintf(flow.rank_labels[i], kRankLabelSize, "%d. %s", i + 1, creature.name.or_empty());
    std::snprintf(flow.rank_values[i], kRankValueSize, "%d%%", int(flow.ranked[i].share));
  }
}

// ---------------------------------------------------------------- placing

// Lays the quotes' heading and the first n quotes out from `top` down and
// returns where they end.
std::int64_t lay_quotes(Flow& flow, std::int64_t top, int n) {
  wText& heading = *flow.w.decisive_heading;
  heading.y = clamp_to_int32(top);
  const wText* above = &heading;
  for (int i = 0; i < n; ++i) {
    wText& quote = *flow.w.decisive_quotes[i];
    quote.y = clamp_to_int32(bottom_of(*above) + kQuoteGap);
    quote.SetText(flow.quotes[i]);
    above = &quote;
  }
  return bottom_of(*above);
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

// Lays out from `top` down the quotes' heading with the first n quotes (none
// for 0) and the button: at the right end of the heading's line when the
// heading leaves it room, else on a line of its own below. A place the
// button's style gives is kept and takes no line. Returns where it all ends.
std::int64_t lay_out_below(Flow& flow, const TextStyle& button_style, std::int64_t top, int n) {
  wText& button = *flow.w.ranking_button;
  const bool placed = button_style.y != -1;
  if (n == 0) {
    if (placed) return top;
    button.y = clamp_to_int32(top);
    return bottom_of(button);
  }
  std::int64_t end = lay_quotes(flow, top, n);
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

std::int64_t ranking_button_room(Flow& flow) {
  const TextStyle& style = flow.config.styles.txtb_ranking;
  if (style.y != -1) return 0;
  style_button(flow, style);
  return kQuotesGap + std::int64_t{flow.w.ranking_button->height};
}

// ---------------------------------------------------------------- verdict

void explain_shown_verdict(Flow& flow) {
  explain_verdict(flow.kb, flow.q, flow.config.settings, flow.verdict, flow.explanation);
  fill_quotes(flow);
  fill_rank_rows(flow);
}

// Under the verdict's last text: as many of the quotes as fit above the
// buttons at the foot, and the button to the ranking. The verdict's panel
// holds the strongest answer at least wherever there is room for one; the
// ranking quotes them all when the verdict shows fewer than two.
void show_verdict_extras(Flow& flow) {
  const Widgets& w = flow.w;
  w.ranking_heading->Hide();
  w.ranking_chart->Hide();
  const TextStyle& style = flow.config.styles.txtb_ranking;
  style_button(flow, style);
  w.decisive_heading->SetText(quotes_heading(flow));
  const std::int64_t top = bottom_of(last_verdict_text(flow)) + kQuotesGap, foot = content_foot(flow);
  flow.quotes_on_verdict = 0;
  for (int n = flow.quote_count; n > 0; --n) {
    if (lay_out_below(flow, style, top, n) > foot) continue;
    show_quotes(flow, n);
    flow.quotes_on_verdict = n;
    break;
  }
  if (flow.quotes_on_verdict == 0) {
    hide_quotes(flow);
    lay_out_below(flow, style, top, 0);
  }
  w.ranking_button->Show();
}

// ---------------------------------------------------------------- ranking

// The heading, the chart under it, and below the chart the quotes that found
// no room on the verdict and the button back; the chart takes what room
// they leave.
void compose_ranking(Flow& flow) {
  compose_verdict(flow);  // the pictures, the figures, and whether the quotes found room there
  const Widgets& w = flow.w;
  for (wText* text : {w.verdict_heading, w.first_caption, w.first_comment, w.second_caption, w.second_comment})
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
  auto room_for_chart = [&](int n) {
    const std::int64_t below = lay_out_below(flow, style, 0, n) + kQuotesGap;
    return clamp_to_int32(std::max<std::int64_t>(content_foot(flow) - chart.y - below, 0));
  };
  while (quotes > 2 && chart.ColumnsFor(count, room_for_chart(quotes)) > 2) --quotes;
  chart.max_height = room_for_chart(quotes);
  fill_chart(flow);
  chart.Show();
  lay_out_below(flow, style, std::int64_t{chart.y} + chart.height + kQuotesGap, quotes);
  if (quotes > 0) show_quotes(flow, quotes);
  w.ranking_button->Show();
  orient_ranking(flow);
}

void hide_ranking_and_quotes(Flow& flow) {
  flow.w.ranking_button->Hide();
  flow.w.ranking_heading->Hide();
  flow.w.ranking_chart->Hide();
  hide_quotes(flow);
}

}  // namespace vorlix
