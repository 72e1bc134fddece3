// Run-time conversions between Windows-1251 and UTF-8: for output, and for
// reading data files written in UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void append_utf8(std::string& out, char32_t cp);

// The UTF-8 form of a Windows-1251 string. The one unassigned byte (0x98)
// becomes U+FFFD; nothing fails.
std::string cp1251_to_utf8(std::string_view cp1251);

// The Windows-1251 form of a UTF-8 string, for showing outside text (a file
// path) in the program's font. A character Windows-1251 lacks becomes '?', and
// so does each byte that does not begin a well-formed UTF-8 sequence; nothing
// fails.
std::string utf8_to_cp1251(std::string_view utf8);

// ---- UTF-8 data files

// Whether text is well-formed UTF-8 throughout (no overlong form, no
// surrogate, nothing above U+10FFFF, no sequence cut at the end).
bool is_valid_utf8(std::string_view text);

// Whether the bytes of a data file are read as UTF-8: well-formed UTF-8 with
// at least one byte above 0x7F. Russian text in Windows-1251 practically
// never passes, since its letters (0xC0..0xFF) would each have to be
// followed by one of the few bytes 0x80..0xBF; plain ASCII reads the same
// either way and is left alone.
bool is_utf8_text(std::string_view bytes);

// A character of a UTF-8 text that Windows-1251 lacks, which became '?'.
struct UnmappedCharacter {
  int line;             // 1-based line of the text
  char32_t code_point;  // U+FFFD for a byte that begins no well-formed sequence
  friend bool operator==(const UnmappedCharacter&, const UnmappedCharacter&) = default;
};

// The Windows-1251 form of a UTF-8 text file: a leading byte-order mark is
// dropped and each character Windows-1251 lacks becomes '?', appended with
// its line to *unmapped when given (a byte that begins no well-formed
// sequence, too, as U+FFFD). Every line stays on its line, since line breaks
// are ASCII. Nothing fails.
std::string utf8_text_to_cp1251(std::string_view utf8, std::vector<UnmappedCharacter>* unmapped = nullptr);

}  // namespace vorlix
