#include "config/config_file.h"

#include <cstring>
#include <string_view>

#include "config/numbers.h"
#include "config/token_reader.h"
#include "text/ascii.h"

namespace vorlix {

namespace {

constexpr int kKeyCapacity = 127;
constexpr int kValueCapacity = 63;

bool is_close_brace(const char* token) { return std::strcmp(token, "}") == 0; }

// ------------------------------------------------------------ conversions

void set_int(std::int32_t& field, const char* value) {
  if (auto number = parse_int32(value)) field = *number;
}

void set_real(float& field, const char* value) {
  if (auto number = parse_float(value)) field = *number;
}

void set_color(std::uint8_t& field, const char* value) {
  if (auto number = parse_int32(value)) field = static_cast<std::uint8_t>(*number);  // the low 8 bits
}

void set_yes_no(bool& field, const char* value) { field = ascii_iequals(value, "yes"); }

// ---------------------------------------------------------------- settings

struct Variant {
  std::string_view word;
  std::int32_t index;
  bool range_scaled_profile, signed_sum_scoring, calculator_scoring;
};

constexpr Variant kVariants[] = {
    {"varno", 0, false, false, false},
    {"alt_varno", 0, true, false, false},
    {"selka", 1, false, true, false},
    {"vesk", 2, false, false, true},
};

struct SettingKey {
  std::string_view key;
  void (*apply)(Settings&, const char* value);
};

const SettingKey kSettingKeys[] = {
    {"window_height", [](Settings& s, const char* v) { set_int(s.window_height, v); }},
    {"window_width", [](Settings& s, const char* v) { set_int(s.window_width, v); }},
    {"undefined_delta", [](Settings& s, const char* v) { set_int(s.undefined_delta, v); }},
    {"normalize_gnf", [](Settings& s, const char* v) { set_yes_no(s.normalize_gnf, v); }},
    {"analyse_answers", [](Settings& s, const char* v) { set_yes_no(s.analyse_answers, v); }},
    {"round_stats", [](Settings& s, const char* v) { set_yes_no(s.round_stats, v); }},
    {"use_calculator", [](Settings& s, const char* v) { apply_variant(s, v); }},
};

const SettingKey* find_setting(std::string_view key) {
  for (const SettingKey& entry : kSettingKeys)
    if (ascii_iequals(key, entry.key)) return &entry;
  return nullptr;
}

// ------------------------------------------------------------ style blocks

struct BlockKey {
  std::string_view key;
  void (*apply)(TextStyle&, const char* value);  // null for the text
};

#define COLOR(name, field) {name, [](TextStyle& s, const char* v) { set_color(s.field, v); }}
#define INT(name, field) {name, [](TextStyle& s, const char* v) { set_int(s.field, v); }}
#define REAL(name, field) {name, [](TextStyle& s, const char* v) { set_real(s.field, v); }}

const BlockKey kBlockKeys[] = {
    COLOR("primary.color.r", primary.color.r),     COLOR("primary.color.g", primary.color.g),
    COLOR("primary.color.b", primary.color.b),     COLOR("primary.color.a", primary.color.a),
    COLOR("secondary.color.r", secondary.color.r), COLOR("secondary.color.g", secondary.color.g),
    COLOR("secondary.color.b", secondary.color.b), COLOR("secondary.color.a", secondary.color.a),
    COLOR("shadow.r", primary.shadow.r),           COLOR("shadow.g", primary.shadow.g),
    COLOR("shadow.b", primary.shadow.b),           COLOR("shadow.a", primary.shadow.a),
    REAL("lspace", primary.lspace),                INT("shadow.dx", primary.shadow_dx),
    INT("shadow.dy", primary.shadow_dy),           REAL("xscale", primary.xscale),
    REAL("yscale", primary.yscale),                INT("top_slant", primary.top_slant),
    INT("width", width),                           INT("height", height),
    INT("x", x),                                   INT("y", y),
    INT("text_indent", text_indent),               INT("wspace", wspace),
    {"text", nullptr},
};

#undef COLOR
#undef INT
#undef REAL

const BlockKey* find_block_key(std::string_view key) {
  for (const BlockKey& entry : kBlockKeys)
    if (ascii_iequals(key, entry.key)) return &entry;
  return nullptr;
}

// Reads a text value into the style's buffer. Returns false when the block
// ends instead (an empty token or a bare brace), leaving the text as it was.
bool read_text_value(ByteStream& stream, TextStyle& style) {
  char token[kIntroTextSize > kButtonTextSize ? kIntroTextSize : kButtonTextSize];
  int capacity = style.text_size - 1;
  if (capacity >= static_cast<int>(sizeof token)) capacity = sizeof token - 1;
  read_token(token, stream, capacity);
  if (token[0] == '\0' || is_close_brace(token)) return false;
  std::strcpy(style.text, drop_marker(token));
  return true;
}

void copy_look_to_secondary(TextStyle& style) {
  Rgba color = style.secondary.color;
  style.secondary = style.primary;
  style.secondary.color = color;
}

// Reads one block; returns when it ends (the caller then copies the look).
void read_block_fields(ByteStream& stream, TextStyle& style) {
  char key[kKeyCapacity + 1];
  char value[kValueCapacity + 1];
  for (;;) {
    read_token(key, stream, kKeyCapacity);
    if (key[0] == '\0' || is_close_brace(key)) return;
    const BlockKey* entry = find_block_key(key);  // a quoted key never matches
    if (!entry) continue;
    if (!entry->apply) {  // the text
      if (!style.text) continue;  // a style without a buffer ignores it
      if (!read_text_value(stream, style)) return;
      continue;
    }
    read_token(value, stream, kValueCapacity);
    if (value[0] == '\0' || is_close_brace(value)) return;  // the key is not applied
    entry->apply(style, drop_marker(value));
  }
}

}  // namespace

bool apply_variant(Settings& settings, const char* word) {
  for (const Variant& v : kVariants) {
    if (!ascii_iequals(word, v.word)) continue;
    settings.variant_index = v.index;
    settings.range_scaled_profile = v.range_scaled_profile;
    settings.signed_sum_scoring = v.signed_sum_scoring;
    settings.calculator_scoring = v.calculator_scoring;
    return true;
  }
  return false;
}

void read_style_block(ByteStream& stream, TextStyle& style) {
  read_block_fields(stream, style);
  copy_look_to_secondary(style);
}

void read_config(Configuration& config, ByteStream& stream) {
  char key[kKeyCapacity + 1];
  char value[kValueCapacity + 1];
  for (;;) {
    read_token(key, stream, kKeyCapacity);
    if (key[0] == '\0') return;
    std::string_view name = drop_marker(key);
    const SettingKey* setting = find_setting(name);
    TextStyle* style = setting ? nullptr : config.styles.find(name);
    if (!setting && !style) continue;  // an unknown token is skipped by itself
    read_token(value, stream, kValueCapacity);
    if (value[0] == '\0' || is_close_brace(value)) return;  // the rest of the file is ignored
    if (setting)
      setting->apply(config.settings, drop_marker(value));
    else
      read_style_block(stream, *style);  // the value stood where the opening brace is written
  }
}

void read_config(Configuration& config, const std::filesystem::path& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) return;
  ByteStream stream(bytes->data(), bytes->size());
  read_config(config, stream);
}

}  // namespace vorlix
