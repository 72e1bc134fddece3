// Reads the input as a questionnaire file over a fixed knowledge base, then
// runs the questionnaire with every scoring rule.
#include <cstddef>
#include <cstdint>

#include "knowledge/questionnaire_file.h"
#include "knowledge/statistics_file.h"
#include "knowledge_checks.h"

namespace {

using namespace vorlix;

// Properties the seed corpus names, with values of every kind: levels 0 to
// 3, negative, undefined and extreme.
constexpr char kStatistics[] =
    "Dragon Body Wings 4 Dragon Body Claws -2 Dragon Mind Wit 3 Dragon Mind Luck 32000\n"
    "Troll Body Wings 1 Troll Body Claws 7 Troll Mind Wit -1 Troll Mind Luck 2147483647\n"
    "Imp Body Wings 0 Imp Mind Wit 2 Imp Mind Luck -2147483648\n"
    "Sprite Body Wings 3 Sprite Body Claws 1 Sprite Mind Wit 1 Sprite Mind Luck 2\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorlix::fuzzing::State& state = vorlix::fuzzing::fresh_state();
  KnowledgeBase& kb = state.kb;
  Questionnaire& q = state.q;
  Settings settings;
  ByteStream statistics(kStatistics);
  read_statistics_file(kb, settings, statistics);
  ByteStream stream(data, size);
  read_questionnaire_file(q, kb, stream);
  rewind_questionnaire(q, kb);
  build_question_table(q);
  vorlix::fuzzing::check_questionnaire(q, kb);
  for (unsigned pick : {0u, 1u, static_cast<unsigned>(size)})
    vorlix::fuzzing::run_every_rule(kb, q, pick, pick == 1 ? -3 : 0);
  return 0;
}
