// The picture of a verdict that the player keeps or shares: the verdict as
// the screen shows it, less what belongs to the screen alone.
#include <cstdio>
#include <vector>

#include "flow/flow.h"
#include "flow/orientation.h"
#include "text/cp1251.h"

namespace vorlix {

using namespace literals;

namespace {

constexpr const char* kCardTitle = "Vorlix — %s"_cp1251;

// A widget's visibility and highlight, to be given back after the picture.
struct Kept {
  wText* widget;
  bool visible, highlighted;
};

// Every text widget a verdict or its ranking may show.
std::vector<wText*> verdict_widgets(const Widgets& w) {
  std::vector<wText*> all = {w.credits_button, w.exit_button,      w.main_button,     w.status_line,
                             w.back_button,    w.verdict_button,   w.ranking_button,  w.verdict_heading,
                             w.first_caption,  w.first_comment,    w.second_caption,  w.second_comment,
                             w.ranking_heading, w.decisive_heading, w.tie_line,        w.card_title,
                             w.split_labels[0], w.split_labels[1]};
  for (wText* quote : w.decisive_quotes) all.push_back(quote);
  return all;
}

}  // namespace

void draw_result_card(Flow& flow, const std::function<void()>& draw) {
  const Widgets& w = flow.w;
  std::vector<Kept> kept;
  for (wText* widget : verdict_widgets(w)) kept.push_back({widget, widget->visible, widget->highlighted});
  const bool caption_hover = w.win_caption->hover;

  // Buttons and key hints do nothing on a picture; the pointer is not on it.
  for (wText* button : {w.credits_button, w.exit_button, w.main_button, w.status_line, w.back_button,
                        w.verdict_button, w.ranking_button})
    button->visible = false;
  // A heading that points at the button has nothing to point at.
  if (flow.quotes_pointer_shown && flow.current_state == kVerdictState) w.decisive_heading->visible = false;
  for (Kept& k : kept) k.widget->highlighted = false;
  w.win_caption->hover = false;
  char title[kStatusSize];
  std::snprintf(title, sizeof title, kCardTitle, test_name(flow.config.settings));
  w.card_title->SetText(title);
  w.card_title->visible = true;

  draw();

  for (const Kept& k : kept) {
    k.widget->visible = k.visible;
    k.widget->highlighted = k.highlighted;
  }
  w.win_caption->hover = caption_hover;
}

}  // namespace vorlix
