// The second creature of a verdict at the edge of its share: it is shown
// only when its share of the pair, truncated to a whole percent, is at
// least 1.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "knowledge/creature_file.h"
#include "knowledge/verdict.h"
#include "text/cp1251.h"

using namespace vorlix;
using namespace vorlix::literals;

namespace {

// Two described creatures, A and B.
std::unique_ptr<KnowledgeBase> two_creatures() {
  auto kb = std::make_unique<KnowledgeBase>();
  for (const char* key : {"A", "B"}) add_creature(*kb, key);
  ByteStream stream("<creature> A <name> \"Hydra\" <longdesc> \"long A\" <shortdesc> \"short A\""
                    " <creature> B <name> \"Troll\" <longdesc> \"long B\" <shortdesc> \"short B\"");
  read_creature_file(*kb, stream);
  return kb;
}

}  // namespace

// The second's share is trunc(100 x second / (best + second)): it is 0 while
// 100 x second < best + second, that is while best > 99 x second. The first
// share is trunc(100 x best / (best + second)), shown 1 higher when the two
// fall short of 100.
TEST(SecondCreature, ShownOnlyWhenItsTruncatedShareIsAtLeastOne) {
  struct Case {
    const char* what;
    std::int32_t best, second;
    int second_share;
    const char* first_percent;  // as shown
  } cases[] = {
      {"1 against 100: 100/101 truncates to 0", 100, 1, 0, "100%"},  // 10000/101 = 99, raised
      {"1 against 99: 100/100 is exactly 1", 99, 1, 1, "99%"},       // 99 + 1 = 100, not raised
      {"2 against 199: 200/201 truncates to 0", 199, 2, 0, "100%"},  // 19900/201 = 99, raised
      {"2 against 198: 200/200 is exactly 1", 198, 2, 1, "99%"},
  };
  auto kb = two_creatures();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::int32_t> scores{c.best, c.second};
    Ranking r = rank_creatures(*kb, scores);
    ASSERT_EQ(r.second, &kb->creatures[1]) << "a second creature is ranked either way";
    EXPECT_EQ(r.second_share, c.second_share);
    Verdict v = build_verdict(r);
    ASSERT_TRUE(v.has_result);
    EXPECT_EQ(v.first.percent, c.first_percent);
    ASSERT_EQ(v.second.has_value(), c.second_share > 0);
    if (!v.second) continue;
    EXPECT_EQ(v.second->index, 1);
    EXPECT_EQ(v.second->percent, "1%");
    EXPECT_EQ(v.second->description, "short B");
    // Share 1 takes phrase (1 + 5) / 10 = 0.
    EXPECT_EQ(v.second->caption, "Но где-то, в тёмных глубинах вашего подсознания, кроется: Troll"_cp1251.c_str());
  }
}
