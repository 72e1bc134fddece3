// Windows-1251 text: compile-time literals and the byte/code-point tables.
//
// Built-in texts are written as readable UTF-8 in the source and become
// Windows-1251 bytes at compile time:
//
//     const char* s = "Поехали! (c)"_cp1251;
//
// The conversion runs during constant evaluation, so a literal holding a
// character that Windows-1251 cannot encode (or malformed UTF-8) does not
// compile. The result is a static, NUL-terminated char array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorlix {

// Unicode code points of the bytes 0x80..0xFF; 0 where the byte is unassigned.
inline constexpr char32_t kCp1251High[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

// The Windows-1251 byte of a code point, or -1 when it has none.
constexpr int cp1251_byte(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (int i = 0; i < 128; ++i)
    if (kCp1251High[i] == cp) return 0x80 + i;
  return -1;
}

// The code point of a Windows-1251 byte, or 0 for the unassigned byte 0x98.
constexpr char32_t cp1251_code_point(unsigned char b) {
  return b < 0x80 ? char32_t{b} : kCp1251High[b - 0x80];
}

namespace detail {

// Thrown only during constant evaluation, where it turns into a compile error
// that names the problem.
void not_encodable_in_windows_1251();
void malformed_utf8_in_literal();

// Decodes one UTF-8 sequence starting at s[i]; advances i past it.
constexpr char32_t next_code_point(const char* s, std::size_t n, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = byte(i);
  int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2
            : (lead & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0 || i + extra >= n) malformed_utf8_in_literal();
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) malformed_utf8_in_literal();
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return cp;
}

// A UTF-8 string literal as a template argument (N counts the NUL).
template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
  // Number of Windows-1251 bytes, not counting the NUL.
  constexpr std::size_t encoded_size() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < N; ++count) next_code_point(bytes, N - 1, i);
    return count;
  }
};

}  // namespace detail

// A NUL-terminated Windows-1251 byte string of fixed length.
template <std::size_t N>
struct Cp1251Text {
  char bytes[N + 1]{};
  constexpr const char* c_str() const { return bytes; }
  constexpr std::size_t size() const { return N; }
  constexpr operator const char*() const { return bytes; }
  constexpr operator std::string_view() const { return {bytes, N}; }
};

template <detail::Utf8Literal S>
constexpr auto to_cp1251() {
  Cp1251Text<S.encoded_size()> out{};
  std::size_t at = 0;
  for (std::size_t i = 0; i + 1 < sizeof(S.bytes);) {
    int b = cp1251_byte(detail::next_code_point(S.bytes, sizeof(S.bytes) - 1, i));
    if (b < 0) detail::not_encodable_in_windows_1251();
    out.bytes[at++] = static_cast<char>(b);
  }
  return out;
}

template <detail::Utf8Literal S>
inline constexpr auto cp1251_literal = to_cp1251<S>();

inline namespace literals {
// "текст"_cp1251: the Windows-1251 bytes of a UTF-8 literal, as a static array.
template <detail::Utf8Literal S>
constexpr const auto& operator""_cp1251() {
  return cp1251_literal<S>;
}
}  // namespace literals

}  // namespace vorlix
