// The interface objects and their bring-up: created in 30 numbered stages
// and attached to the object tree, the six interface pictures loaded, and
// every widget given its place, looks, text, style and action. Needs no
// window: the textures are made through the renderer it is given.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "flow/widgets.h"
#include "toolkit/font.h"
#include "toolkit/textures.h"
#include "toolkit/tree.h"
#include "toolkit/ui_state.h"

namespace vorlix {

// Stages 0 to 29 make the designed interface; stage 30 what it adds (the
// status line, the back button, the answer marks, the question before
// leaving).
inline constexpr int kBringUpStages = 31;

class Interface {
 public:
  Interface() = default;
  Interface(const Interface&) = delete;
  Interface& operator=(const Interface&) = delete;
  // Releases the tree; the renderer the objects were made with must still work.
  ~Interface() { release(); }

  // Creates the objects of the stages in order, each attached to its parent.
  // Returns the number of stages completed: kBringUpStages when all were,
  // else the number of the stage that failed (its object is discarded, the
  // ones before stay attached). refuse_stage makes that stage's allocation
  // fail, for tests of the failure path.
  int create(const UiHost& host, int refuse_stage = -1);

  // Loads the font sheet, then the caption, frame, background and the two
  // screen pictures from the data root. False at the first that fails; the
  // later ones are not tried, and load_failure() names the file and says why.
  bool load_images(const std::filesystem::path& data_root);
  const std::string& load_failure() const { return load_failure_; }

  // Gives every widget its position, looks, text, style and action. Called
  // again for another layout, it gives them that layout's.
  void configure(const Configuration& config);

  // The picture behind the interface: the file at `path` below the data
  // root (a layout's own backdrop), loaded once; the designed one for an
  // empty path or a picture that cannot be loaded.
  void use_background(const std::filesystem::path& data_root, const char* path);

  // Releases every object from the root (textures, pixel buffers); the
  // objects' storage goes with this Interface. Never fails.
  void release();

  const Widgets& widgets() const { return widgets_; }

  // A short message to the player in the caption bar, in place of the
  // caption until restore_caption: yellow when good news, red otherwise,
  // unchanged under the pointer. The text is not copied.
  void show_caption_note(const char* text, bool good);
  void restore_caption();
  // Whether the note stands whole in the caption bar.
  bool caption_note_fits(const char* text) const;
  // The note in the caption bar, or null while the caption shows.
  const char* caption_note() const { return caption_note_; }

  // The overlay shown over everything (the question before leaving), or null
  // while none is: mouse events go to it instead of the background widget.
  ORVCTL_Base* shown_overlay() const;

  MainGraphic* image_loader = nullptr;
  gTexture8* glyph_sheet = nullptr;
  gFont* interface_font = nullptr;
  gTexture24* caption_texture = nullptr;
  gTexture24* background_texture = nullptr;
  gTexture24* frame_texture = nullptr;
  gTexture24* picture_texture_a = nullptr;
  gTexture24* picture_texture_b = nullptr;
  gTexture24* layout_background_texture = nullptr;  // a layout's own backdrop, made at stage 30

 private:
  template <class T, class... Args>
  T* make(ORVCTL_Base* parent, Args&&... args);
  bool create_resources(const UiHost& host);
  bool create_controls(const UiHost& host);
  bool create_screens(const UiHost& host);
  bool create_additions(const UiHost& host);
  void configure_additions(const Configuration& config);
  void configure_ranking(const Configuration& config);
  wText* make_text(const UiHost& host, bool self_drawn);
  void configure_screens(const Configuration& config);
  void configure_verdict_and_credits(const Configuration& config);

  ORVCTL_Root root_;
  std::vector<std::unique_ptr<ORVCTL_Base>> owned_;
  Widgets widgets_;
  int refuse_stage_ = -1;
  int stage_ = 0;  // stages completed, the number of the one under way
  std::string load_failure_;
  UiState* ui_ = nullptr;
  const char* caption_note_ = nullptr;
  // The caption as configured, given back when a note goes.
  const char* caption_text_ = nullptr;
  FontStyle caption_primary_, caption_secondary_;
  std::int32_t caption_text_x_ = 0, caption_text_y_ = 0;
};

}  // namespace vorlix
