/*
 * Tests the KnowledgeBase tables and read_statistics_file. The statistics text is a
 * whitespace-separated stream of records, each made of a creature, a group, a property and an
 * integer. For each record the reader finds or adds the three names by ASCII case-insensitive
 * comparison, stores the value in values[creature][property] and raises
 * group_maxima[creature][group]. The indices used show room for 64 groups, 256 properties and 128
 * creatures. The helpers value and group_maximum look names up and return -1 after recording a
 * failed expectation.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "knowledge/knowledge_base.h"
#include "knowledge/statistics_file.h"
#include "text/cp1251.h"

using namespace vorlix;
using namespace vorlix::literals;

namespace {

// The normalize_gnf setting selects how the group maxima are formed. The
// GroupMaximaFollowNormalizeGnf test compares both settings.
std::unique_ptr<KnowledgeBase> read_statistics(std::string_view text, bool normalize_gnf = true) {
  auto kb = std::make_unique<KnowledgeBase>();
  Settings settings;
  settings.normalize_gnf = normalize_gnf;
  ByteStream stream(text);
  read_statistics_file(*kb, settings, stream);
  return kb;
}

int value(const KnowledgeBase& kb, const char* key, const char* property) {
  int c = find_creature(kb, key);
  int p = find_property(kb, property);
  EXPECT_GE(c, 0) << key;
  EXPECT_GE(p, 0) << property;
  return c >= 0 && p >= 0 ? kb.values[c][p] : -1;
}

int group_maximum(const KnowledgeBase& kb, const char* key, int group) {
  int c = find_creature(kb, key);
  EXPECT_GE(c, 0) << key;
  return c >= 0 ? kb.group_maxima[c][group] : -1;
}

}  // namespace

// Only A-Z and a-z are folded. The bytes next to them, such as @ and `, differ by 0x20 but stay
// distinct, and so do cp1251 Cyrillic capitals and small letters, such as 0xC0 and 0xE0.
TEST(SameName, FoldsOnlyAsciiLetters) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Dragon", "dRAGON", true},
      {"Dragon", "Dragon", true},
      {"", "", true},
      {"Dragon", "Dragons", false},
      {"Dragons", "Dragon", false},
      {"@[\\]^_", "`{|}~\x7f", false},  // neighbours of A-Z fold to nothing
      {"Крылья"_cp1251, "крылья"_cp1251, false},
      {"Крылья"_cp1251, "Крылья"_cp1251, true},
      {"\xC0", "\xE0", false},
  };
  for (const Case& c : cases) EXPECT_EQ(same_name(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(KnowledgeBase, StartsEmptyWithItsStartValues) {
  auto kb = std::make_unique<KnowledgeBase>();
  EXPECT_EQ(kb->group_count + kb->property_count + kb->creature_count, 0);
  // Each table is checked at its last index: values and profile start as kUndefined, while
  // group_maxima and group_normalisers start as 1.
  EXPECT_EQ(kb->values[127][255], kUndefined);
  EXPECT_EQ(kb->group_maxima[127][63], 1);
  EXPECT_EQ(kb->profile[255], kUndefined);
  EXPECT_EQ(kb->group_normalisers[63], 1);
}

TEST(KnowledgeBase, ClearResetsTablesAfterUse) {
  auto kb = read_statistics("Dragon Body Wings 4\n");
  kb->profile[0] = 3;
  kb->group_normalisers[0] = 9;
  // Clearing also resets profile and group_normalisers, which a verdict run writes, not only the
  // tables filled by reading.
  clear_knowledge_base(*kb);
  EXPECT_EQ(kb->group_count + kb->property_count + kb->creature_count, 0);
  EXPECT_EQ(kb->values[0][0], kUndefined);
  EXPECT_EQ(kb->group_maxima[0][0], 1);
  EXPECT_EQ(kb->profile[0], kUndefined);
  EXPECT_EQ(kb->group_normalisers[0], 1);
  EXPECT_EQ(find_creature(*kb, "Dragon"), -1);
}

// When a table is full, add_* returns -1, but find_or_add_* still finds an existing name in any
// ASCII case. An existing property keeps its first group: P200 asked for in g5 stays in group 1. A
// property naming a new group fails when the group table is full and is not added.
TEST(KnowledgeBase, AddOperationsRefuseAtCapacity) {
  auto kb = std::make_unique<KnowledgeBase>();
  for (int i = 0; i < kMaxGroups; ++i) ASSERT_EQ(add_group(*kb, ("g" + std::to_string(i)).c_str()), i);
  EXPECT_EQ(add_group(*kb, "one more"), -1);
  EXPECT_EQ(find_or_add_group(*kb, "G7"), 7);
  // A property in a 65th group cannot be added; one in an existing group can.
  EXPECT_EQ(add_property(*kb, "p", "new group"), -1);
  EXPECT_EQ(kb->property_count, 0);
  for (int i = 0; i < kMaxProperties; ++i)
    ASSERT_EQ(add_property(*kb, ("p" + std::to_string(i)).c_str(), "g1"), i);
  EXPECT_EQ(find_or_add_property(*kb, "another", "g1"), -1);
  EXPECT_EQ(find_or_add_property(*kb, "P200", "g5"), 200);
  EXPECT_EQ(kb->properties[200].group, 1);
  for (int i = 0; i < kMaxCreatures; ++i) ASSERT_EQ(add_creature(*kb, ("c" + std::to_string(i)).c_str()), i);
  EXPECT_EQ(find_or_add_creature(*kb, "c128"), -1);
  EXPECT_EQ(find_or_add_creature(*kb, "C127"), 127);
}

// The find_* functions return the lowest index among names that fold equal. add_property with the
// unknown group Mind creates that group as index 2.
TEST(KnowledgeBase, LookupsFindTheFirstOfEqualNames) {
  auto kb = std::make_unique<KnowledgeBase>();
  EXPECT_EQ(add_group(*kb, "Body"), 0);
  EXPECT_EQ(add_group(*kb, "BODY"), 1);  // adding never searches
  EXPECT_EQ(find_or_add_group(*kb, "body"), 0);
  EXPECT_EQ(add_creature(*kb, "Orc"), 0);
  EXPECT_EQ(add_creature(*kb, "orc"), 1);
  EXPECT_EQ(find_creature(*kb, "ORC"), 0);
  EXPECT_EQ(add_property(*kb, "Wings", "Body"), 0);
  EXPECT_EQ(add_property(*kb, "wings", "Mind"), 1);
  EXPECT_EQ(find_property(*kb, "WINGS"), 0);
  EXPECT_EQ(kb->properties[1].group, 2);
}

// Names are cut to 31 bytes when stored and when looked up. So the 35-byte name with BBBB matches,
// and so does the bare 31-byte base, while 30 bytes do not.
TEST(KnowledgeBase, LongNamesAreCutTo31Bytes) {
  auto kb = std::make_unique<KnowledgeBase>();
  const std::string base(31, 'x');
  int p = add_property(*kb, (base + "AAAA").c_str(), (base + "group").c_str());
  ASSERT_EQ(p, 0);
  EXPECT_EQ(std::strlen(kb->properties[0].name), 31u);
  EXPECT_EQ(std::strlen(kb->groups[0].name), 31u);
  EXPECT_EQ(find_property(*kb, (base + "BBBB").c_str()), 0);  // same first 31 bytes
  EXPECT_EQ(find_property(*kb, base.c_str()), 0);
  EXPECT_EQ(find_property(*kb, base.substr(1).c_str()), -1);
}

// The name dragon folds into Dragon, so one creature gets both values. Its Body maximum is the
// larger magnitude, max(4, 2) = 4.
TEST(StatisticsFile, WorkedExample) {
  auto kb = read_statistics("Dragon Body Wings 4\ndragon Body claws 2\n");
  EXPECT_EQ(kb->creature_count, 1);
  EXPECT_EQ(kb->group_count, 1);
  EXPECT_EQ(kb->property_count, 2);
  EXPECT_EQ(value(*kb, "Dragon", "Wings"), 4);
  EXPECT_EQ(value(*kb, "Dragon", "claws"), 2);
  EXPECT_EQ(group_maximum(*kb, "Dragon", 0), 4);
}

TEST(StatisticsFile, FieldsAreWhitespaceSeparatedAcrossLines) {
  // Space, CR, LF, tab, VT and FF all separate fields, so records may span lines, and a leading +
  // is accepted. B never gets P2, so that value stays kUndefined.
  auto kb = read_statistics("  A G P1 1 A G\r\n\tP2\v-2\fB G P1 +3");
  EXPECT_EQ(value(*kb, "A", "P1"), 1);
  EXPECT_EQ(value(*kb, "A", "P2"), -2);
  EXPECT_EQ(value(*kb, "B", "P1"), 3);
  EXPECT_EQ(value(*kb, "B", "P2"), kUndefined);
}

TEST(StatisticsFile, ReadingStopsAtTheFirstIncompleteRecord) {
  struct Case {
    const char* what;
    const char* text;
    // Reading stops at the first record whose value does not parse or whose fields run out, and
    // the records before it are kept. A lone - with a space before its digits counts as a word.
    int creatures;  // records stored before the reading stopped, one creature each
  } cases[] = {
      {"a word instead of an integer", "A G P 1 B G P many C G P 3", 1},
      {"a sign without digits", "A G P 1 B G P - 2 C G P 3", 1},
      {"a record cut by the end", "A G P 1 B G", 1},
      {"a value cut by the end", "A G P 1 B G P", 1},
      {"an empty file", "", 0},
      {"white space only", " \r\n\t ", 0},
  };
  for (const Case& c : cases) {
    auto kb = read_statistics(c.text);
    EXPECT_EQ(kb->creature_count, c.creatures) << c.what;
    if (c.creatures > 0) {
      EXPECT_EQ(value(*kb, "A", "P"), 1) << c.what;
    }
  }
}

// In "12B", 12 is the value and B starts the next creature name.
TEST(StatisticsFile, AnIntegerEndsAtItsFirstNonDigit) {
  // The bytes after the digits begin the next field.
  auto kb = read_statistics("A G P 12B G P 7");
  EXPECT_EQ(value(*kb, "A", "P"), 12);
  EXPECT_EQ(value(*kb, "B", "P"), 7);
}

// Values beyond the int range are clamped to INT_MAX or INT_MIN. The group maximum takes the
// magnitude, and the magnitude of INT_MIN clamps to INT_MAX.
TEST(StatisticsFile, OutOfRangeValuesSaturate) {
  auto kb = read_statistics("A G P 99999999999 A G Q -99999999999 A H R -2147483648");
  EXPECT_EQ(value(*kb, "A", "P"), INT_MAX);
  EXPECT_EQ(value(*kb, "A", "Q"), INT_MIN);
  EXPECT_EQ(value(*kb, "A", "R"), INT_MIN);
  EXPECT_EQ(group_maximum(*kb, "A", 0), INT_MAX);
  EXPECT_EQ(group_maximum(*kb, "A", 1), INT_MAX);  // the magnitude of INT_MIN saturates
}

// Once 128 creatures are stored, the record for extra still adds NewGroup as group 1 and
// NewProperty as property 1, but no creature gets a value for them. The later c5 record then
// overwrites 5 with 50.
TEST(StatisticsFile, The129thCreatureIsRefusedButItsGroupAndPropertyStay) {
  std::string text;
  for (int i = 0; i < kMaxCreatures; ++i) text += "c" + std::to_string(i) + " G P " + std::to_string(i) + "\n";
  text += "extra NewGroup NewProperty 5\nc5 G P 50\n";
  auto kb = read_statistics(text);
  EXPECT_EQ(kb->creature_count, kMaxCreatures);
  EXPECT_EQ(find_creature(*kb, "extra"), -1);
  EXPECT_EQ(kb->group_count, 2);
  ASSERT_EQ(find_property(*kb, "NewProperty"), 1);
  EXPECT_EQ(kb->properties[1].group, 1);
  for (int c = 0; c < kMaxCreatures; ++c) EXPECT_EQ(kb->values[c][1], kUndefined);
  EXPECT_EQ(value(*kb, "c5", "P"), 50);  // reading goes on after the refusal
}

// DRAGON, body and WINGS fold into the first names. The Cyrillic capital and small spellings stay
// two properties, which gives 3 properties.
TEST(StatisticsFile, NamesFoldAsciiCaseOnly) {
  auto kb = read_statistics("Dragon Body Wings 1 DRAGON body WINGS 2 "
                            + std::string("Dragon Body ") + "Крылья"_cp1251.c_str() + " 3 "
                            + "Dragon Body " + "крылья"_cp1251.c_str() + " 4");
  EXPECT_EQ(kb->creature_count, 1);
  EXPECT_EQ(kb->group_count, 1);
  EXPECT_EQ(kb->property_count, 3);
  EXPECT_EQ(value(*kb, "dragon", "wings"), 2);
  EXPECT_EQ(value(*kb, "dragon", "Крылья"_cp1251), 3);
  EXPECT_EQ(value(*kb, "dragon", "крылья"_cp1251), 4);
}

// The record B Mind Wings keeps Wings in Body, so its 7 raises B's Body maximum while Mind stays
// at its start value of 1.
TEST(StatisticsFile, APropertyStaysInTheGroupOfItsFirstAppearance) {
  auto kb = read_statistics("A Body Wings 2 A Mind Wisdom 1 B Mind Wings 7");
  ASSERT_EQ(kb->group_count, 2);
  EXPECT_EQ(kb->properties[find_property(*kb, "Wings")].group, 0);
  EXPECT_EQ(value(*kb, "B", "Wings"), 7);
  EXPECT_EQ(group_maximum(*kb, "B", 0), 7);  // counts towards Body, not Mind
  EXPECT_EQ(group_maximum(*kb, "B", 1), 1);
}

// With normalize_gnf on, each maximum is the largest magnitude seen: A in G has |−7| = 7 and B in
// H has 9. With it off, these cases give the same figures capped at 5, so 7 and 9 become 5 and the
// 1s stay.
TEST(StatisticsFile, GroupMaximaFollowNormalizeGnf) {
  const char* text = "A G p 3 A G q -7 A G r 2 A H s 1 B G p 0 B G q 1 B G r -1 B H s 9 A G p 1";
  struct Case {
    bool normalize_gnf;
    int a_g, a_h, b_g, b_h;
  } cases[] = {
      {true, 7, 1, 1, 9},
      {false, 5, 1, 1, 5},
  };
  for (const Case& c : cases) {
    auto kb = read_statistics(text, c.normalize_gnf);
    SCOPED_TRACE(c.normalize_gnf);
    EXPECT_EQ(group_maximum(*kb, "A", 0), c.a_g);
    EXPECT_EQ(group_maximum(*kb, "A", 1), c.a_h);
    EXPECT_EQ(group_maximum(*kb, "B", 0), c.b_g);
    EXPECT_EQ(group_maximum(*kb, "B", 1), c.b_h);
    EXPECT_EQ(value(*kb, "A", "p"), 1);  // a later value overwrites; the maximum stays
  }
}

// A value of 32000 is stored as kUndefined, yet it still raises the group maximum to 32000.
TEST(StatisticsFile, ThirtyTwoThousandIsStoredAsUndefined) {
  auto kb = read_statistics("A G P 32000");
  EXPECT_EQ(value(*kb, "A", "P"), kUndefined);
  EXPECT_EQ(group_maximum(*kb, "A", 0), 32000);
}

// The reader returns false for a file that cannot be opened and adds nothing.
TEST(StatisticsFile, AMissingFileChangesNothing) {
  auto kb = std::make_unique<KnowledgeBase>();
  Settings settings;
  EXPECT_FALSE(read_statistics_file(*kb, settings, std::filesystem::path("/nonexistent/creastat.txt")));
  EXPECT_EQ(kb->creature_count, 0);
}
