// Reads the input as a creature descriptions file over a fixed set of
// creatures, then builds verdicts that show every creature's texts.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "knowledge/creature_file.h"
#include "knowledge_checks.h"

namespace {

using namespace vorlix;

constexpr const char* kKeys[] = {"Dragon", "troll", "\xC4\xF0\xE0\xEA\xEE\xED", "a", "yes", "<name>"};
constexpr int kCreatures = sizeof kKeys / sizeof kKeys[0];

void check_text(const VString& text) {
  if (text.present()) vorlix::fuzzing::require(std::strlen(text.get()) <= 4096);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KnowledgeBase& kb = vorlix::fuzzing::fresh_state().kb;
  for (const char* key : kKeys) add_creature(kb, key);
  ByteStream stream(data, size);
  read_creature_file(kb, stream);
  vorlix::fuzzing::require(kb.creature_count == kCreatures);
  vorlix::fuzzing::check_tables(kb);
  for (int c = 0; c < kCreatures; ++c) {
    const Creature& creature = kb.creatures[c];
    for (const VString* text : {&creature.name, &creature.long_description, &creature.short_description,
                                &creature.image})
      check_text(*text);
  }
  // Each creature first and second once, with shares that need the correction.
  for (int c = 0; c < kCreatures; ++c) {
    std::int32_t scores[kCreatures] = {};
    scores[c] = 5;
    scores[(c + 1) % kCreatures] = 3;
    Verdict v = build_verdict(rank_creatures(kb, scores));
    vorlix::fuzzing::require(v.has_result && v.first.index == c && v.second && v.first.percent == "63%");
  }
  return 0;
}
