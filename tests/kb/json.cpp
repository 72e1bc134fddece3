/*
 * Reads JSON text into Json trees by recursive descent and writes trees back compactly. Parser
 * holds the input and a read position; value() picks a reader from the next character and nests
 * through sequence() for arrays and objects. Any reader that fails ends the whole parse with no
 * partial result. parse_json demands that one value use up the input apart from trailing white
 * space. Json::flat walks a tree through write_flat.
 */
#include "json.h"

#include "text/convert.h"

namespace vorlix::testing {

namespace {

// Each reader starts at at, moves it past what it took and returns false on the first thing it
// cannot take; a false result anywhere makes parse_json return nullopt, so the position left after
// a failure is never reused.
struct Parser {
  std::string_view in;
  std::size_t at = 0;

  void skip_space() {
    while (at < in.size() && (in[at] == ' ' || in[at] == '\n' || in[at] == '\r' || in[at] == '\t')) ++at;
  }
  // Moves past word only when the input continues with it exactly; on a mismatch at stays put,
  // which lets value() try null, true and false in turn.
  bool literal(std::string_view word) {
    if (in.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
  }
  // Appends the decoded text to out, so the caller passes an empty string. Raw bytes below 0x20
  // are refused. After a backslash, a letter found in simple maps by position onto meaning (n at
  // index 5 gives a newline); u plus four hex digits is appended as UTF-8.
  bool string(std::string& out) {
    if (!literal("\"")) return false;
    while (at < in.size() && in[at] != '"') {
      char c = in[at++];
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at >= in.size()) return false;
      char e = in[at++];
      const std::string_view simple = "\"\\/bfnrt", meaning = "\"\\/\b\f\n\r\t";
      if (std::size_t k = simple.find(e); k != simple.npos) {
        out += meaning[k];
      } else if (e == 'u' && at + 4 <= in.size()) {
        unsigned cp = std::stoul(std::string(in.substr(at, 4)), nullptr, 16);
        at += 4;
        append_utf8(out, cp);
      } else {
        return false;
      }
    }
    return literal("\"");
  }
  // Integers only: an optional minus, then at least one digit, so '-' alone fails. In 1.5 the
  // reader stops after the 1, and the '.5' left over matches no comma, closing bracket or end of
  // input, so the whole parse fails.
  bool number(std::int64_t& out) {
    std::size_t start = at;
    if (at < in.size() && in[at] == '-') ++at;
    std::size_t digits = at;
    while (at < in.size() && in[at] >= '0' && in[at] <= '9') ++at;
    if (at == digits) return false;
    out = std::stoll(std::string(in.substr(start, at - start)));
    return true;
  }
  template <typename Element>
  bool sequence(char close, Element element) {
    skip_space();
    if (literal(std::string_view(&close, 1))) return true;
    for (;;) {
      if (!element()) return false;
      skip_space();
      if (literal(std::string_view(&close, 1))) return true;
      if (!literal(",")) return false;
    }
  }
  // Chooses the kind from the first character after white space; anything not recognised is tried
  // as a number, and that also fails at the end of the input.
  bool value(Json& out) {
    skip_space();
    if (literal("null")) return out.kind = Json::Kind::kNull, true;
    if (literal("true")) return out.kind = Json::Kind::kBool, out.boolean = true, true;
    if (literal("false")) return out.kind = Json::Kind::kBool, out.boolean = false, true;
    if (at < in.size() && in[at] == '"') return out.kind = Json::Kind::kString, string(out.text);
    if (literal("[")) {
      out.kind = Json::Kind::kArray;
      return sequence(']', [&] { return value(out.items.emplace_back()); });
    }
    if (literal("{")) {
      out.kind = Json::Kind::kObject;
      // A name and a value are pushed in pairs so that names[i] stays the name of items[i], which
      // operator[] and write_flat rely on.
      return sequence('}', [&] {
        skip_space();
        if (!string(out.names.emplace_back())) return false;
        skip_space();
        return literal(":") && value(out.items.emplace_back());
      });
    }
    return out.kind = Json::Kind::kNumber, number(out.number);
  }
};

// Writes no spaces and keeps members in the order they were read; string bytes go between the
// quotes as they are.
void write_flat(const Json& j, std::string& out) {
  switch (j.kind) {
    case Json::Kind::kNull: out += "null"; break;
    case Json::Kind::kBool: out += j.boolean ? "true" : "false"; break;
    case Json::Kind::kNumber: out += std::to_string(j.number); break;
    case Json::Kind::kString: out += "\"" + j.text + "\""; break;
    case Json::Kind::kArray:
      out += '[';
      for (std::size_t i = 0; i < j.items.size(); ++i) {
        if (i) out += ',';
        write_flat(j.items[i], out);
      }
      out += ']';
      break;
    case Json::Kind::kObject:
      out += '{';
      for (std::size_t i = 0; i < j.names.size(); ++i) {
        if (i) out += ',';
        out += "\"" + j.names[i] + "\":";
        write_flat(j.items[i], out);
      }
      out += '}';
      break;
  }
}

}  // namespace

std::string Json::flat() const {
  std::string out;
  write_flat(*this, out);
  return out;
}

// Only a single value followed by nothing but white space is accepted: '1 2' and '[1]x' both give
// nullopt.
std::optional<Json> parse_json(std::string_view text) {
  Parser parser{text};
  Json out;
  if (!parser.value(out)) return std::nullopt;
  parser.skip_space();
  if (parser.at != text.size()) return std::nullopt;
  return out;
}

}  // namespace vorlix::testing
