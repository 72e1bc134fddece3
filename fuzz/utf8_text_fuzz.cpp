// Reads the input as a data file's bytes the way every text reader takes
// them: UTF-8 text is converted to Windows-1251, anything else must come
// back unchanged. The conversion keeps every line on its line, lists each
// lost character within the text's lines, in order, and loses nothing
// else: when nothing is lost, the result reads back as the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "config/byte_stream.h"
#include "text/convert.h"
#include "text/cp1251.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<unsigned char> input(data, data + size);
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  vorlix::TextFileNotes notes;
  const std::vector<unsigned char> output = vorlix::text_file_as_cp1251(input, &notes);
  require(notes.utf8 == vorlix::is_utf8_text(raw));
  if (!notes.utf8) {
    require(output == input && notes.unmapped.empty());
    return 0;
  }
  require(output.size() <= input.size());
  const auto lines = std::count(input.begin(), input.end(), '\n');
  require(std::count(output.begin(), output.end(), '\n') == lines);
  int previous = 1;
  for (const vorlix::UnmappedCharacter& u : notes.unmapped) {
    require(u.line >= previous && u.line <= lines + 1 && u.code_point <= 0x10FFFF && vorlix::cp1251_byte(u.code_point) < 0);
    previous = u.line;
  }
  require(static_cast<std::size_t>(std::count(output.begin(), output.end(), '?')) >= notes.unmapped.size());
  if (notes.unmapped.empty()) {
    std::string_view text = raw.starts_with("\xEF\xBB\xBF") ? raw.substr(3) : raw;
    require(vorlix::cp1251_to_utf8(std::string_view(reinterpret_cast<const char*>(output.data()), output.size())) == text);
  }
  return 0;
}
