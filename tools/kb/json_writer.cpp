/*
 * Builds JSON text in the caller's string, one call per token. Each value-writing call first goes
 * through separate, which decides on the comma from two pieces of state. first_ holds one flag per
 * open bracket, and after_key_ marks that a key's colon was just written. Closing the outermost
 * bracket ends the document with a newline. Texts are converted from Windows-1251 to UTF-8 before
 * escaping.
 */
#include "json_writer.h"

#include <cstdio>

#include "text/convert.h"

namespace vorlix::kb {

void JsonWriter::separate() {
  // The value after a key follows its colon directly. The container's flag was already cleared by
  // key, so the next member gets its comma.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!first_.empty()) {
    // In [1,2], number(1) sees the flag true and writes no comma, then clears it; number(2) writes
    // ','.
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

void JsonWriter::open(char bracket) {
  separate();
  out_ += bracket;
  first_.push_back(true);
}

void JsonWriter::close(char bracket) {
  // Needs a matching open; the flag of the closed container is dropped.
  first_.pop_back();
  out_ += bracket;
  if (first_.empty()) out_ += '\n';
}

void JsonWriter::key(std::string_view name) {
  separate();
  out_ += '"';
  out_ += name;
  out_ += "\":";
  after_key_ = true;
}

void JsonWriter::number(std::int64_t v) {
  separate();
  out_ += std::to_string(v);
}

void JsonWriter::boolean(bool v) {
  separate();
  out_ += v ? "true" : "false";
}

void JsonWriter::null() {
  separate();
  out_ += "null";
}

void JsonWriter::text(std::string_view cp1251) {
  separate();
  out_ += '"';
  // Escaping runs on the UTF-8 bytes; multibyte sequences are all 0x80 or above, so they pass
  // through unchanged.
  for (char c : cp1251_to_utf8(cp1251)) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out_ += '\\';
      out_ += c;
    } else if (c == '\n') {
      out_ += "\\n";
    } else if (c == '\r') {
      out_ += "\\r";
    } else if (c == '\t') {
      out_ += "\\t";
    } else if (byte < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out_ += escape;
    } else {
      out_ += c;
    }
  }
  out_ += '"';
}

}  // namespace vorlix::kb
