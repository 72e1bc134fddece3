// Loading, one verdict and its explanation on a knowledge base at full capacity: 128
// creatures valued on all 256 properties in 64 groups, 512 questions with
// 2048 answers and 512 effects, and long texts; for every scoring rule.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "knowledge/explanation.h"
#include "knowledge/loading.h"
#include "knowledge/verdict.h"
#include "text/convert.h"

namespace {

using namespace vorlix;

// A Windows-1251 text of about size bytes: Cyrillic words with markup bytes.
std::string long_text(std::size_t size, int seed) {
  static const char kWord[] = "\xE4\xF0\xE0\xEA\xEE\xED ";  // a Cyrillic word and a blank
  std::string text = "\\2";
  while (text.size() < size) text += kWord + std::to_string(seed++ % 97) + " ";
  return text + "\\8";
}

std::string statistics() {
  std::string out;
  for (int c = 0; c < kMaxCreatures; ++c)
    for (int p = 0; p < kMaxProperties; ++p)
      out += "creature_" + std::to_string(c) + " group_" + std::to_string(p / 4) + " property_" + std::to_string(p)
             + " " + std::to_string((c * 7 + p * 13) % 5 - 1) + "\n";
  return out;
}

std::string descriptions() {
  std::string out;
  for (int c = 0; c < kMaxCreatures; ++c)
    out += "<creature> creature_" + std::to_string(c) + "\n<name> \"" + long_text(40, c) + "\"\n<longdesc> \""
           + long_text(4000, c) + "\"\n<shortdesc> \"" + long_text(400, c) + "\"\n<image> \"intf_gfx\\\\c"
           + std::to_string(c) + ".jpg\"\n<flipsec> " + (c % 2 ? "yes" : "no") + "\n";
  return out;
}

// 512 questions of 4 answers; the k-th effect goes to answer k * 4 + k % 4.
std::string questionnaire() {
  std::string out;
  for (int question = 0; question < kMaxQuestions; ++question) {
    out += "? \"" + long_text(300, question) + "\"\n";
    for (int a = 0; a < 4; ++a) {
      out += ": \"" + long_text(100, a) + "\" \"" + long_text(500, question + a) + "\"\n";
      if (a == question % 4)
        out += "property_" + std::to_string(question % kMaxProperties) + " " + std::to_string(question % 7 - 3) + "\n";
    }
  }
  return out;
}

// A data root, written once into a temporary folder with the same files
// for every variant, in Windows-1251 or converted to UTF-8.
std::filesystem::path write_data_root(bool utf8) {
  std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  const std::string files[] = {statistics(), descriptions(), questionnaire()};
  for (const VariantPaths& paths : variant_paths) {
    int i = 0;
    for (const char* path : {paths.statistics, paths.descriptions, paths.questionnaire}) {
      std::filesystem::path file = std::filesystem::path(pattern) / path;
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << (utf8 ? cp1251_to_utf8(files[i]) : files[i]);
      ++i;
    }
  }
  return pattern;
}

const std::filesystem::path& data_root(bool utf8 = false) {
  static const std::filesystem::path roots[] = {write_data_root(false), write_data_root(true)};
  static const int cleanup = std::atexit([] {
    for (const auto& root : roots) std::filesystem::remove_all(root);
  });
  (void)cleanup;
  return roots[utf8 ? 1 : 0];
}

struct Loaded {
  Configuration config;
  std::unique_ptr<KnowledgeBase> kb = std::make_unique<KnowledgeBase>();
  std::unique_ptr<Questionnaire> q = std::make_unique<Questionnaire>();
};

void load(Loaded& loaded, const char* variant, bool utf8 = false) {
  loaded.config.settings = Settings{};
  LoadReport report = load_knowledge(data_root(utf8), loaded.config, *loaded.kb, *loaded.q, variant);
  if (!report.statistics || !report.descriptions || !report.questionnaire || loaded.kb->creature_count != kMaxCreatures
      || loaded.kb->property_count != kMaxProperties || loaded.q->answer_store_count != kMaxAnswers
      || loaded.q->effect_count != kMaxEffects)
    std::abort();  // the data root is not at full capacity
}

void BM_Load(benchmark::State& state, const char* variant, bool utf8) {
  Loaded loaded;
  for (auto _ : state) {
    load(loaded, variant, utf8);
    benchmark::DoNotOptimize(loaded.q->question_count);
  }
}

void BM_Verdict(benchmark::State& state, const char* variant) {
  Loaded loaded;
  load(loaded, variant);
  Questionnaire& q = *loaded.q;
  for (int row = 0; row < q.question_count; ++row) record_answer(q, row, q.question_table[row].answer_ids[row % 4]);
  for (auto _ : state) {
    VerdictRun run = compute_verdict(*loaded.kb, q, loaded.config.settings);
    benchmark::DoNotOptimize(run.verdict.heading.data());
  }
}

// What decided the verdict: one more ranking per chosen answer (512 at full
// capacity, 27 or 16 in the shipped tests).
void BM_Explain(benchmark::State& state, const char* variant, bool shipped) {
  Loaded loaded;
  if (shipped)
    load_knowledge(VORLIX_SHIPPED_DATA, loaded.config, *loaded.kb, *loaded.q, variant);
  else
    load(loaded, variant);
  Questionnaire& q = *loaded.q;
  for (int row = 0; row < q.question_count; ++row)
    record_answer(q, row, q.question_table[row].answer_ids[row % q.question_table[row].answer_count]);
  const VerdictRun run = compute_verdict(*loaded.kb, q, loaded.config.settings);
  auto explanation = std::make_unique<Explanation>();
  for (auto _ : state) {
    explain_verdict(*loaded.kb, q, loaded.config.settings, run, *explanation);
    benchmark::DoNotOptimize(explanation->count);
  }
}

// The data root's tests as the introduction lists them, with their numbers
// of questions: every test's files read into scratch tables, once at start-up.
void BM_ListTests(benchmark::State& state, bool shipped) {
  const std::filesystem::path root = shipped ? std::filesystem::path(VORLIX_SHIPPED_DATA) : data_root();
  const Settings settings;
  for (auto _ : state) benchmark::DoNotOptimize(list_tests(root, settings).size());
}

}  // namespace

BENCHMARK_CAPTURE(BM_Load, varno, "varno", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, alt_varno, "alt_varno", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, selka, "selka", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, vesk, "vesk", false)->Unit(benchmark::kMillisecond);
// The same files in UTF-8: what the conversion adds to loading.
BENCHMARK_CAPTURE(BM_Load, varno_utf8, "varno", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Verdict, varno, "varno")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Verdict, alt_varno, "alt_varno")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Verdict, selka, "selka")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Verdict, vesk, "vesk")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Explain, varno, "varno", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Explain, vesk, "vesk", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Explain, shipped_varno, "varno", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Explain, shipped_selka, "selka", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Explain, shipped_vesk, "vesk", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ListTests, shipped, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListTests, full_capacity, false)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
