// The window's identity on the desktop, read back from the X server as a
// dock reads it: the class that the desktop entry names, and the icon.
#include <gtest/gtest.h>

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/window_identity.h"
#include "app_rig.h"

namespace vorlix {
namespace {

using testing::DataRoot;
using testing::WindowRig;

const std::filesystem::path kDist = VORLIX_DIST;
constexpr const char* kClassVariable = "SDL_VIDEO_X11_WMCLASS";

// The value of a key of the desktop entry's main group.
std::string desktop_entry_value(const std::string& key) {
  std::ifstream in(kDist / (std::string(kAppId) + ".desktop"));
  for (std::string line; std::getline(in, line) && line.rfind("[Desktop Action", 0) != 0;)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

struct XWindow {
  Display* display = nullptr;
  Window window = 0;
};

XWindow x_window_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

// WM_CLASS: the instance name and the class name.
std::optional<std::pair<std::string, std::string>> window_class(const XWindow& x) {
  XClassHint hint{};
  if (XGetClassHint(x.display, x.window, &hint) == 0) return std::nullopt;
  std::pair<std::string, std::string> names{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
  XFree(hint.res_name);
  XFree(hint.res_class);
  return names;
}

// _NET_WM_ICON: width, height, then one ARGB value a pixel, rows from the top.
std::vector<unsigned long> window_icon(const XWindow& x) {
  const Atom icon = XInternAtom(x.display, "_NET_WM_ICON", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x.display, x.window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &left,
                         &data) != Success ||
      data == nullptr)
    return {};
  // Xlib hands 32-bit items over as longs, sign-extended.
  const auto* values = reinterpret_cast<const unsigned long*>(data);
  std::vector<unsigned long> out;
  for (unsigned long i = 0; i < count; ++i) out.push_back(values[i] & 0xffffffffUL);
  XFree(data);
  return out;
}

// The icon file of the icon theme as ARGB values, rows from the top.
std::vector<unsigned long> icon_file_argb(const std::filesystem::path& file, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
  image.format = PNG_FORMAT_ARGB;
  std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  width = int(image.width), height = int(image.height);
  std::vector<unsigned long> argb;
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
    argb.push_back((unsigned long)bytes[i] << 24 | (unsigned long)bytes[i + 1] << 16 | bytes[i + 2] << 8 | bytes[i + 3]);
  return argb;
}

// The window's class is the desktop entry's id and StartupWMClass (how a dock
// groups the window with its launcher), unless the user named another class;
// either way the variable SDL reads it from is as it was before.
TEST(Identity, TheWindowCarriesTheDesktopEntrysClass) {
  ASSERT_EQ(desktop_entry_value("StartupWMClass"), kAppId);
  const struct {
    const char* preset;  // the user's SDL_VIDEO_X11_WMCLASS; null: unset
    std::string expected;
  } cases[] = {{nullptr, kAppId}, {"their.own.Class", "their.own.Class"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset ? c.preset : "unset");
    if (c.preset)
      setenv(kClassVariable, c.preset, 1);
    else
      unsetenv(kClassVariable);
    DataRoot root;
    WindowRig rig(root.path());
    const XWindow x = x_window_of(rig->window());
    ASSERT_NE(x.display, nullptr);
    const auto names = window_class(x);
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(names->first, c.expected);
    EXPECT_EQ(names->second, c.expected);
    const char* after = std::getenv(kClassVariable);
    EXPECT_EQ(after ? std::string(after) : "(unset)", c.preset ? c.preset : "(unset)");
    unsetenv(kClassVariable);
  }
}

// The window's icon is the icon theme's 128-pixel icon, pixel for pixel,
// transparency included.
TEST(Identity, TheWindowCarriesTheApplicationIcon) {
  DataRoot root;
  WindowRig rig(root.path());
  const XWindow x = x_window_of(rig->window());
  ASSERT_NE(x.display, nullptr);
  const std::vector<unsigned long> property = window_icon(x);
  int width = 0, height = 0;
  const std::vector<unsigned long> expected = icon_file_argb(kDist / "icons/128.png", width, height);
  ASSERT_EQ(width, 128);
  ASSERT_EQ(property.size(), 2 + expected.size());
  EXPECT_EQ(property[0], 128u);
  EXPECT_EQ(property[1], 128u);
  const auto [file, window] = std::mismatch(expected.begin(), expected.end(), property.begin() + 2);
  EXPECT_TRUE(file == expected.end()) << "the icon's pixels differ from pixel " << (file - expected.begin())
                                      << ": " << std::hex << *file << " in the file, " << *window << " shown";
  EXPECT_EQ(expected.front() >> 24, 0u) << "the icon's corner is transparent";
}

}  // namespace
}  // namespace vorlix
