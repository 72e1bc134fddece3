// Reads the input as a configuration file; every text buffer must stay
// NUL-terminated within its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "config/config_file.h"

namespace {

void check(const vorlix::TextStyle& style) {
  if (!style.text) return;
  if (std::memchr(style.text, '\0', style.text_size) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorlix::Configuration config;
  vorlix::ByteStream stream(data, size);
  vorlix::read_config(config, stream);
  const vorlix::StyleSet& s = config.styles;
  for (const vorlix::TextStyle* style : {&s.wincaption, &s.txtb_start, &s.txtb_restart, &s.txtb_more,
                                         &s.txtb_result, &s.txtb_exit, &s.txt_intro, &s.txtb_copy,
                                         &s.txtb_nocopy})
    check(*style);
  return 0;
}
