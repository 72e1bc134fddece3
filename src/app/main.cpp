// Vorlix: the entry point. For now it finds the data root, reads the
// configuration over the built-in defaults and reports what it loaded.
#include <cstdio>
#include <filesystem>

#include "app/data_root.h"
#include "config/config_file.h"
#include "config/settings.h"
#include "text/convert.h"

namespace {

const char* variant_name(const vorlix::Settings& s) {
  if (s.calculator_scoring) return "vesk";
  if (s.signed_sum_scoring) return "selka";
  return s.range_scaled_profile ? "alt_varno" : "varno";
}

}  // namespace

int main(int, char** argv) {
  using namespace vorlix;
  static Configuration config;
  std::filesystem::path root = find_data_root(argv[0]);
  std::filesystem::path config_file = root / kConfigPath;
  read_config(config, config_file);

  const Settings& s = config.settings;
  std::printf("data root: %s\n", root.c_str());
  std::printf("configuration: %s%s\n", config_file.c_str(),
              std::filesystem::exists(config_file) ? "" : " (absent: built-in defaults)");
  std::printf("variant: %s (index %d), logical window %d x %d\n", variant_name(s), s.variant_index,
              s.window_width, s.window_height);
  std::printf("caption: %s\n", cp1251_to_utf8(config.styles.wincaption.text).c_str());
  std::printf("start button: %s\n", cp1251_to_utf8(config.styles.txtb_start.text).c_str());
  return 0;
}
