// A chart of labelled bars: one row per item, its label at the column's
// left edge and its value text ending at the right one, over a dim bar that
// spans its fraction of the column. Rows stand in as few columns (at most
// kMaxColumns) as let them all fit the height the chart may take; marked
// rows take the second look. Every row is one line: labels and values are
// drawn as they are, never wrapped. No operation fails.
#pragma once

#include <cstdint>

#include "config/settings.h"
#include "toolkit/flat_fill.h"
#include "toolkit/font.h"
#include "toolkit/tree.h"
#include "toolkit/ui_state.h"

namespace vorlix {

class wBarChart final : public ORVCTL_Base {
 public:
  static constexpr int kMaxRows = 128;
  static constexpr int kMaxColumns = 3;

  struct Row {
    const char* label = nullptr;  // not copied
    const char* value = nullptr;  // not copied
    float fraction = 0;           // 0 to 1 of the column's width
    bool marked = false;
  };

  wBarChart(const UiHost& host, gFont* font);
  ~wBarChart() override { Release(false); }
  // Also deletes the texture the bars are drawn with.
  void Release(bool all_following) override;

  // Takes the rows (at most kMaxRows; the texts are not copied) and lays
  // them out in the box: columns, rows per column, the rows that fit, and
  // the height they take.
  void SetRows(const Row* rows, int count);
  // The columns `count` rows would take within `most_height`.
  int ColumnsFor(int count, std::int32_t most_height) const;
  // Row i of those taken, 0 <= i < row_count.
  const Row& row(int i) const { return rows_[i]; }
  void Show();
  void Hide();
  void Draw();

  // The width of a one-line text in a look, as it is drawn: every glyph's
  // advance, and the slant and shadow of the last one.
  float LineWidth(const char* text, const FontStyle& look) const;

  gFont* font;
  FontStyle primary;    // unmarked rows
  FontStyle secondary;  // marked rows
  std::int32_t x = 0, y = 0, width = 0;
  std::int32_t max_height = 0;  // the most the rows may take
  std::int32_t column_gap = 12;
  bool visible = false;

  // The layout, set by SetRows.
  int row_count = 0;
  int columns = 1;
  int rows_per_column = 0;
  int shown_rows = 0;  // the rows that fit; the others are not drawn
  std::int32_t row_pitch = 0;
  std::int32_t height = 0;  // what the shown rows take
  float label_width = 0;    // the widest label
  float value_width = 0;    // the widest value
  std::uint8_t bar_alpha = 64;  // the bars' opacity, of the look's colour's

 protected:
  void OnEvent(const CtlEvent& event) override;

 private:
  void Layout();
  std::int32_t Pitch() const;
  void DrawRow(int i, float left, float top, float column_width);
  Row rows_[kMaxRows];
  float value_widths_[kMaxRows] = {};  // each row's value, measured by Layout
  UiState& state_;
  Renderer& renderer_;
  FlatFill fill_;
};

}  // namespace vorlix
