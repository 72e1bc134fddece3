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

inline constexpr int kBringUpStages = 30;
inline constexpr std::int32_t kNoticeBottom = 300;  // logical units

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

  // Gives every widget its position, looks, text, style and action.
  void configure(const Configuration& config);

  // Releases every object from the root (textures, pixel buffers); the
  // objects' storage goes with this Interface. Never fails.
  void release();

  const Widgets& widgets() const { return widgets_; }

  // A short message to the player over everything else, its last line at
  // the foot of the right-hand panel; made after the stages, hidden until
  // shown, null if it could not be made. The text is not copied.
  wText* notice = nullptr;
  void show_notice(const char* text);

  MainGraphic* image_loader = nullptr;
  gTexture8* glyph_sheet = nullptr;
  gFont* interface_font = nullptr;
  gTexture24* caption_texture = nullptr;
  gTexture24* background_texture = nullptr;
  gTexture24* frame_texture = nullptr;
  gTexture24* picture_texture_a = nullptr;
  gTexture24* picture_texture_b = nullptr;

 private:
  template <class T, class... Args>
  T* make(ORVCTL_Base* parent, Args&&... args);
  bool create_resources(const UiHost& host);
  bool create_controls(const UiHost& host);
  bool create_screens(const UiHost& host);
  wText* make_text(const UiHost& host, bool self_drawn);
  void configure_screens(const Configuration& config);
  void configure_verdict_and_credits(const Configuration& config);

  ORVCTL_Root root_;
  std::vector<std::unique_ptr<ORVCTL_Base>> owned_;
  Widgets widgets_;
  int refuse_stage_ = -1;
  int stage_ = 0;  // stages completed, the number of the one under way
  std::string load_failure_;
};

}  // namespace vorlix
