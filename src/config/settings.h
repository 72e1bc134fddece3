// The settings and the 29 text styles, with their built-in defaults.
//
// Module start-up builds one Configuration with the defaults; the
// configuration file may change it once, before the knowledge base is
// loaded; after that everything only reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace vorlix {

struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// One look of a text: eight 32-bit words.
struct FontStyle {
  Rgba color{255, 255, 255, 255};
  Rgba shadow{0, 0, 0, 0};
  std::int32_t shadow_dx = 0;  // no shadow while both offsets are 0
  std::int32_t shadow_dy = 0;
  std::int32_t top_slant = 0;  // glyph-sheet pixels, scaled by xscale
  float xscale = 1.0f;         // glyph scale, also of slant and letter gap
  float yscale = 1.0f;         // line pitch factor
  float lspace = 1.2f;         // gap after every glyph, glyph-sheet pixels
};

// The style of one configurable element. A field holding its "unchanged"
// value (-1, or 0 for the sizes, null for text) leaves the widget as built.
struct TextStyle {
  FontStyle primary;
  FontStyle secondary;  // the highlighted look; differs from primary only in color
  std::int32_t x = -1;
  std::int32_t y = -1;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t text_indent = -1;
  std::int32_t text_size = 0;  // bytes of the text buffer, 0 without one
  std::int32_t wspace = -1;
  // The least height of the box a press lands in, around the text: a target
  // a finger can hit; 0 leaves the widget's as it is.
  std::int32_t hit_height = 0;
  char* text = nullptr;  // NUL-terminated, text_size bytes, or null
};

struct Settings {
  std::int32_t window_width = 640;
  std::int32_t window_height = 352;
  std::int32_t undefined_delta = 0;
  bool normalize_gnf = true;
  bool analyse_answers = false;
  bool round_stats = false;
  std::int32_t variant_index = 0;
  bool signed_sum_scoring = false;
  bool range_scaled_profile = false;
  bool calculator_scoring = false;
  // The picture behind the interface, below the data root; empty for the
  // designed one (intf_gfx/backgr.jpg). A layout of other proportions names
  // its own.
  char background[64] = {};
};

inline constexpr int kStyleCount = 34;
inline constexpr int kBufferedStyles = 16;
inline constexpr int kButtonTextSize = 128;
inline constexpr int kIntroTextSize = 4096;

// The styles, in the order in which they are initialised. Those with a text
// own a buffer that holds the built-in text until the configuration replaces
// it; the buffer is the only copy of that text. The 22 first ones start in
// the plain look (white, no shadow, scale 1), which a configuration file
// sets; the later ones (the whole ranking, the answers that decided the
// verdict, the status line and small buttons), which older configuration
// files do not know, start in looks of their own that suit the shipped
// interface.
struct StyleSet {
  TextStyle wincaption, txtb_start, txtb_restart, txtb_more, txtb_result, txtb_exit, txtb_vars,
      txt_aquestion, txt_aanswer, txt_acomment, ScreenA, ScreenB, txt_intro, txtb_copy, txtb_nocopy,
      txt_copy_cap, txt_authors, txt_res_cap, txt_res_capA, txt_res_capB, txt_comm_A, txt_comm_B;
  // The button to the whole ranking and back, the ranking's heading and rows
  // (the second look marks the first two), and the answers that decided the
  // verdict: their heading with a result, their heading without one, and
  // the quotes.
  TextStyle txtb_ranking, txtb_noranking, txt_rank_cap, txt_rank_row, txt_decisive_cap, txt_closest_cap,
      txt_decisive;
  // What helps the player find their way, placed by the interface unless a
  // layout places it: the status line under the credits button, the small
  // buttons back and on to the verdict, the introduction's line on the keys,
  // and the box of the text panel (where the question before leaving
  // stands; only its place and size count).
  TextStyle txt_status, txtb_back, txtb_onward, txt_keys, panel;

  StyleSet();
  StyleSet(const StyleSet&) = delete;  // the styles point into buffers owned here
  StyleSet& operator=(const StyleSet&) = delete;

  // The style named by a configuration key, compared ignoring ASCII case;
  // null for any other name.
  TextStyle* find(std::string_view key);

  // Takes every style of `other`, each text copied into this set's own
  // buffer (cut to it), so that what points into this set stays valid.
  void copy_from(const StyleSet& other);

 private:
  std::unique_ptr<char[]> buffers_[kBufferedStyles];
};

struct Configuration {
  Settings settings;
  StyleSet styles;

  // Takes the settings and styles of `other`; see StyleSet::copy_from.
  void copy_from(const Configuration& other) {
    settings = other.settings;
    styles.copy_from(other.styles);
  }
};

// The credits heading: built in, not configurable, without a style buffer.
const char* credits_heading_text();

}  // namespace vorlix
