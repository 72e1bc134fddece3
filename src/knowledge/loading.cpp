#include "knowledge/loading.h"

#include <cassert>

#include "config/config_file.h"
#include "knowledge/creature_file.h"
#include "knowledge/questionnaire_file.h"
#include "knowledge/statistics_file.h"

namespace vorlix {

namespace {

bool read_configuration(const std::filesystem::path& path, Configuration& config, ConfigObserver* observer) {
  auto bytes = read_text_file(path);
  if (!bytes) return false;
  ByteStream stream(bytes->data(), bytes->size());
  read_config(config, stream, observer);
  return true;
}

}  // namespace

LoadReport load_knowledge(const std::filesystem::path& root, Configuration& config, KnowledgeBase& kb,
                          Questionnaire& q, const char* variant_override, const LoadObservers& observers) {
  LoadReport report;
  report.configuration = read_configuration(root / kConfigPath, config, observers.configuration);
  if (variant_override) apply_variant(config.settings, variant_override);
  clear_knowledge_base(kb);
  reset_questionnaire(q);

  int variant = config.settings.variant_index;
  assert(variant >= 0 && variant < kVariantCount && "only apply_variant sets the variant");
  if (variant >= 0 && variant < kVariantCount) {
    const VariantPaths& paths = variant_paths[variant];
    report.statistics = read_statistics_file(kb, config.settings, root / paths.statistics, observers.statistics);
    report.descriptions = read_creature_file(kb, root / paths.descriptions, observers.descriptions);
    report.questionnaire = read_questionnaire_file(q, kb, root / paths.questionnaire, observers.questionnaire);
  }
  rewind_questionnaire(q, kb);
  build_question_table(q);
  return report;
}

}  // namespace vorlix
