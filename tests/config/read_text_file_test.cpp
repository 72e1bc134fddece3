// Reading a configuration or knowledge base file: UTF-8 is converted to the
// Windows-1251 the readers take, everything else is read byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/byte_stream.h"
#include "text/cp1251.h"
#include "../toolkit/fixtures.h"

namespace vorlix {
namespace {

using namespace vorlix::literals;

// One round trip: the bytes written to the file, the bytes read_text_file must return, and the
// notes it must leave (whether the file was taken as UTF-8, and which characters had no
// Windows-1251 form).
struct Case {
  const char* what;
  std::string file;
  std::string read;
  bool utf8;
  std::vector<UnmappedCharacter> unmapped;
};

TEST(ReadTextFile, ConvertsUtf8AndKeepsEverythingElseByteForByte) {
  const std::string russian = "? \"Летаете?\"\n: \"Да\" \"Ещё бы\" Крылья 2\n";
  // The same text through the _cp1251 literal gives the bytes a converted file must read as.
  const std::string russian_cp1251("? \"Летаете?\"\n: \"Да\" \"Ещё бы\" Крылья 2\n"_cp1251);
  // A BOM counts as UTF-8 even before pure ASCII, while plain ASCII alone does not, and a stray
  // 0xFF makes the whole file be read raw. A three-byte character Windows-1251 lacks becomes '?'.
  // It sits on the file's third line, and the note records 3 with its code point.
  const Case cases[] = {
      {"Windows-1251 byte for byte", russian_cp1251, russian_cp1251, false, {}},
      {"UTF-8 converted", russian, russian_cp1251, true, {}},
      {"a byte-order mark dropped", "\xEF\xBB\xBF" + russian, russian_cp1251, true, {}},
      {"a byte-order mark before ASCII", "\xEF\xBB\xBFimp Body horns 3\n", "imp Body horns 3\n", true, {}},
      {"a character Windows-1251 lacks", russian + "\"\xE2\x98\x83\"\n", russian_cp1251 + "\"?\"\n", true, {{3, 0x2603}}},
      {"invalid UTF-8 byte for byte", russian + "\xFF\n", russian + "\xFF\n", false, {}},
      {"plain ASCII unchanged", "imp Body horns 3\r\n", "imp Body horns 3\r\n", false, {}},
      {"empty", "", "", false, {}},
  };
  testing::TempDir dir;
  for (const Case& c : cases) {
    const std::filesystem::path path = dir.path() / "file.txt";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.file;
    TextFileNotes notes;
    notes.unmapped.push_back({99, U'x'});  // replaced, not added to
    const auto bytes = read_text_file(path, nullptr, &notes);
    ASSERT_TRUE(bytes.has_value()) << c.what;
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.read) << c.what;
    EXPECT_EQ(notes.utf8, c.utf8) << c.what;
    EXPECT_EQ(notes.unmapped, c.unmapped) << c.what;
    // Calling with neither a reason pointer nor a notes pointer must give the same bytes, so the
    // notes never change the conversion.
    EXPECT_EQ(read_text_file(path), bytes) << c.what << ", without notes";
  }
}

TEST(ReadTextFile, FailsAsReadFileBytesDoesAndLeavesTheNotes) {
  testing::TempDir dir;
  std::string why;
  TextFileNotes notes;
  notes.utf8 = true;
  // The failure reason is the one read_file_bytes gives for a directory, and utf8, set to true
  // beforehand, must still be true afterwards.
  EXPECT_EQ(read_text_file(dir.path(), &why, &notes), std::nullopt);
  EXPECT_EQ(why, "is a directory");
  EXPECT_TRUE(notes.utf8);
}

}  // namespace
}  // namespace vorlix
