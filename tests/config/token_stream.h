// Reads every token of a string, for the tests of the file readers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/token_reader.h"

namespace vorlix::testing {

inline std::vector<std::string> all_tokens(std::string_view input, int capacity = 4096) {
  std::vector<std::string> tokens;
  ByteStream stream(input);
  std::vector<char> buffer(capacity + 1);
  // Every token consumes at least one byte, so input.size() + 1 calls suffice.
  for (std::size_t i = 0; i <= input.size(); ++i) {
    read_token(buffer.data(), stream, capacity);
    if (buffer[0] == '\0') break;
    tokens.emplace_back(buffer.data());
  }
  return tokens;
}

}  // namespace vorlix::testing
