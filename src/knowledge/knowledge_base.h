// The knowledge base: property groups, properties, creatures, the value
// matrix with its per-group maxima, and the user's profile with the group
// normalisers. Fixed-capacity tables with counts; an index is the position
// at which an entry was added.
#pragma once

#include <cstdint>

#include "config/settings.h"
#include "knowledge/vstring.h"

namespace vorlix {

inline constexpr int kMaxGroups = 64;
inline constexpr int kMaxProperties = 256;
inline constexpr int kMaxCreatures = 128;
inline constexpr int kNameSize = 32;  // a name holds at most 31 bytes and a NUL

// Marks a missing value in the value matrix and the profile. A value of 32000
// read from a file is indistinguishable from a missing one.
inline constexpr std::int32_t kUndefined = 32000;

struct PropertyGroup {
  char name[kNameSize];
};

struct Property {
  char name[kNameSize];
  std::int32_t group;  // fixed when the property is added
};

struct Creature {
  char key[kNameSize];  // the identifier all three files use
  VString name;
  VString long_description;
  VString short_description;
  VString image;  // a picture path relative to the data root
  bool flip_on_second_screen = false;
};

// An open-addressing index from names (ASCII case folded) to table indices,
// kept beside a table so that a lookup need not compare against every
// entry. It holds the first entry of each name, as a linear search finds it.
// Slots is a power of two of at least twice the table's capacity, so a probe
// always reaches an empty slot.
template <int Slots>
struct NameIndex {
  static_assert((Slots & (Slots - 1)) == 0, "a power of two");
  std::int16_t slots[Slots];  // entry index + 1; 0 is empty
};

struct KnowledgeBase {
  PropertyGroup groups[kMaxGroups];
  int group_count;
  Property properties[kMaxProperties];
  int property_count;
  Creature creatures[kMaxCreatures];
  int creature_count;
  std::int32_t values[kMaxCreatures][kMaxProperties];
  std::int32_t group_maxima[kMaxCreatures][kMaxGroups];  // always at least 1
  std::int32_t profile[kMaxProperties];
  std::int32_t group_normalisers[kMaxGroups];

  // Names change only through the add operations, which keep these current.
  NameIndex<2 * kMaxGroups> group_index;
  NameIndex<2 * kMaxProperties> property_index;
  NameIndex<2 * kMaxCreatures> creature_index;

  KnowledgeBase();  // an empty base, as clear_knowledge_base leaves it
  KnowledgeBase(const KnowledgeBase&) = delete;
  KnowledgeBase& operator=(const KnowledgeBase&) = delete;
};

// The comparison of every lookup: byte by byte, the ASCII letters A-Z equal
// to a-z, every other byte (Cyrillic letters included) exact.
bool same_name(const char* a, const char* b);

// Every table back to its start values and the counts to 0. The creatures'
// texts stay with their slots; only the keys are emptied.
void clear_knowledge_base(KnowledgeBase& kb);

// The find and add operations cut a name longer than 31 bytes to its first
// 31 bytes, then find the entry of lowest index whose name is the same by
// same_name.
// They return an index, or -1 when a table is full (nothing changes then).
int add_group(KnowledgeBase& kb, const char* name);
int find_or_add_group(KnowledgeBase& kb, const char* name);
// -1 when the group cannot be found or added, or the property table is full
// (a group added on the way stays).
int add_property(KnowledgeBase& kb, const char* name, const char* group_name);
// -1 when no property has that name; never adds.
int find_property(const KnowledgeBase& kb, const char* name);
// An existing property keeps the group of its first appearance.
int find_or_add_property(KnowledgeBase& kb, const char* name, const char* group_name);
int add_creature(KnowledgeBase& kb, const char* key);
// -1 when no creature has that key; never adds.
int find_creature(const KnowledgeBase& kb, const char* key);
int find_or_add_creature(KnowledgeBase& kb, const char* key);

// Stores one value of the statistics file, adding the creature, group and
// property as needed and raising the creature's group maximum. When the
// creature or the property cannot be added the value is dropped (a group or
// property added on the way stays).
void add_statistic(KnowledgeBase& kb, const Settings& settings, const char* creature_key,
                   const char* group_name, const char* property_name, std::int32_t value);

}  // namespace vorlix
