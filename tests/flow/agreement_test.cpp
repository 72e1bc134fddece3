// What the program shows of a verdict agrees with what vorlix-kb verdict
// --json says of the same answers: the whole ranking, row by row, and the
// answers quoted as having decided it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../kb/json.h"
#include "../kb/run_tool.h"
#include "flow_rig.h"
#include "text/convert.h"

namespace vorlix {
namespace {

using testing::FlowRig;
using testing::Json;

// The shipped tests, each answered by a pattern that cycles through the
// answers so that several creatures score.
TEST(Agreement, TheRankingAndTheQuotesAreTheToolsFigures) {
  for (const char* variant : {"varno", "selka", "vesk"}) {
    SCOPED_TRACE(variant);
    FlowRig rig(FlowRig::Shipped{variant});
    rig.config.settings.analyse_answers = false;
    build_screen(rig.flow());
    rig.click(*rig.w.main_button);
    rig.settle();
    std::string answers;
    for (int row = 0; row < rig.q->question_count; ++row) {
      const int number = row % rig.q->question_table[row].answer_count;
      answers += (row ? "," : "") + std::to_string(number + 1);
      rig.answer(number);
    }
    press_key(rig.flow(), Key::kRanking);
    rig.settle();
    ASSERT_EQ(rig.flow().current_state, kRankingState);

    const testing::ToolRun run = testing::run_tool(
        VORLIX_KB_BINARY, {"verdict", "--root", testing::shipped_data().string(), "--variant", variant, "--answers",
                           answers, "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::optional<Json> json = testing::parse_json(run.out);
    ASSERT_TRUE(json);

    const wBarChart& chart = *rig.w.ranking_chart;
    const Json& ranking = (*json)["whole_ranking"];
    ASSERT_EQ(std::size_t(chart.row_count), ranking.items.size());
    for (int i = 0; i < chart.row_count; ++i) {
      const Json& entry = ranking[std::size_t(i)];
      const Creature& creature = rig.kb->creatures[entry["index"].number];
      EXPECT_EQ(chart.row(i).label, std::to_string(entry["place"].number) + ". " + creature.name.or_empty()) << i;
      EXPECT_EQ(chart.row(i).value, std::to_string(entry["share"].number) + "%") << i;
    }

    std::vector<std::string> quoted, decisive;
    for (int i = 0; i < rig.flow().quote_count; ++i) quoted.push_back(cp1251_to_utf8(rig.flow().quotes[i]));
    for (const Json& weight : (*json)["answers_by_weight"].items) {
      if (!weight["decisive"].boolean || decisive.size() == kDecisiveQuotes) continue;
      const QuestionEntry& row = rig.q->question_table[weight["row"].number - 1];
      const char* answer = row.answer_texts[weight["answer"].number - 1];
      decisive.push_back(cp1251_to_utf8(std::string(row.question) + " \x97 \x07" + answer + "\x08"));
    }
    EXPECT_FALSE(decisive.empty()) << "a verdict some answers decided";
    EXPECT_EQ(quoted, decisive);
  }
}

}  // namespace
}  // namespace vorlix
