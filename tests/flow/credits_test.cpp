// The credits table: the fixed wording and markup bytes of all seven entries,
// around the parts each entry fills in (names, a remark, the site address),
// and the two links.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "flow/credits.h"
#include "text/cp1251.h"

using namespace vorlix;
using namespace vorlix::literals;

namespace {

// What stands between the fixed parts: a contributor's name (printable bytes
// only, no markup), a one-word remark, or the authors' web site address.
enum class Slot { kName, kWord, kSite };
using Piece = std::variant<std::string, Slot>;

bool fills(Slot slot, std::string_view bytes) {
  if (bytes.empty()) return false;
  for (unsigned char b : bytes)
    if (b < 0x20 || (slot == Slot::kWord && b == ' ')) return false;
  return slot != Slot::kSite || bytes == kWebSite;
}

// Whether text is the pieces in order and nothing else; a slot runs up to
// the next fixed piece (or the end), and what it covers is appended to slots.
::testing::AssertionResult matches(std::string_view text, const std::vector<Piece>& pieces,
                                   std::vector<std::string>& slots) {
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
    if (!fills(std::get<Slot>(pieces[i]), filled))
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
  for (int i = 0; i < kCreditsEntries; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    ASSERT_NE(credits_table[i].text, nullptr);
    std::vector<std::string> slots;
    EXPECT_TRUE(matches(credits_table[i].text, entries[i], slots));
  }
}

// Entry 1 mails the authors; entry 6 opens the address it shows; the others
// open nothing.
TEST(Credits, OnlyTheMailAndSiteEntriesCarryLinks) {
  for (int i : {0, 2, 3, 4, 5}) EXPECT_EQ(credits_table[i].link, nullptr) << "entry " << i;
  ASSERT_NE(credits_table[1].link, nullptr);
  EXPECT_EQ(std::string_view(credits_table[1].link).substr(0, 7), "mailto:");
  EXPECT_GT(std::string_view(credits_table[1].link).size(), 7u);
  ASSERT_NE(credits_table[6].link, nullptr);
  std::vector<std::string> slots;
  ASSERT_TRUE(matches(credits_table[6].text,
                      {bytes("\n\x07Сайт:\x08 "_cp1251), Slot::kSite,
                       bytes(" \x06(к сожалению, с Нетскейпом не дружит)\x08"_cp1251)},
                      slots));
  EXPECT_EQ(slots, std::vector<std::string>{credits_table[6].link});
}
