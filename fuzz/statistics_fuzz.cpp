// Reads the input as a statistics file, with either normalize_gnf setting,
// then scores the creatures against a small questionnaire over the first
// properties with every scoring rule.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "knowledge/statistics_file.h"
#include "knowledge_checks.h"

namespace {

using namespace vorlix;

// One question per property (up to 8), with answers of small, large and
// extreme effects.
void add_questions(Questionnaire& q, const KnowledgeBase& kb) {
  constexpr std::int32_t kEffects[] = {3, -2, std::numeric_limits<std::int32_t>::max(),
                                       std::numeric_limits<std::int32_t>::min(), 0};
  for (int i = 0; i < kb.property_count && i < 8; ++i) {
    add_question(q, "q");
    for (std::int32_t effect : kEffects) {
      add_answer(q, "a", "c");
      add_effect(q, i, effect);
    }
  }
  close_last_question(q);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (bool normalize_gnf : {true, false}) {
    vorlix::fuzzing::State& state = vorlix::fuzzing::fresh_state();
    KnowledgeBase& kb = state.kb;
    Questionnaire& q = state.q;
    Settings settings;
    settings.normalize_gnf = normalize_gnf;
    ByteStream stream(data, size);
    read_statistics_file(kb, settings, stream);
    vorlix::fuzzing::check_tables(kb);
    add_questions(q, kb);
    build_question_table(q);
    vorlix::fuzzing::run_every_rule(kb, q, static_cast<unsigned>(size), normalize_gnf ? 0 : 7);
  }
  return 0;
}
