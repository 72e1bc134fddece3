// Finding the data root without --data: the current folder, then the data
// folders beside the program; and what is said when none holds intf_gfx/.
#include "app/data_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../toolkit/fixtures.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A tree with a current folder `cwd` and a program in prefix/bin, where
// each named folder gets an intf_gfx/ folder (or, for "file:", a file of that name).
struct Tree {
  TempDir temp;
  fs::path cwd() const { return temp.path() / "cwd"; }
  fs::path bin() const { return temp.path() / "prefix/bin"; }
  explicit Tree(const std::vector<std::string>& holding) {
    fs::create_directories(cwd());
    fs::create_directories(bin());
    for (std::string folder : holding) {
      const bool as_file = folder.rfind("file:", 0) == 0;
      if (as_file) folder.erase(0, 5);
      const fs::path dir = folder == "cwd" ? cwd() : (bin() / folder).lexically_normal();
      fs::create_directories(dir);
      if (as_file)
        std::ofstream(dir / "intf_gfx") << "not a folder";
      else
        fs::create_directory(dir / "intf_gfx");
    }
  }
};

TEST(DataRoot, TheCurrentFolderFirstThenTheBuildTreeThenTheInstallation) {
  // Where the installation's data is, from the build's layout (share/vorlix).
  Tree probe({});
  const fs::path installed = find_data_root(std::nullopt, probe.bin()).beside_program.at(1);
  const std::string installed_from_bin = installed.lexically_relative(probe.bin()).string();
  ASSERT_EQ(installed_from_bin.rfind("..", 0), 0u) << installed_from_bin;

  const struct {
    std::vector<std::string> holding;
    const char* found;  // "cwd", a folder from bin/, or null
  } cases[] = {
      {{"cwd", "../data"}, "cwd"},
      {{"../data", installed_from_bin}, "../data"},
      {{installed_from_bin}, installed_from_bin.c_str()},
      {{"file:../data", installed_from_bin}, installed_from_bin.c_str()},
      {{"file:cwd", "file:../data"}, nullptr},
      {{}, nullptr},
  };
  for (const auto& c : cases) {
    Tree tree(c.holding);
    SCOPED_TRACE(c.found ? c.found : "none");
    const DataRootSearch search = find_data_root(tree.cwd(), tree.bin());
    std::optional<fs::path> expected;
    if (c.found) expected = std::string(c.found) == "cwd" ? tree.cwd() : (tree.bin() / c.found).lexically_normal();
    EXPECT_EQ(search.found, expected);
  }
}

// Nothing found: the sentence names every folder tried and points at --data.
TEST(DataRoot, NothingFoundSaysWhereItLooked) {
  Tree tree({});
  const DataRootSearch search = find_data_root(tree.cwd(), tree.bin());
  ASSERT_FALSE(search.found.has_value());
  ASSERT_EQ(search.beside_program.size(), 2u);
  const std::string message = no_data_root_message(search);
  EXPECT_NE(message.find("the current folder '" + tree.cwd().string() + "'"), std::string::npos) << message;
  for (const fs::path& folder : search.beside_program)
    EXPECT_NE(message.find("'" + folder.string() + "'"), std::string::npos) << message;
  EXPECT_EQ(search.beside_program[0], (tree.bin() / "../data").lexically_normal());
  EXPECT_NE(message.find("intf_gfx/"), std::string::npos) << message;
  EXPECT_NE(message.find("--data DIR"), std::string::npos) << message;

  // A current folder that cannot be told (removed) is left out, not named empty.
  const DataRootSearch without_cwd = find_data_root(std::nullopt, tree.bin());
  const std::string shorter = no_data_root_message(without_cwd);
  EXPECT_EQ(shorter.find("current folder"), std::string::npos) << shorter;
  EXPECT_NE(shorter.find("'" + search.beside_program[1].string() + "'"), std::string::npos) << shorter;
}

// The program's folder is the running executable's, links resolved.
TEST(DataRoot, TheProgramFolderIsThatOfTheRunningExecutable) {
  const fs::path folder = program_folder("elsewhere/vorlix");
  EXPECT_TRUE(folder.is_absolute());
  EXPECT_EQ(folder, fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
}  // namespace vorlix
