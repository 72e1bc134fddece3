// A strict reader of the JSON that vorlix-kb writes (integers only), for
// checking its output member by member.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlix::testing {

struct Json {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  bool boolean = false;
  std::int64_t number = 0;
  std::string text;  // UTF-8
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;  // in the order written

  // The member of that name; a null value when there is none.
  const Json& operator[](std::string_view name) const {
    static const Json missing;
    for (const auto& [key, value] : members)
      if (key == name) return value;
    return missing;
  }
  const Json& operator[](std::size_t i) const { return items.at(i); }
  bool is_null() const { return kind == Kind::kNull; }
  std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const auto& m : members) out.push_back(m.first);
    return out;
  }
  // The value written compactly again, for comparing arrays: [3,null,"x"].
  std::string flat() const;
};

// nullopt unless text is exactly one JSON value (white space around it allowed).
std::optional<Json> parse_json(std::string_view text);

}  // namespace vorlix::testing
