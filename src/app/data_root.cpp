/*
 * Chooses the data root by testing candidate folders, in a fixed order, for an intf_gfx/
 * subfolder, and records which folders were tried. no_data_root_message then names exactly those
 * folders.
 */
#include "app/data_root.h"

#include <system_error>

namespace vorlix {

namespace {

bool holds_interface_pictures(const std::filesystem::path& dir) {
  std::error_code error;
  return std::filesystem::is_directory(dir / "intf_gfx", error);
}

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

}  // namespace

DataRootSearch find_data_root(const std::optional<std::filesystem::path>& current_folder,
                              const std::filesystem::path& program_folder) {
  DataRootSearch search;
  search.current_folder = current_folder;
  // When the current folder qualifies, beside_program stays empty.
  if (current_folder && holds_interface_pictures(*current_folder)) {
    search.found = current_folder;
    return search;
  }
  // Each candidate is recorded before it is tested, and the search stops at the first match.
  // lexically_normal turns "/opt/bin/../data" into "/opt/data".
  for (const char* relative : {"../data", VORLIX_DATA_FROM_BIN}) {
    std::filesystem::path candidate = (program_folder / relative).lexically_normal();
    search.beside_program.push_back(candidate);
    if (holds_interface_pictures(candidate)) {
      search.found = candidate;
      break;
    }
  }
  return search;
}

std::filesystem::path program_folder(const std::filesystem::path& argv0) {
  std::error_code error;
  // canonical resolves the links of the running program's path; on failure argv0 is made absolute
  // against the current folder.
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
  if (error) exe = std::filesystem::absolute(argv0, error);
  return exe.parent_path();
}

std::optional<std::filesystem::path> current_folder() {
  std::error_code error;
  std::filesystem::path cwd = std::filesystem::current_path(error);
  if (error) return std::nullopt;
  return cwd;
}

std::string no_data_root_message(const DataRootSearch& search) {
  std::string text = "no data root found: no intf_gfx/ folder in ";
  if (search.current_folder) text += "the current folder " + quoted(*search.current_folder) + ", nor in ";
  const std::vector<std::filesystem::path>& beside = search.beside_program;
  for (std::size_t i = 0; i < beside.size(); ++i)
    text += (i == 0 ? "" : i + 1 < beside.size() ? ", " : " or ") + quoted(beside[i]);
  return text + " beside the program; name the data root with --data DIR";
}

}  // namespace vorlix
