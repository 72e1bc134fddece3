/*
 * SetRows copies the rows and calls Layout, which takes the row height from the font, chooses
 * columns through ColumnsFor, counts the rows that fit and measures texts with LineWidth. Draw,
 * also reached through OnEvent's draw event, fills each shown row's bar and draws its label and
 * value, setting the font's looks per row and restoring them afterwards.
 */
#include "toolkit/bar_chart.h"

#include <algorithm>
#include <cassert>

#include "toolkit/clamp.h"

namespace vorlix {

wBarChart::wBarChart(const UiHost& host, gFont* font)
    : font(font), state_(host.state), renderer_(host.renderer), fill_(host.renderer) {
  assert(font != nullptr && "a chart needs its font");
}

void wBarChart::Release(bool all_following) {
  ReleaseLinks(all_following);
  fill_.Release();
}

float wBarChart::LineWidth(const char* text, const FontStyle& look) const {
  if (text == nullptr) return 0;
  float pen = 0, reach = 0;
  for (const unsigned char* b = reinterpret_cast<const unsigned char*>(text); *b != 0; ++b) {
    if (*b <= 8) continue;  // colour codes draw nothing
    const float w = font->glyph_width[*b] * look.xscale;
    // Two glyphs of width 5, xscale 1, lspace 1, no slant or shadow: pen becomes 5+1=6 and reach
    // ends at 6+5=11, the trailing spacing left out.
    reach = std::max(reach, pen + float(look.top_slant) * look.xscale + w + float(std::max(look.shadow_dx, 0)));
    pen += w + look.lspace * look.xscale;
  }
  return reach;
}

// ---------------------------------------------------------------- layout

void wBarChart::SetRows(const Row* rows, int count) {
  row_count = std::clamp(count, 0, kMaxRows);
  // A negative count copies nothing and one above kMaxRows is cut, so rows_ never overflows.
  std::copy_n(rows, row_count, rows_);
  Layout();
  request_repaint(state_);
}

std::int32_t wBarChart::Pitch() const {
  // At least 1, so Layout and ColumnsFor never divide by zero.
  return std::max(1, trunc_to_int32(font->line_height * std::max(primary.yscale, secondary.yscale)));
}

int wBarChart::ColumnsFor(int count, std::int32_t most_height) const {
  const std::int64_t fitting = std::max<std::int64_t>(most_height, 0) / Pitch();
  int n = 1;
  while (n < kMaxColumns && std::int64_t{count + n - 1} / n > fitting) ++n;
  return n;
}

void wBarChart::Layout() {
  row_pitch = Pitch();
  const std::int64_t fitting = std::max<std::int64_t>(max_height, 0) / row_pitch;
  columns = ColumnsFor(row_count, max_height);
  // Past kMaxColumns a column is cut to what fits: 10 rows with 3 fitting gives 3 columns of 3, so
  // 9 are shown.
  rows_per_column = int(std::min<std::int64_t>((row_count + columns - 1) / columns, fitting));
  shown_rows = std::min(row_count, rows_per_column * columns);
  height = clamp_to_int32(std::int64_t{rows_per_column} * row_pitch);
  label_width = value_width = 0;
  for (int i = 0; i < shown_rows; ++i) {
    const FontStyle& look = rows_[i].marked ? secondary : primary;
    label_width = std::max(label_width, LineWidth(rows_[i].label, look));
    value_widths_[i] = LineWidth(rows_[i].value, look);
    value_width = std::max(value_width, value_widths_[i]);
  }
}

// ---------------------------------------------------------------- drawing

void wBarChart::Show() {
  visible = true;
  request_repaint(state_);
}

void wBarChart::Hide() {
  visible = false;
  request_repaint(state_);
}

// The bar from the column's left over the line (its last unit left free, to
// part it from the next), dim in the look's colour; the label at the
// column's left and the value ending at its right over it.
void wBarChart::DrawRow(int i, float left, float top, float column_width) {
  const Row& row = rows_[i];
  const FontStyle& look = row.marked ? secondary : primary;
  const float length = column_width * std::clamp(row.fraction, 0.0f, 1.0f);
  if (length >= 1) {
    Rgba bar = look.color;
    // A look alpha of 255 with bar_alpha 64 gives 64.
    bar.a = std::uint8_t(bar.a * bar_alpha / 255);
    fill_.Fill(bar, left, top, length, float(row_pitch - 1));
  }
  renderer_.bind_texture(font->sheet->texture);
  font->current = font->restore = look;
  font->DrawString(trunc_to_int32(left), trunc_to_int32(top), row.label, 1 << 30);
  const float value_left = left + column_width - value_widths_[i];
  font->DrawString(trunc_to_int32(value_left), trunc_to_int32(top), row.value, 1 << 30);
}

void wBarChart::Draw() {
  if (!visible || rows_per_column <= 0) return;
  // DrawRow overwrites the font's looks, so the caller's restore look is put back after the rows.
  const FontStyle kept = font->restore;
  // Width 300, 3 columns, gap 12: each column is (300-24)/3 = 92.
  const float column_width = (float(width) - float(columns - 1) * float(column_gap)) / float(columns);
  for (int i = 0; i < shown_rows; ++i) {
    const int column = i / rows_per_column, line = i % rows_per_column;
    const float left = float(x) + float(column) * (column_width + float(column_gap));
    DrawRow(i, left, float(std::int64_t{y} + std::int64_t{line} * row_pitch), column_width);
  }
  font->current = font->restore = kept;
}

void wBarChart::OnEvent(const CtlEvent& event) {
  if (event.kind == CtlEvent::kDraw) Draw();
}

}  // namespace vorlix
