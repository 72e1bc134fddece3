#include "text/convert.h"

#include <algorithm>

#include "text/cp1251.h"

namespace vorlix {

namespace {

// Decodes the well-formed UTF-8 sequence at text[i] (no overlong form, no
// surrogate, at most U+10FFFF) and returns its length; 0 when there is none.
inline std::size_t decode_utf8(std::string_view text, std::size_t i, char32_t& cp) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  if (lead >= 0xC2 && lead <= 0xDF) {  // two bytes, as every Cyrillic letter: the common case first
    if (i + 1 >= text.size() || (byte(i + 1) & 0xC0) != 0x80) return 0;
    cp = (char32_t{lead & 0x1Fu} << 6) | (byte(i + 1) & 0x3F);
    return 2;
  }
  std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                     : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  cp = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

// The Windows-1251 byte of a code point, or -1: the Russian alphabet without
// Ё, which is most of a Russian text, by its place, the rest by the table.
int cp1251_byte_of(char32_t cp) {
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
  return cp1251_byte(cp);
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string cp1251_to_utf8(std::string_view cp1251) {
  std::string out;
  out.reserve(cp1251.size() * 2);
  for (char c : cp1251) {
    char32_t cp = cp1251_code_point(static_cast<unsigned char>(c));
    append_utf8(out, cp == 0 && c != 0 ? char32_t{0xFFFD} : cp);
  }
  return out;
}

std::string utf8_to_cp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    std::size_t length = decode_utf8(utf8, i, cp);
    int byte = length > 0 ? cp1251_byte_of(cp) : -1;
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += length > 0 ? length : 1;
  }
  return out;
}

// ---------------------------------------------------------------- UTF-8 data files

bool is_valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {  // most of a file
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t length = decode_utf8(text, i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool is_utf8_text(std::string_view bytes) {
  auto first_high = std::find_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  return first_high != bytes.end() && is_valid_utf8(bytes.substr(static_cast<std::size_t>(first_high - bytes.begin())));
}

std::string utf8_text_to_cp1251(std::string_view utf8, std::vector<UnmappedCharacter>* unmapped) {
  if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
  // Every character becomes one byte, so the result fits in the input's size.
  std::string out(utf8.size(), '\0');
  char* write = out.data();
  int line = 1;
  for (std::size_t i = 0; i < utf8.size();) {
    const char c = utf8[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      line += c == '\n';
      *write++ = c;
      ++i;
      continue;
    }
    char32_t cp = 0;
    std::size_t length = decode_utf8(utf8, i, cp);
    int byte = length > 0 ? cp1251_byte_of(cp) : -1;
    if (byte < 0) {
      *write++ = '?';
      if (unmapped) unmapped->push_back({line, length > 0 ? cp : char32_t{0xFFFD}});
    } else {
      *write++ = static_cast<char>(byte);
    }
    i += length > 0 ? length : 1;
  }
  out.resize(static_cast<std::size_t>(write - out.data()));
  return out;
}

}  // namespace vorlix
