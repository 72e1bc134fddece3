/*
 * Fills the display fields of creatures already in the knowledge base from a tagged token stream.
 * The stream reader takes tokens in order: "<creature>" plus a key selects the current creature by
 * lookup, and each field tag takes the next token as its value, which store_field writes through
 * the kFieldTags table. The path overload loads the file's bytes and hands them to the stream
 * reader.
 */
#include "knowledge/creature_file.h"

#include <memory>

#include "config/token_reader.h"

namespace vorlix {

namespace {

constexpr int kTokenCapacity = kCreatureTokenCapacity;

enum class Field { kName, kLongDescription, kShortDescription, kImage, kFlip };

struct FieldTag {
  const char* tag;
  Field field;
};

constexpr FieldTag kFieldTags[] = {
    {"<name>", Field::kName},
    {"<longdesc>", Field::kLongDescription},
    {"<shortdesc>", Field::kShortDescription},
    {"<image>", Field::kImage},
    {"<flipsec>", Field::kFlip},
};

// A linear scan of the five tags using same_name, so a tag matches whatever the ASCII case of its
// letters; any other token gives nullptr.
const FieldTag* find_field_tag(const char* token) {
  for (const FieldTag& t : kFieldTags)
    if (same_name(token, t.tag)) return &t;
  return nullptr;
}

void store_field(Creature& creature, Field field, const char* text) {
  switch (field) {
    case Field::kName: creature.name.assign(text); break;
    case Field::kLongDescription: creature.long_description.assign(text); break;
    case Field::kShortDescription: creature.short_description.assign(text); break;
    case Field::kImage: creature.image.assign(text); break;
    // True only for a value equal to "yes" by same_name; any other value sets the flag to false.
    case Field::kFlip: creature.flip_on_second_screen = same_name(text, "yes"); break;
  }
}

}  // namespace

void read_creature_file(KnowledgeBase& kb, ByteStream& stream, CreatureFileObserver* observer) {
  auto token = std::make_unique<char[]>(kTokenCapacity + 1);
  auto value = std::make_unique<char[]>(kTokenCapacity + 1);
  // Stays -1 until a key is found. A later key that is not found sets it back to -1, so the fields
  // after it are dropped and never go to the previously selected creature.
  int current = -1;
  auto tell = [&](CreatureFileEvent event, std::size_t begin, const char* text, int creature) {
    if (observer) observer->note({event, begin, stream.position(), token.get(), text, creature});
  };
  for (;;) {
    std::size_t begin = stream.position();
    read_token(token.get(), stream, kTokenCapacity);
    if (token[0] == '\0') return;
    if (same_name(token.get(), "<creature>")) {
      read_token(value.get(), stream, kTokenCapacity);
      current = find_creature(kb, drop_marker(value.get()));
      tell(CreatureFileEvent::kCreature, begin, value.get(), current);
      continue;
    }
    const FieldTag* tag = find_field_tag(token.get());
    if (!tag) {  // an unknown token consumes only itself
      tell(CreatureFileEvent::kIgnoredToken, begin, "", current);
      continue;
    }
    read_token(value.get(), stream, kTokenCapacity);
    // The value token is consumed even when no creature is selected, so it is never read as a tag.
    if (current >= 0) store_field(kb.creatures[current], tag->field, drop_marker(value.get()));
    tell(CreatureFileEvent::kField, begin, value.get(), current);
  }
}

bool read_creature_file(KnowledgeBase& kb, const std::filesystem::path& path, CreatureFileObserver* observer,
                        std::string* why) {
  auto bytes = read_text_file(path, why);
  if (!bytes) return false;
  ByteStream stream(bytes->data(), bytes->size());
  read_creature_file(kb, stream, observer);
  return true;
}

}  // namespace vorlix
