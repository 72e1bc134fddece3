#include "knowledge/loading.h"

#include <cassert>

#include "config/config_file.h"
#include "knowledge/creature_file.h"
#include "knowledge/questionnaire_file.h"
#include "knowledge/statistics_file.h"

namespace vorlix {

namespace {

bool read_configuration(const std::filesystem::path& path, Configuration& config, ConfigObserver* observer,
                        std::string* why) {
  auto bytes = read_text_file(path, why);
  if (!bytes) return false;
  ByteStream stream(bytes->data(), bytes->size());
  read_config(config, stream, observer);
  return true;
}

// Notes a file that `read` could not read in report.unread, but for a
// configuration file that is not there at all (a symbolic link to nowhere
// is noted: it was meant to be read). Returns whether it was read.
template <typename Read>
bool read_noting_failure(const std::filesystem::path& path, bool configuration, LoadReport& report, Read read) {
  std::string why;
  if (read(path, &why)) return true;
  if (configuration && nothing_at(path)) return false;
  report.unread.push_back({path.lexically_normal(), why, configuration});
  return false;
}

}  // namespace

LoadReport load_knowledge(const std::filesystem::path& root, Configuration& config, KnowledgeBase& kb,
                          Questionnaire& q, const char* variant_override, const LoadObservers& observers) {
  LoadReport report;
  report.configuration =
      read_noting_failure(root / kConfigPath, true, report, [&](const std::filesystem::path& path, std::string* why) {
        return read_configuration(path, config, observers.configuration, why);
      });
  if (variant_override) apply_variant(config.settings, variant_override);
  clear_knowledge_base(kb);
  reset_questionnaire(q);

  int variant = config.settings.variant_index;
  assert(variant >= 0 && variant < kVariantCount && "only apply_variant sets the variant");
  if (variant >= 0 && variant < kVariantCount) {
    const VariantPaths& paths = variant_paths[variant];
    using Path = const std::filesystem::path&;
    report.statistics = read_noting_failure(root / paths.statistics, false, report, [&](Path path, std::string* why) {
      return read_statistics_file(kb, config.settings, path, observers.statistics, why);
    });
    report.descriptions = read_noting_failure(root / paths.descriptions, false, report, [&](Path path, std::string* why) {
      return read_creature_file(kb, path, observers.descriptions, why);
    });
    report.questionnaire = read_noting_failure(root / paths.questionnaire, false, report, [&](Path path, std::string* why) {
      return read_questionnaire_file(q, kb, path, observers.questionnaire, why);
    });
  }
  rewind_questionnaire(q, kb);
  build_question_table(q);
  return report;
}

}  // namespace vorlix
