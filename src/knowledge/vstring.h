// VString: one owned, NUL-terminated text that may be absent.
#pragma once

#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace vorlix {

class VString {
 public:
  VString() = default;

  // Stores a copy of text, freeing the old one. When the copy cannot be
  // allocated the text becomes absent.
  void assign(std::string_view text) {
    text_.reset();
    text_.reset(new (std::nothrow) char[text.size() + 1]);
    if (!text_) return;
    std::memcpy(text_.get(), text.data(), text.size());
    text_[text.size()] = '\0';
  }
  void reset() { text_.reset(); }

  bool present() const { return text_ != nullptr; }
  // The text, or null when absent.
  const char* get() const { return text_.get(); }
  // The text, or the empty string when absent.
  const char* or_empty() const { return text_ ? text_.get() : ""; }

 private:
  std::unique_ptr<char[]> text_;
};

}  // namespace vorlix
