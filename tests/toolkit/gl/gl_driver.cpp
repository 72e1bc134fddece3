/*
 * Walks the process's loaded modules and reopens each one whose name contains _dri.so with
 * RTLD_NOLOAD, which adds a reference without loading anything new.
 */
#include "gl/gl_driver.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace vorlix::testing {

void hold_gl_driver() {
  static bool held = false;
  if (held) return;
  held = true;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        if (std::strstr(info->dlpi_name, "_dri.so") != nullptr) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
        return 0;
      },
      nullptr);
}

}  // namespace vorlix::testing
