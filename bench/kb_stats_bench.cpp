// vorlix-kb stats on the shipped main test: 100 000 random respondents with
// every figure the command reports, and the cost of one respondent's run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "knowledge/loading.h"
#include "stats.h"

namespace {

using namespace vorlix;

// The main test as the program loads it, from the data folder of the source tree.
struct MainTest {
  Configuration config;
  std::unique_ptr<KnowledgeBase> kb = std::make_unique<KnowledgeBase>();
  std::unique_ptr<Questionnaire> q = std::make_unique<Questionnaire>();

  MainTest() { load_knowledge(VORLIX_DATA_ROOT, config, *kb, *q, "varno"); }
};

void BM_Stats100000Respondents(benchmark::State& state) {
  MainTest test;
  kb::Player player(*test.kb, *test.q, test.config.settings);
  for (auto _ : state) {
    kb::StatsReport report = kb::play_statistics(player, test.kb->creature_count, 100000, 1);
    benchmark::DoNotOptimize(report.no_result);
  }
  state.counters["creatures"] = test.kb->creature_count;
  state.counters["questions"] = test.q->question_count;
}
BENCHMARK(BM_Stats100000Respondents)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OneRespondent(benchmark::State& state) {
  MainTest test;
  kb::Player player(*test.kb, *test.q, test.config.settings);
  std::vector<int> picks(player.rows());
  int shift = 0;
  for (auto _ : state) {
    for (int row = 0; row < player.rows(); ++row) picks[row] = (row + shift) % player.answers(row);
    ++shift;
    benchmark::DoNotOptimize(player.play(picks));
  }
}
BENCHMARK(BM_OneRespondent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
