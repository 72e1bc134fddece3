// Where the program finds its data (config/, database/, intf_gfx/).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

// Where a data root was looked for, and the first folder found holding intf_gfx/.
struct DataRootSearch {
  std::optional<std::filesystem::path> found;
  std::optional<std::filesystem::path> current_folder;  // tried first, when known
  std::vector<std::filesystem::path> beside_program;    // tried next, in order
};

// Tries current_folder (when given), then the data folder built or installed
// beside the program: ../data from program_folder (a build tree) and the
// installation's share/vorlix (../share/vorlix with the usual layout). found
// is the first that holds intf_gfx/; empty when none does. Never fails.
DataRootSearch find_data_root(const std::optional<std::filesystem::path>& current_folder,
                              const std::filesystem::path& program_folder);

// The folder of the running program, links resolved; that of `argv0` made
// absolute when the running program cannot be read.
std::filesystem::path program_folder(const std::filesystem::path& argv0);

// The current directory; empty when it cannot be told (it was removed).
std::optional<std::filesystem::path> current_folder();

// One sentence for a search that found nothing: where it looked, and how to
// name the data root instead.
std::string no_data_root_message(const DataRootSearch& search);

}  // namespace vorlix
