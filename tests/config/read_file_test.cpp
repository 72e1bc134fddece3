// Reading a data file: only regular files within the limit are read, and
// anything else is refused at once with a reason, never waited on.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/byte_stream.h"
#include "../toolkit/fixtures.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

TEST(ReadFileBytes, ReadsARegularFileWhole) {
  testing::TempDir dir;
  const std::string content(40000, '\xE0');  // more than one read's chunk
  std::ofstream(dir.path() / "a.txt", std::ios::binary) << content;
  // why starts non-empty so the test can see that a successful read leaves the reason alone.
  std::string why = "untouched";
  const auto bytes = read_file_bytes(dir.path() / "a.txt", kMaxTextFileBytes, &why);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), content);
  EXPECT_EQ(why, "untouched");
  std::ofstream(dir.path() / "empty.txt", std::ios::binary);
  // An empty regular file reads as an empty vector, not nullopt, here through the form without a
  // limit or a reason pointer.
  EXPECT_EQ(read_file_bytes(dir.path() / "empty.txt"), std::vector<unsigned char>{});
}

TEST(ReadFileBytes, RefusesWhatIsNotARegularFileWithinTheLimit) {
  testing::TempDir dir;
  const fs::path fifo = dir.path() / "fifo", folder = dir.path() / "folder", zero = dir.path() / "zero",
                 big = dir.path() / "big", socket_path = dir.path() / "socket", dangling = dir.path() / "dangling";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // no writer: opening it plainly would wait forever
  fs::create_directory(folder);
  fs::create_symlink("/dev/zero", zero);  // would never end
  fs::create_symlink("absent", dangling);
  std::ofstream(big, std::ios::binary) << std::string(1001, 'x');
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // copy stops one byte short of sun_path and the address was value-initialised, so the path keeps
  // a terminating NUL even if it is cut.
  socket_path.string().copy(address.sun_path, sizeof address.sun_path - 1);
  // Binding creates the socket file at socket_path, which the reader must then refuse by its type.
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    fs::path path;
    std::size_t limit;
    const char* why;
  } cases[] = {
      {fifo, kMaxTextFileBytes, "is a FIFO, not a regular file"},
      {folder, kMaxTextFileBytes, "is a directory"},
      {zero, kMaxTextFileBytes, "is a device, not a regular file"},
      {socket_path, kMaxTextFileBytes, "is a socket, not a regular file"},
      {big, 1000, "is larger than 1000 bytes"},
      {dir.path() / "absent", kMaxTextFileBytes, "cannot be opened: No such file or directory"},
      {dangling, kMaxTextFileBytes, "is a symbolic link to 'absent', which does not exist"},
  };
  // Each refusal must give nullopt and set why to the exact message. A dangling link is reported
  // with its target rather than as a failed open, while a path that is simply absent gets the
  // system's error text.
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(read_file_bytes(c.path, c.limit, &why), std::nullopt) << c.path;
    EXPECT_EQ(why, c.why) << c.path;
  }
  ::close(listener);
  // The limit is inclusive: the 1001-byte file refused at limit 1000 is read at limit 1001.
  EXPECT_TRUE(read_file_bytes(big, 1001).has_value()) << "a file of exactly the limit is read";
}

}  // namespace
}  // namespace vorlix
