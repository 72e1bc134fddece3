#include "text/convert.h"

#include "text/cp1251.h"

namespace vorlix {

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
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

}  // namespace vorlix
