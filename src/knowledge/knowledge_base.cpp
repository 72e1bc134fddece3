#include "knowledge/knowledge_base.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#include "knowledge/int_math.h"
#include "text/ascii.h"

namespace vorlix {

namespace {

// Copies name into a name field, cut to its first 31 bytes.
void copy_name(char (&field)[kNameSize], const char* name) {
  std::size_t size = strnlen(name, kNameSize - 1);
  std::memcpy(field, name, size);
  field[size] = '\0';
}

// FNV-1a over the name with A-Z folded, so names that are the same by
// same_name hash alike.
std::uint32_t name_hash(const char* name) {
  std::uint32_t h = 2166136261u;
  for (; *name; ++name) h = (h ^ ascii_lower(static_cast<unsigned char>(*name))) * 16777619u;
  return h;
}

// The position of the slot that holds an entry of this name, or of the
// empty slot where the probe for it ends.
template <int Slots, typename Entry, typename NameOf>
std::uint32_t probe(const NameIndex<Slots>& index, const Entry* entries, const char* cut, NameOf name_of) {
  for (std::uint32_t h = name_hash(cut);; ++h) {
    std::uint32_t at = h & (Slots - 1);
    int slot = index.slots[at];
    if (slot == 0 || same_name(name_of(entries[slot - 1]), cut)) return at;
  }
}

// The index of the first entry named name (cut to 31 bytes), or -1.
template <int Slots, typename Entry, typename NameOf>
int find_name(const NameIndex<Slots>& index, const Entry* entries, const char* name, NameOf name_of) {
  char cut[kNameSize];
  copy_name(cut, name);
  return index.slots[probe(index, entries, cut, name_of)] - 1;
}

// Enters the newly added entry i, unless an earlier entry has its name.
template <int Slots, typename Entry, typename NameOf>
void index_name(NameIndex<Slots>& index, const Entry* entries, int i, NameOf name_of) {
  std::int16_t& slot = index.slots[probe(index, entries, name_of(entries[i]), name_of)];
  if (slot == 0) slot = static_cast<std::int16_t>(i + 1);
}

template <int Slots>
void clear_index(NameIndex<Slots>& index) {
  for (std::int16_t& slot : index.slots) slot = 0;
}

const char* group_name_of(const PropertyGroup& g) { return g.name; }
const char* property_name_of(const Property& p) { return p.name; }
const char* creature_key_of(const Creature& c) { return c.key; }

}  // namespace

KnowledgeBase::KnowledgeBase() { clear_knowledge_base(*this); }

bool same_name(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char x = ascii_lower(static_cast<unsigned char>(*a));
    if (x != ascii_lower(static_cast<unsigned char>(*b))) return false;
    if (x == 0) return true;
  }
}

void clear_knowledge_base(KnowledgeBase& kb) {
  for (PropertyGroup& g : kb.groups) g.name[0] = '\0';
  for (Property& p : kb.properties) p = Property{};
  for (Creature& c : kb.creatures) c.key[0] = '\0';
  for (auto& row : kb.values)
    for (std::int32_t& v : row) v = kUndefined;
  for (auto& row : kb.group_maxima)
    for (std::int32_t& m : row) m = 1;
  for (std::int32_t& p : kb.profile) p = kUndefined;
  for (std::int32_t& n : kb.group_normalisers) n = 1;
  kb.group_count = kb.property_count = kb.creature_count = 0;
  clear_index(kb.group_index);
  clear_index(kb.property_index);
  clear_index(kb.creature_index);
}

// ---------------------------------------------------------------- groups

int add_group(KnowledgeBase& kb, const char* name) {
  if (kb.group_count == kMaxGroups) return -1;
  copy_name(kb.groups[kb.group_count].name, name);
  index_name(kb.group_index, kb.groups, kb.group_count, group_name_of);
  return kb.group_count++;
}

int find_or_add_group(KnowledgeBase& kb, const char* name) {
  int g = find_name(kb.group_index, kb.groups, name, group_name_of);
  return g >= 0 ? g : add_group(kb, name);
}

// ---------------------------------------------------------------- properties

int add_property(KnowledgeBase& kb, const char* name, const char* group_name) {
  int g = find_or_add_group(kb, group_name);
  if (g < 0 || kb.property_count == kMaxProperties) return -1;
  Property& p = kb.properties[kb.property_count];
  copy_name(p.name, name);
  p.group = g;
  index_name(kb.property_index, kb.properties, kb.property_count, property_name_of);
  return kb.property_count++;
}

int find_property(const KnowledgeBase& kb, const char* name) {
  return find_name(kb.property_index, kb.properties, name, property_name_of);
}

int find_or_add_property(KnowledgeBase& kb, const char* name, const char* group_name) {
  int p = find_property(kb, name);
  return p >= 0 ? p : add_property(kb, name, group_name);
}

// ---------------------------------------------------------------- creatures

int add_creature(KnowledgeBase& kb, const char* key) {
  if (kb.creature_count == kMaxCreatures) return -1;
  copy_name(kb.creatures[kb.creature_count].key, key);
  index_name(kb.creature_index, kb.creatures, kb.creature_count, creature_key_of);
  return kb.creature_count++;
}

int find_creature(const KnowledgeBase& kb, const char* key) {
  return find_name(kb.creature_index, kb.creatures, key, creature_key_of);
}

int find_or_add_creature(KnowledgeBase& kb, const char* key) {
  int c = find_creature(kb, key);
  return c >= 0 ? c : add_creature(kb, key);
}

// ---------------------------------------------------------------- statistics

void add_statistic(KnowledgeBase& kb, const Settings& settings, const char* creature_key,
                   const char* group_name, const char* property_name, std::int32_t value) {
  int c = find_or_add_creature(kb, creature_key);
  // Runs even when the creature was refused: the group and property stay.
  int p = find_or_add_property(kb, property_name, group_name);
  if (c < 0 || p < 0) return;
  int g = kb.properties[p].group;
  assert(g >= 0 && g < kb.group_count && "a property always has a stored group");
  std::int32_t size = magnitude(value);
  std::int32_t& maximum = kb.group_maxima[c][g];
  // Off, the maximum jumps to a full scale of 5 at the first magnitude above it.
  if (size > maximum) maximum = settings.normalize_gnf ? size : 5;
  kb.values[c][p] = value;
}

}  // namespace vorlix
