#include "knowledge/knowledge_base.h"

#include <cassert>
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

// The index of the first entry whose name field is the same as name (cut to
// 31 bytes), or -1.
template <typename Entry, typename NameOf>
int find_name(const Entry* entries, int count, const char* name, NameOf name_of) {
  char cut[kNameSize];
  copy_name(cut, name);
  for (int i = 0; i < count; ++i)
    if (same_name(name_of(entries[i]), cut)) return i;
  return -1;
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
}

// ---------------------------------------------------------------- groups

int add_group(KnowledgeBase& kb, const char* name) {
  if (kb.group_count == kMaxGroups) return -1;
  copy_name(kb.groups[kb.group_count].name, name);
  return kb.group_count++;
}

int find_or_add_group(KnowledgeBase& kb, const char* name) {
  int g = find_name(kb.groups, kb.group_count, name, group_name_of);
  return g >= 0 ? g : add_group(kb, name);
}

// ---------------------------------------------------------------- properties

int add_property(KnowledgeBase& kb, const char* name, const char* group_name) {
  int g = find_or_add_group(kb, group_name);
  if (g < 0 || kb.property_count == kMaxProperties) return -1;
  Property& p = kb.properties[kb.property_count];
  copy_name(p.name, name);
  p.group = g;
  return kb.property_count++;
}

int find_property(const KnowledgeBase& kb, const char* name) {
  return find_name(kb.properties, kb.property_count, name, property_name_of);
}

int find_or_add_property(KnowledgeBase& kb, const char* name, const char* group_name) {
  int p = find_property(kb, name);
  return p >= 0 ? p : add_property(kb, name, group_name);
}

// ---------------------------------------------------------------- creatures

int add_creature(KnowledgeBase& kb, const char* key) {
  if (kb.creature_count == kMaxCreatures) return -1;
  copy_name(kb.creatures[kb.creature_count].key, key);
  return kb.creature_count++;
}

int find_creature(const KnowledgeBase& kb, const char* key) {
  return find_name(kb.creatures, kb.creature_count, key, creature_key_of);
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
