// A small JSON writer for vorlix-kb's output: commas are placed by the
// writer; texts are Windows-1251 and written as UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::kb {

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}

  void begin_object() { open('{'); }
  void end_object() { close('}'); }
  void begin_array() { open('['); }
  void end_array() { close(']'); }
  // The member name of the next value (ASCII).
  void key(std::string_view name);

  void number(std::int64_t v);
  void boolean(bool v);
  void null();
  // A Windows-1251 text; bytes below 0x20 become escapes.
  void text(std::string_view cp1251);
  // A Windows-1251 text, or null when absent.
  void text_or_null(const char* cp1251) { cp1251 ? text(cp1251) : null(); }

 private:
  void open(char bracket);
  void close(char bracket);
  void separate();  // the comma before every element but the first

  std::string& out_;
  std::vector<bool> first_;  // per open bracket: no element written yet
  bool after_key_ = false;
};

}  // namespace vorlix::kb
