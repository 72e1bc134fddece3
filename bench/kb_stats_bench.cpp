// vorlix-kb stats on the shipped main test (100 000 random respondents with
// every figure the command reports) and on a generated test at full
// capacity (the command's default 10 000 respondents), and the cost of one
// respondent's run on each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "knowledge/loading.h"
#include "stats.h"

namespace {

using namespace vorlix;

struct LoadedTest {
  Configuration config;
  std::unique_ptr<KnowledgeBase> kb = std::make_unique<KnowledgeBase>();
  std::unique_ptr<Questionnaire> q = std::make_unique<Questionnaire>();

  LoadedTest(const std::filesystem::path& root, const char* variant) {
    load_knowledge(root, config, *kb, *q, variant);
  }
};

// ---------------------------------------------------------------- a test at full capacity

// A value in -1..3 that looks random: no two creatures alike.
int value_of(int c, int p) {
  std::uint32_t h = static_cast<std::uint32_t>(c) * 2654435761u ^ static_cast<std::uint32_t>(p) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<int>(h % 5) - 1;
}

// 128 creatures valued -1..3 on 256 properties in 64 groups; 512 questions
// of 4 answers, 512 effects spread over every property, signs mixed. Short
// texts: stats never shows them.
std::string full_statistics() {
  std::string out;
  for (int c = 0; c < kMaxCreatures; ++c)
    for (int p = 0; p < kMaxProperties; ++p)
      out += "creature_" + std::to_string(c) + " group_" + std::to_string(p / 4) + " property_" + std::to_string(p) +
             " " + std::to_string(value_of(c, p)) + "\n";
  return out;
}

std::string full_descriptions() {
  std::string out;
  for (int c = 0; c < kMaxCreatures; ++c)
    out += "<creature> creature_" + std::to_string(c) + " <name> \"Creature " + std::to_string(c) + "\"\n";
  return out;
}

std::string full_questionnaire() {
  std::string out;
  for (int question = 0; question < kMaxQuestions; ++question) {
    out += "? \"Question " + std::to_string(question) + "\"\n";
    for (int a = 0; a < 4; ++a) {
      out += ": \"Answer\" \"Comment\"\n";
      if (a == question % 4)
        out += "property_" + std::to_string((question * 3) % kMaxProperties) + " " +
               std::to_string(question % 7 - 2) + "\n";
    }
  }
  return out;
}

// Written once into a temporary folder, the same files for every variant;
// removed at exit.
const std::filesystem::path& full_root() {
  static std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-bench-stats-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::string files[] = {full_statistics(), full_descriptions(), full_questionnaire()};
    for (const VariantPaths& paths : variant_paths) {
      int i = 0;
      for (const char* path : {paths.statistics, paths.descriptions, paths.questionnaire}) {
        std::filesystem::path file = std::filesystem::path(pattern) / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << files[i++];
      }
    }
    std::atexit([] { std::filesystem::remove_all(full_root()); });
    return std::filesystem::path(pattern);
  }();
  return root;
}

struct FullTest : LoadedTest {
  explicit FullTest(const char* variant) : LoadedTest(full_root(), variant) {
    if (kb->creature_count != kMaxCreatures || q->question_count != kMaxQuestions) std::abort();  // not at capacity
  }
};

// ---------------------------------------------------------------- benchmarks

void run_statistics(benchmark::State& state, LoadedTest& test, long samples) {
  kb::Player player(*test.kb, *test.q, test.config.settings);
  for (auto _ : state) {
    kb::StatsReport report = kb::play_statistics(player, test.kb->creature_count, samples, 1);
    benchmark::DoNotOptimize(report.no_result);
  }
  state.counters["creatures"] = test.kb->creature_count;
  state.counters["questions"] = test.q->question_count;
}

void one_respondent(benchmark::State& state, LoadedTest& test) {
  kb::Player player(*test.kb, *test.q, test.config.settings);
  std::vector<int> picks(player.rows());
  int shift = 0;
  for (auto _ : state) {
    for (int row = 0; row < player.rows(); ++row) picks[row] = (row + shift) % player.answers(row);
    ++shift;
    benchmark::DoNotOptimize(player.play(picks));
  }
}

void BM_Stats100000Respondents(benchmark::State& state) {
  LoadedTest test(VORLIX_DATA_ROOT, "varno");
  run_statistics(state, test, 100000);
}
BENCHMARK(BM_Stats100000Respondents)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OneRespondent(benchmark::State& state) {
  LoadedTest test(VORLIX_DATA_ROOT, "varno");
  one_respondent(state, test);
}
BENCHMARK(BM_OneRespondent)->Unit(benchmark::kMicrosecond);

// What vorlix-kb stats does by default, on the largest test the program takes.
void BM_StatsFullCapacity(benchmark::State& state, const char* variant) {
  FullTest test(variant);
  run_statistics(state, test, 10000);
}
BENCHMARK_CAPTURE(BM_StatsFullCapacity, varno, "varno")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK_CAPTURE(BM_StatsFullCapacity, selka, "selka")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK_CAPTURE(BM_StatsFullCapacity, vesk, "vesk")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_OneRespondentFullCapacity(benchmark::State& state, const char* variant) {
  FullTest test(variant);
  one_respondent(state, test);
}
BENCHMARK_CAPTURE(BM_OneRespondentFullCapacity, varno, "varno")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneRespondentFullCapacity, selka, "selka")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneRespondentFullCapacity, vesk, "vesk")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
