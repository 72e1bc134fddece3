// 20 000 random mouse events through the main window's handlers, the timer
// ticking between them: every button (also those the program ignores),
// moves, presses, releases and clicks anywhere in the window, with random
// Shift, Alt and Ctrl. Nothing may crash or trip the sanitizers, and the
// heap may not grow by more than 1 MiB after the first thousand events;
// leaks are found by the leak checker at exit.
//
// Runs under tests/toolkit/gl/with_xvfb.sh; VORLIX_SHIPPED_DATA names the
// data folder.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/desktop_platform.h"
#include "shell/main_window.h"

#if defined(__SANITIZE_ADDRESS__)
#define VORLIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLIX_ASAN 1
#endif
#endif
#ifdef VORLIX_ASAN
// The sanitizer runtime's count of the bytes it has handed out and not had
// back (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vorlix {
namespace {

constexpr int kEvents = 20000;
constexpr int kWarmUp = 1000;
constexpr std::size_t kAllowedGrowth = 1 << 20;
// A small window keeps 20 000 ticks of software rendering quick; the
// routing and the flow do not depend on the size.
constexpr int kWidth = 640;
constexpr int kHeight = 352;

// Bytes the program holds on the heap now.
std::size_t heap_in_use() {
#ifdef VORLIX_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

std::filesystem::path shipped_data() {
  const char* data = std::getenv("VORLIX_SHIPPED_DATA");
  return data ? data : "data";
}

// Random mouse input over the whole client area.
class RandomMouse {
 public:
  RandomMouse(MainWindow& window, std::uint32_t seed) : window_(window), random_(seed) {}

  // One event, or a press and release at one spot (a click) counted as one.
  void next() {
    const int x = pick(0, kWidth - 1), y = pick(0, kHeight - 1);
    const std::uint16_t mods = modifiers();
    switch (pick(0, 4)) {
      case 0:
      case 1: window_.MouseMove(mods, x, y); break;
      case 2: window_.MouseDown(button(), mods, x, y); break;
      case 3: window_.MouseUp(button(), mods, x, y); break;
      default: {
        const int b = button();
        window_.MouseDown(b, mods, x, y);
        window_.MouseUp(b, mods, x, y);
      }
    }
  }

 private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // Left seven times in eight, so that the questionnaire moves on faster than
  // the right and back buttons take answers back; else right, middle and the
  // two extra buttons, which the program passes on as 0.
  int button() {
    static constexpr int kOthers[] = {SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1, SDL_BUTTON_X2};
    return pick(0, 7) != 0 ? SDL_BUTTON_LEFT : kOthers[pick(0, 3)];
  }
  std::uint16_t modifiers() {
    const int bits = pick(0, 7);
    return std::uint16_t(((bits & 1) ? KMOD_LSHIFT : 0) | ((bits & 2) ? KMOD_LALT : 0) | ((bits & 4) ? KMOD_RCTRL : 0));
  }

  MainWindow& window_;
  std::mt19937 random_;
};

// Keeps the loaded Mesa driver in memory until the process ends. SDL unloads
// it when the window goes, and the blocks the driver leaves at its own
// teardown could then not be named in the leak report, nor suppressed
// (lsan.supp): a leak of the program's own would be lost among them.
void pin_gl_driver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

TEST(Soak, RandomMouseWithTheTimerTicking) {
  // Clicks choose tests on the introduction: the choice is kept in a
  // configuration folder of the test's own, never the user's.
  std::string folder = (std::filesystem::temp_directory_path() / "vorlix-soak-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  struct Remove {
    std::string path;
    ~Remove() { std::filesystem::remove_all(path); }
  } remove{folder};
  DesktopPlatform platform(false, {}, [&folder](const char* name) -> const char* {
    return std::strcmp(name, "XDG_CONFIG_HOME") == 0 || std::strcmp(name, "HOME") == 0 ? folder.c_str() : nullptr;
  });
  WindowOptions options;
  options.platform = &platform;
  options.data_root = shipped_data();
  options.client_width = kWidth;
  options.client_height = kHeight;
  options.start_timer = false;
  int messages = 0, links = 0, states_seen = 0;
  options.show_message = [&](const char*, const char*) { ++messages; };
  options.open_link = [&](const char*) { ++links; };
  MainWindow window(options);
  ASSERT_TRUE(window.ok()) << window.error() << " (run through with_xvfb.sh)";
  pin_gl_driver();
  window.Paint();
  ASSERT_TRUE(window.interface_built());

  RandomMouse mouse(window, 20240611);
  std::size_t after_warm_up = 0;
  std::vector<bool> seen(8, false);  // states -4 to 3
  for (int i = 0; i < kEvents; ++i) {
    mouse.next();
    window.TimerTick();
    if (i + 1 == kWarmUp) after_warm_up = heap_in_use();
    const int state = window.flow()->current_state;
    if (state >= -4 && state <= 3 && !seen[state + 4]) seen[state + 4] = true, ++states_seen;
  }
  const std::size_t at_end = heap_in_use();

  EXPECT_EQ(messages, 0);
  EXPECT_GE(states_seen, 6) << "the random input hardly left the first screens";
  EXPECT_LE(at_end, after_warm_up + kAllowedGrowth)
      << "the heap grew from " << after_warm_up << " to " << at_end << " bytes";
  std::printf("soak: %d events, %lld frames, %d links opened, heap %zu bytes after %d events, %zu at the end\n",
              kEvents, static_cast<long long>(window.frames_drawn()), links, after_warm_up, kWarmUp, at_end);
}

}  // namespace
}  // namespace vorlix
