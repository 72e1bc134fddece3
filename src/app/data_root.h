// Where the program finds its data (config/, database/, intf_gfx/).
#pragma once

#include <filesystem>

namespace vorlix {

// The current directory when it holds intf_gfx/; else the data folder built
// or installed beside the executable (../data from its folder, or the
// installation's share/vorlix, ../share/vorlix with the usual layout) when
// one exists; else the current directory.
std::filesystem::path find_data_root(const std::filesystem::path& executable);

}  // namespace vorlix
