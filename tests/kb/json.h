// A strict reader of the JSON that vorlix-kb writes (integers only), for
// checking its output member by member.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix::testing {

struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  std::int64_t number = 0;
  std::string text;  // UTF-8
  std::vector<Json> items;         // an array's elements, or an object's member values
  std::vector<std::string> names;  // an object's member names, parallel to items

  // The member of that name; a null value when there is none.
  const Json& operator[](std::string_view name) const {
    static const Json missing;
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return items[i];
    return missing;
  }
  const Json& operator[](std::size_t i) const { return items.at(i); }
  bool is_null() const { return kind == Kind::kNull; }
  const std::vector<std::string>& keys() const { return names; }
  // The value written compactly again, for comparing arrays: [3,null,"x"].
  std::string flat() const;
};

// nullopt unless text is exactly one JSON value (white space around it allowed).
std::optional<Json> parse_json(std::string_view text);

}  // namespace vorlix::testing
