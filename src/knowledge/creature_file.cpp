#include "knowledge/creature_file.h"

#include <memory>

#include "config/token_reader.h"

namespace vorlix {

namespace {

constexpr int kTokenCapacity = 4096;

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
    case Field::kFlip: creature.flip_on_second_screen = same_name(text, "yes"); break;
  }
}

}  // namespace

void read_creature_file(KnowledgeBase& kb, ByteStream& stream) {
  auto token = std::make_unique<char[]>(kTokenCapacity + 1);
  Creature* current = nullptr;
  for (;;) {
    read_token(token.get(), stream, kTokenCapacity);
    if (token[0] == '\0') return;
    if (same_name(token.get(), "<creature>")) {
      read_token(token.get(), stream, kTokenCapacity);
      int c = find_creature(kb, drop_marker(token.get()));
      current = c >= 0 ? &kb.creatures[c] : nullptr;
      continue;
    }
    const FieldTag* tag = find_field_tag(token.get());
    if (!tag) continue;  // an unknown token consumes only itself
    read_token(token.get(), stream, kTokenCapacity);
    if (current) store_field(*current, tag->field, drop_marker(token.get()));
  }
}

bool read_creature_file(KnowledgeBase& kb, const std::filesystem::path& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) return false;
  ByteStream stream(bytes->data(), bytes->size());
  read_creature_file(kb, stream);
  return true;
}

}  // namespace vorlix
