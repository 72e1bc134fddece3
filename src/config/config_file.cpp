/*
 * Reads a configuration as a flat stream of tokens and applies it to a Configuration. read_config
 * takes a key and looks it up first among the settings, then among the style names. It reads one
 * value and either converts it through the setting's table entry or, for a style, reads a brace
 * block of the style's own keys. Both levels use tables of case-insensitive names, each entry
 * holding a captureless lambda that writes one field and returns whether the value took effect.
 * Reading ends at an empty token or where a bare closing brace stands in place of a value; inside
 * a block, a brace in place of a key also ends it. Everything skipped or unapplied is reported to
 * the optional observer.
 */
#include "config/config_file.h"

#include <cstring>
#include <string_view>

#include "config/numbers.h"
#include "config/token_reader.h"
#include "text/ascii.h"

namespace vorlix {

namespace {

// These are passed to read_token as capacities, with buffers one byte larger for the terminator;
// the value capacity of 63 matches the 64-byte background path.
constexpr int kKeyCapacity = 127;
constexpr int kValueCapacity = 63;

bool is_close_brace(const char* token) { return std::strcmp(token, "}") == 0; }

// ------------------------------------------------------------ conversions
// Each returns whether the value took effect as written.

// A path of at most 63 bytes; false (unchanged) for an empty one.
bool set_path(char (&field)[64], const char* value) {
  // A length of 64 or more would leave no room for the terminator in field, so it is refused and
  // field keeps its old path.
  if (value[0] == '\0' || std::strlen(value) >= sizeof field) return false;
  std::strcpy(field, value);
  return true;
}

bool set_int(std::int32_t& field, const char* value) {
  auto number = parse_int32(value);
  if (number) field = *number;
  return number.has_value();
}

bool set_real(float& field, const char* value) {
  auto number = parse_float(value);
  if (number) field = *number;
  return number.has_value();
}

bool set_color(std::uint8_t& field, const char* value) {
  auto number = parse_int32(value);
  // Example: 300 stores 44 and still reports success; -1 stores 255.
  if (number) field = static_cast<std::uint8_t>(*number);  // the low 8 bits
  return number.has_value();
}

// Every word but "yes" gives false; only "yes" and "no" are taken as meant.
bool set_yes_no(bool& field, const char* value) {
  // The field is written whatever the word is: "YES" sets true, while "no" and "on" both set
  // false. Only "on" returns false, which the caller reports as read as no.
  field = ascii_iequals(value, "yes");
  return field || ascii_iequals(value, "no");
}

bool is_separator_token(const char* token) {
  // The first check is needed because strchr also finds the terminator, so an empty token would
  // otherwise count as a separator.
  return token[0] != '\0' && token[1] == '\0' && std::strchr(",;:=", token[0]) != nullptr;
}

// Tells the observer, if any, of one thing passed over.
void tell(ConfigObserver* observer, ConfigEvent event, std::size_t begin, const ByteStream& stream,
          std::string_view key, std::string_view value = {}, int capacity = 0) {
  // end is the stream position at the moment of the call, so each note is told after the tokens it
  // concerns have been read.
  if (observer) observer->note({event, begin, stream.position(), key, value, capacity});
}

// ---------------------------------------------------------------- settings

struct Variant {
  std::string_view word;
  std::int32_t index;
  // "varno" and "alt_varno" share index 0 and differ only in range_scaled_profile, so variant_word
  // must compare all four fields to tell them apart.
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
  bool (*apply)(Settings&, const char* value);  // false: the value was not taken as written
  ConfigEvent failure;                          // what a false result means
};

constexpr ConfigEvent kUnused = ConfigEvent::kValueUnused;
constexpr ConfigEvent kReadAsNo = ConfigEvent::kNotYesOrNo;

// use_calculator goes through apply_variant, so it takes a variant word rather than a yes or no.
const SettingKey kSettingKeys[] = {
    {"window_height", [](Settings& s, const char* v) { return set_int(s.window_height, v); }, kUnused},
    {"window_width", [](Settings& s, const char* v) { return set_int(s.window_width, v); }, kUnused},
    {"undefined_delta", [](Settings& s, const char* v) { return set_int(s.undefined_delta, v); }, kUnused},
    {"normalize_gnf", [](Settings& s, const char* v) { return set_yes_no(s.normalize_gnf, v); }, kReadAsNo},
    {"analyse_answers", [](Settings& s, const char* v) { return set_yes_no(s.analyse_answers, v); }, kReadAsNo},
    {"round_stats", [](Settings& s, const char* v) { return set_yes_no(s.round_stats, v); }, kReadAsNo},
    {"use_calculator", [](Settings& s, const char* v) { return apply_variant(s, v); }, kUnused},
    {"background", [](Settings& s, const char* v) { return set_path(s.background, v); }, kUnused},
};

// Linear search ignoring ASCII case; on null, read_config tries the name as a style instead.
const SettingKey* find_setting(std::string_view key) {
  for (const SettingKey& entry : kSettingKeys)
    if (ascii_iequals(key, entry.key)) return &entry;
  return nullptr;
}

// ------------------------------------------------------------ style blocks

struct BlockKey {
  std::string_view key;
  bool (*apply)(TextStyle&, const char* value);  // null for the text; false: not converted
};

// Each macro expands to one BlockKey whose captureless lambda converts to the apply function
// pointer and writes the named member path of TextStyle.
#define COLOR(name, field) {name, [](TextStyle& s, const char* v) { return set_color(s.field, v); }}
#define INT(name, field) {name, [](TextStyle& s, const char* v) { return set_int(s.field, v); }}
#define REAL(name, field) {name, [](TextStyle& s, const char* v) { return set_real(s.field, v); }}

// The shadow, scale, spacing and slant keys write only primary; secondary receives them from
// copy_look_to_secondary once the block ends, so only its colour comes from the file. "text" has
// no converter and is recognised by its null apply.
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
    INT("hit_height", hit_height),                 {"text", nullptr},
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
bool read_text_value(ByteStream& stream, TextStyle& style, ConfigObserver* observer, std::size_t begin,
                     const char* key) {
  // Sized for the larger of the two buffer sizes, so any style's text fits.
  char token[kIntroTextSize > kButtonTextSize ? kIntroTextSize : kButtonTextSize];
  // Example: a button with text_size 128 reads at most 127 bytes, and the intro with 4096 reads at
  // most 4095.
  int capacity = style.text_size - 1;
  if (capacity >= static_cast<int>(sizeof token)) capacity = sizeof token - 1;
  read_token(token, stream, capacity);
  if (token[0] == '\0' || is_close_brace(token)) {
    tell(observer, ConfigEvent::kBlockEnds, begin, stream, key, token);
    return false;
  }
  if (is_separator_token(token)) tell(observer, ConfigEvent::kSeparatorValue, begin, stream, key, token);
  if (static_cast<int>(std::strlen(token)) == capacity)
    tell(observer, ConfigEvent::kTextFull, begin, stream, key, token, capacity);
  std::strcpy(style.text, drop_marker(token));
  tell(observer, ConfigEvent::kTextSet, begin, stream, key, token);
  return true;
}

void copy_look_to_secondary(TextStyle& style) {
  // Saves secondary's colour, copies all of primary over secondary, then restores the colour, so
  // the highlighted look differs from primary only in colour.
  Rgba color = style.secondary.color;
  style.secondary = style.primary;
  style.secondary.color = color;
}

// Reads one block; returns when it ends (the caller then copies the look).
void read_block_fields(ByteStream& stream, TextStyle& style, ConfigObserver* observer) {
  char key[kKeyCapacity + 1];
  char value[kValueCapacity + 1];
  for (;;) {
    std::size_t begin = stream.position();
    read_token(key, stream, kKeyCapacity);
    // An empty key means the end of the stream; a bare brace is the block's normal end.
    if (key[0] == '\0' || is_close_brace(key)) return;
    const BlockKey* entry = find_block_key(key);  // a quoted key never matches
    if (!entry) {
      tell(observer, ConfigEvent::kUnknownBlockKey, begin, stream, key);
      continue;
    }
    if (!entry->apply) {  // the text
      // The key is skipped alone, so the token after it is then read as the next key.
      if (!style.text) {  // a style without a buffer ignores it
        tell(observer, ConfigEvent::kTextWithoutBuffer, begin, stream, key);
        continue;
      }
      if (!read_text_value(stream, style, observer, begin, key)) return;
      continue;
    }
    read_token(value, stream, kValueCapacity);
    if (value[0] == '\0' || is_close_brace(value)) {  // the key is not applied
      tell(observer, ConfigEvent::kBlockEnds, begin, stream, key, value);
      return;
    }
    // The separator check follows the apply. With "x = 5", "=" is the value and set_int fails on
    // it, so the field keeps its value. "5" is then read as an unknown block key, and only the
    // separator is reported, not kValueUnused.
    bool applied = entry->apply(style, drop_marker(value));
    if (is_separator_token(value)) tell(observer, ConfigEvent::kSeparatorValue, begin, stream, key, value);
    else if (!applied) tell(observer, ConfigEvent::kValueUnused, begin, stream, key, value);
  }
}

}  // namespace

// Words are checked in table order. The first case-insensitive match writes the index and all
// three switches together, so no mix of two variants remains.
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

// data() is a C string here because each word views a NUL-terminated literal.
const char* variant_word(const Settings& settings) {
  for (const Variant& v : kVariants)
    if (settings.variant_index == v.index && settings.range_scaled_profile == v.range_scaled_profile &&
        settings.signed_sum_scoring == v.signed_sum_scoring && settings.calculator_scoring == v.calculator_scoring)
      return v.word.data();
  // Any other combination of index and switches reports the first entry.
  return kVariants[0].word.data();
}

// The copy runs however the block ended, at its closing brace or at the end of the stream.
void read_style_block(ByteStream& stream, TextStyle& style, ConfigObserver* observer) {
  read_block_fields(stream, style, observer);
  copy_look_to_secondary(style);
}

void read_config(Configuration& config, ByteStream& stream, ConfigObserver* observer) {
  char key[kKeyCapacity + 1];
  char value[kValueCapacity + 1];
  for (;;) {
    std::size_t begin = stream.position();
    read_token(key, stream, kKeyCapacity);
    // Only an empty key ends the top level; a bare brace in a key's place is skipped as an unknown
    // token.
    if (key[0] == '\0') return;
    std::string_view name = drop_marker(key);
    const SettingKey* setting = find_setting(name);
    // A setting wins over a style of the same name, since styles are searched only when no setting
    // matches.
    TextStyle* style = setting ? nullptr : config.styles.find(name);
    if (!setting && !style) {  // an unknown token is skipped by itself
      tell(observer, ConfigEvent::kUnknownToken, begin, stream, key);
      continue;
    }
    read_token(value, stream, kValueCapacity);
    if (value[0] == '\0' || is_close_brace(value)) {  // the rest of the file is ignored
      tell(observer, ConfigEvent::kRestIgnored, begin, stream, key, value);
      return;
    }
    if (setting) {
      // The separator reaches the converter before it is reported. With "round_stats = yes", "="
      // is passed in and set_yes_no reads it as no; "yes" is then skipped as an unknown token.
      bool applied = setting->apply(config.settings, drop_marker(value));
      if (is_separator_token(value)) tell(observer, ConfigEvent::kSeparatorValue, begin, stream, key, value);
      else if (!applied) tell(observer, setting->failure, begin, stream, key, value);
      else tell(observer, ConfigEvent::kSettingSet, begin, stream, key, value);
    } else {
      // The value stood where the opening brace is written.
      if (std::strcmp(value, "{") != 0)
        tell(observer, is_separator_token(value) ? ConfigEvent::kSeparatorValue : ConfigEvent::kNoOpeningBrace,
             begin, stream, key, value);
      // Whatever the value was, the block is read as if it followed a brace, so its first key is
      // the token after that value.
      tell(observer, ConfigEvent::kStyleBlock, begin, stream, key, value);
      read_style_block(stream, *style, observer);
    }
  }
}

void read_config(Configuration& config, const std::filesystem::path& path) {
  auto bytes = read_text_file(path);
  if (!bytes) return;
  // bytes must outlive stream, which reads from its data.
  ByteStream stream(bytes->data(), bytes->size());
  read_config(config, stream);
}

}  // namespace vorlix
