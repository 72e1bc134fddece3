#include "app/data_root.h"

#include <system_error>

namespace vorlix {

namespace {

bool holds_interface_pictures(const std::filesystem::path& dir) {
  std::error_code error;
  return std::filesystem::is_directory(dir / "intf_gfx", error);
}

}  // namespace

std::filesystem::path find_data_root(const std::filesystem::path& executable) {
  std::error_code error;
  std::filesystem::path cwd = std::filesystem::current_path(error);
  if (!error && holds_interface_pictures(cwd)) return cwd;

  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
  if (error) exe = std::filesystem::absolute(executable, error);
  std::filesystem::path bin = exe.parent_path();
  for (const char* relative : {"../data", VORLIX_DATA_FROM_BIN}) {
    std::filesystem::path candidate = (bin / relative).lexically_normal();
    if (holds_interface_pictures(candidate)) return candidate;
  }
  return cwd;
}

}  // namespace vorlix
