// Run-time conversion of Windows-1251 byte strings for output.
#pragma once

#include <string>
#include <string_view>

namespace vorlix {

// Appends the UTF-8 form of a code point of the Basic Multilingual Plane.
void append_utf8(std::string& out, char32_t cp);

// The UTF-8 form of a Windows-1251 string. The one unassigned byte (0x98)
// becomes U+FFFD; nothing fails.
std::string cp1251_to_utf8(std::string_view cp1251);

// The Windows-1251 form of a UTF-8 string, for showing outside text (a file
// path) in the program's font. A character Windows-1251 lacks becomes '?', and
// so does each byte that does not begin a well-formed UTF-8 sequence; nothing
// fails.
std::string utf8_to_cp1251(std::string_view utf8);

}  // namespace vorlix
