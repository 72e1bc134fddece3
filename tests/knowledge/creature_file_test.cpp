/*
 * Tests read_creature_file, which fills the text fields and the flip flag of creatures already in
 * a KnowledgeBase from a stream of tags, keys and quoted texts. Each case starts from describe,
 * which builds a base holding Dragon at index 0 and Troll at index 1 and then reads the text. The
 * tests then compare VString fields through text_of. They cover which creature a field lands in,
 * ASCII case folding of tags and keys, escape handling, the 4096-byte cut, the flip flag and a
 * file that cannot be opened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "knowledge/creature_file.h"
#include "knowledge/knowledge_base.h"
#include "text/cp1251.h"

using namespace vorlix;
using namespace vorlix::literals;

namespace {

// A base with the creatures Dragon and Troll, then the descriptions text.
std::unique_ptr<KnowledgeBase> describe(std::string_view text) {
  // The creatures must exist before reading, because the reader only selects known keys and never
  // adds one.
  auto kb = std::make_unique<KnowledgeBase>();
  add_creature(*kb, "Dragon");
  add_creature(*kb, "Troll");
  ByteStream stream(text);
  read_creature_file(*kb, stream);
  return kb;
}

// Maps an absent field to "<absent>", so an absent field can be told from a present empty one, as
// in the last selection case.
std::string text_of(const VString& s) { return s.present() ? s.get() : "<absent>"; }

}  // namespace

TEST(CreatureFile, WorkedExampleFillsFourFields) {
  // The backslash escapes are resolved on reading: \n becomes a carriage return and a doubled
  // backslash a single one. The cp1251 name is kept byte for byte.
  auto kb = describe(std::string("<creature> Dragon <name> \"") + "Дракон"_cp1251.c_str()
                     + "\" <longdesc> \"Big\\nand old\" <image> \"intf_gfx\\\\dragon.jpg\" <flipsec> yes");
  const Creature& d = kb->creatures[0];
  EXPECT_EQ(text_of(d.name), "Дракон"_cp1251.c_str());
  EXPECT_EQ(text_of(d.long_description), "Big\rand old");
  EXPECT_EQ(text_of(d.image), "intf_gfx\\dragon.jpg");
  EXPECT_TRUE(d.flip_on_second_screen);
  EXPECT_EQ(text_of(d.short_description), "<absent>");
  // Troll is never selected, so its fields keep their absent start state.
  EXPECT_EQ(text_of(kb->creatures[1].name), "<absent>");
}

TEST(CreatureFile, FieldsGoOnlyToASelectedKnownCreature) {
  struct Case {
    const char* what;
    const char* text;
    const char* dragon_name;
    const char* troll_name;
  } cases[] = {
      {"before the first creature tag", "<name> X <creature> Troll <name> T", "<absent>", "T"},
      {"after an unknown key, until a known one", "<creature> Dragon <creature> Orc <name> X <creature> troll <name> T",
       "<absent>", "T"},
      {"tags and keys in any ASCII case", "<CREATURE> dRaGoN <Name> D", "D", "<absent>"},
      {"a quoted key", "<creature> \"Dragon\" <name> 'D'", "D", "<absent>"},
      {"described twice, the later value wins", "<creature> Dragon <name> A <creature> Troll <name> T "
                                                "<creature> Dragon <name> B", "B", "T"},
      {"an unknown tag consumes only itself", "<creature> Dragon <nick> <name> D", "D", "<absent>"},
      {"an unknown word consumes only itself", "<creature> Dragon nick <name> D", "D", "<absent>"},
      {"a field tag at the end stores an empty text", "<creature> Dragon <name>", "", "<absent>"},
  };
  // Each case reads into a fresh base, so no value carries over from an earlier case.
  for (const Case& c : cases) {
    auto kb = describe(c.text);
    EXPECT_EQ(text_of(kb->creatures[0].name), c.dragon_name) << c.what;
    EXPECT_EQ(text_of(kb->creatures[1].name), c.troll_name) << c.what;
    EXPECT_EQ(kb->creature_count, 2) << c.what;  // a key never adds a creature
  }
}

TEST(CreatureFile, FlipFlagFollowsTheLastValue) {
  struct Case {
    const char* text;
    bool flip;
  } cases[] = {
      {"<creature> Dragon <flipsec> yes", true},
      {"<creature> Dragon <flipsec> YES", true},
      {"<creature> Dragon <flipsec> \"Yes\"", true},
      {"<creature> Dragon <flipsec> yes <flipsec> no", false},
      {"<creature> Dragon <flipsec> yes <flipsec> true", false},
      {"<creature> Dragon <flipsec> yess", false},
  };
  // Only the word yes sets the flag, in any ASCII case, quoted or not. A later flipsec replaces
  // it, and "true" or "yess" count as no.
  for (const Case& c : cases) EXPECT_EQ(describe(c.text)->creatures[0].flip_on_second_screen, c.flip) << c.text;
}

TEST(CreatureFile, TextsKeepMarkupBytesAndAreCutAt4096) {
  std::string long_text(5000, 'x');
  // The digit escapes become the bytes 0x02 and 0x08 and an escaped quote becomes a plain quote.
  // The 5000-byte text checks the length cut.
  auto kb = describe("<creature> Troll <shortdesc> \"\\2Red\\8 \\\"quoted\\\"\" <longdesc> \"" + long_text + "\"");
  EXPECT_EQ(text_of(kb->creatures[1].short_description), "\x02Red\x08 \"quoted\"");
  EXPECT_EQ(text_of(kb->creatures[1].long_description).size(), 4095u);  // 4096 bytes with the marker
}

TEST(CreatureFile, AMissingFileChangesNothing) {
  auto kb = std::make_unique<KnowledgeBase>();
  add_creature(*kb, "Dragon");
  // A file that cannot be opened makes the reader return false, and the base keeps its start
  // values.
  EXPECT_FALSE(read_creature_file(*kb, std::filesystem::path("/nonexistent/creabase.txt")));
  EXPECT_FALSE(kb->creatures[0].name.present());
}
