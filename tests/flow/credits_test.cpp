// The credits table: the fixed wording and markup bytes of all seven entries,
// around the parts each entry fills in (names, a remark, the site address),
// and the two links, with and without the authors' links.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "credits_links.h"
#include "flow/credits.h"
#include "text/cp1251.h"

using namespace vorlix;
using namespace vorlix::literals;
using vorlix::testing::kNoLinks;
using vorlix::testing::kTestLinks;

namespace {

// What stands between the fixed parts: a contributor's name (printable bytes
// only, no markup), a one-word remark, or the authors' web site address.
enum class Slot { kName, kWord, kSite };
using Piece = std::variant<std::string, Slot>;

bool fills(Slot slot, std::string_view bytes, std::string_view site) {
  if (bytes.empty()) return false;
  for (unsigned char b : bytes)
    if (b < 0x20 || (slot == Slot::kWord && b == ' ')) return false;
  return slot != Slot::kSite || bytes == site;
}

// Whether text is the pieces in order and nothing else; a slot runs up to
// the next fixed piece (or the end), and what it covers is appended to slots.
::testing::AssertionResult matches(std::string_view text, const std::vector<Piece>& pieces,
                                   std::vector<std::string>& slots, std::string_view site = "") {
  std::size_t at = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (const auto* fixed = std::get_if<std::string>(&pieces[i])) {
      if (text.substr(at, fixed->size()) != *fixed)
        return ::testing::AssertionFailure() << "fixed piece " << i << " not found at byte " << at;
      at += fixed->size();
      continue;
    }
    std::size_t end = text.size();
    if (i + 1 < pieces.size()) end = text.find(std::get<std::string>(pieces[i + 1]), at);
    if (end == std::string_view::npos) return ::testing::AssertionFailure() << "piece " << i + 1 << " missing";
    std::string_view filled = text.substr(at, end - at);
    if (!fills(std::get<Slot>(pieces[i]), filled, site))
      return ::testing::AssertionFailure() << "slot " << i << " holds \"" << filled << "\"";
    slots.emplace_back(filled);
    at = end;
  }
  if (at != text.size()) return ::testing::AssertionFailure() << "bytes left after byte " << at;
  return ::testing::AssertionSuccess();
}

std::string bytes(std::string_view s) { return std::string(s); }

}  // namespace

// Byte 6 is yellow, 7 white, 8 the entry's own colour, \n a line feed.
// Without a site entry 6 is empty; the others never change.
TEST(Credits, EveryEntryKeepsItsFixedPartsByteForByte) {
  using enum Slot;
  const std::vector<Piece> entries[kCreditsEntries] = {
      {kName, bytes(":\x07 идея"_cp1251)},
      {kName, bytes("\x07: реанимация идеи, программирование, элементы дизайна"_cp1251)},
      {kName, bytes("\x07: графика"_cp1251)},
      {kName, bytes("\x07: графика ("_cp1251), kWord, bytes("), математические разработки"_cp1251)},
      {bytes("\n\x06А также принимали посильное участие:\n"_cp1251)},
      // two blanks after the colon
      {kName, bytes("\x07:  математические разработки, консультации и альтернативный тест"_cp1251)},
      {bytes("\n\x07Сайт:\x08 "_cp1251), kSite, bytes(" \x06(к сожалению, с Нетскейпом не дружит)\x08"_cp1251)},
  };
  for (const CreditsLinks& links : {kTestLinks, kNoLinks}) {
    const CreditsTable table(links);
    for (int i = 0; i < kCreditsEntries; ++i) {
      SCOPED_TRACE("entry " + std::to_string(i) + (links.site.empty() ? " without a site" : " with a site"));
      ASSERT_NE(table[i].text, nullptr);
      std::vector<std::string> slots;
      if (i == 6 && links.site.empty())
        EXPECT_STREQ(table[i].text, "");
      else
        EXPECT_TRUE(matches(table[i].text, entries[i], slots, links.site));
    }
  }
}

// Entry 1 mails the authors and entry 6 opens the address it shows, each
// only when the build has that link; the others open nothing.
TEST(Credits, OnlyTheMailAndSiteEntriesCarryTheirLinks) {
  const CreditsLinks cases[] = {kTestLinks, kNoLinks, {kTestLinks.mail, ""}, {"", kTestLinks.site}};
  for (const CreditsLinks& links : cases) {
    SCOPED_TRACE("mail '" + links.mail + "', site '" + links.site + "'");
    const CreditsTable table(links);
    for (int i : {0, 2, 3, 4, 5}) EXPECT_EQ(table[i].link, nullptr) << "entry " << i;
    if (links.mail.empty())
      EXPECT_EQ(table[1].link, nullptr);
    else
      EXPECT_STREQ(table[1].link, links.mail.c_str());
    if (links.site.empty()) {
      EXPECT_EQ(table[6].link, nullptr);
      EXPECT_STREQ(table[6].text, "");
      continue;
    }
    ASSERT_NE(table[6].link, nullptr);
    std::vector<std::string> slots;
    ASSERT_TRUE(matches(table[6].text,
                        {bytes("\n\x07Сайт:\x08 "_cp1251), Slot::kSite,
                         bytes(" \x06(к сожалению, с Нетскейпом не дружит)\x08"_cp1251)},
                        slots, links.site));
    EXPECT_EQ(slots, std::vector<std::string>{table[6].link});
  }
}

// Links set again replace the old ones, site text included.
TEST(Credits, LinksSetAgainReplaceTheOldOnes) {
  CreditsTable table(kTestLinks);
  table.set_links(kNoLinks);
  EXPECT_EQ(table[1].link, nullptr);
  EXPECT_EQ(table[6].link, nullptr);
  EXPECT_STREQ(table[6].text, "");
  table.set_links({"mailto:other@vorlix.test", "https://other.vorlix.test/"});
  EXPECT_STREQ(table[1].link, "mailto:other@vorlix.test");
  EXPECT_STREQ(table[6].link, "https://other.vorlix.test/");
  EXPECT_NE(std::string_view(table[6].text).find("https://other.vorlix.test/"), std::string_view::npos);
}

// The program's credits carry the links the build was configured with.
TEST(Credits, TheProgramsTableHasTheBuildsLinks) {
  const CreditsLinks built = built_in_credits_links();
  EXPECT_EQ(credits_table.links().mail, built.mail);
  EXPECT_EQ(credits_table.links().site, built.site);
  EXPECT_EQ(credits_table[1].link == nullptr, built.mail.empty());
  EXPECT_EQ(credits_table[6].link == nullptr, built.site.empty());
}
