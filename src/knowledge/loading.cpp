/*
 * Loads the configuration and the three data files of the selected test variant into a
 * Configuration, KnowledgeBase and Questionnaire, and records each file it could not read in a
 * LoadReport. load_knowledge reads the configuration first, applies any variant override, then
 * calls load_test. load_test clears both stores, reads statistics, descriptions and questionnaire
 * in that order, then rewinds the questionnaire and builds its question table.
 * load_portrait_layout builds a portrait configuration from the landscape settings plus the
 * portrait window size and background. list_tests loads each variant into scratch stores to count
 * its questions.
 */
#include "knowledge/loading.h"

#include <cassert>
#include <cstring>
#include <memory>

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
  // A configuration file that is absent returns false with no entry in report.unread; a data file
  // that cannot be read is always noted.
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
  // Applied after the configuration is read, so the file's own variant setting cannot undo the
  // override.
  if (variant_override) apply_variant(config.settings, variant_override);
  load_test(root, config.settings, kb, q, report, observers);
  return report;
}

bool load_portrait_layout(const std::filesystem::path& root, const Configuration& landscape, Configuration& portrait,
                          LoadReport& report, ConfigObserver* observer) {
  const std::filesystem::path path = root / kPortraitPath;
  // An absent portrait file means there is no portrait layout, not an error. A portrait file that
  // exists but cannot be read is noted as a configuration file.
  if (nothing_at(path)) return false;
  std::string why;
  const auto bytes = read_text_file(path, &why);
  if (!bytes) {
    report.unread.push_back({path.lexically_normal(), why, true});
    return false;
  }
  // Portrait starts from the main configuration file, then the portrait file is read over it, so
  // its values win wherever both set one.
  read_config(portrait, root / kConfigPath);
  ByteStream stream(bytes->data(), bytes->size());
  read_config(portrait, stream, observer);
  // Only the window size and background come from portrait; every other setting is copied from
  // landscape, which may differ from the file because of a variant override.
  Settings settings = landscape.settings;
  settings.window_width = portrait.settings.window_width;
  settings.window_height = portrait.settings.window_height;
  std::memcpy(settings.background, portrait.settings.background, sizeof settings.background);
  portrait.settings = settings;
  return true;
}

void load_test(const std::filesystem::path& root, const Settings& settings, KnowledgeBase& kb, Questionnaire& q,
               LoadReport& report, const LoadObservers& observers) {
  clear_knowledge_base(kb);
  reset_questionnaire(q);
  const int variant = settings.variant_index;
  assert(variant >= 0 && variant < kVariantCount && "only apply_variant sets the variant");
  // Repeats the assert's check, so a build without asserts skips the reads for a bad index but
  // still leaves empty, rewound stores.
  if (variant >= 0 && variant < kVariantCount) {
    const VariantPaths& paths = variant_paths[variant];
    using Path = const std::filesystem::path&;
    // Statistics come first because the descriptions reader only fills creatures that already
    // exist and never adds one.
    report.statistics = read_noting_failure(root / paths.statistics, false, report, [&](Path path, std::string* why) {
      return read_statistics_file(kb, settings, path, observers.statistics, why);
    });
    report.descriptions = read_noting_failure(root / paths.descriptions, false, report, [&](Path path, std::string* why) {
      return read_creature_file(kb, path, observers.descriptions, why);
    });
    report.questionnaire = read_noting_failure(root / paths.questionnaire, false, report, [&](Path path, std::string* why) {
      return read_questionnaire_file(q, kb, path, observers.questionnaire, why);
    });
  }
  // Runs even when some files failed, so q is always rewound against the kb just loaded.
  rewind_questionnaire(q, kb);
  build_question_table(q);
}

std::vector<TestEntry> list_tests(const std::filesystem::path& root, const Settings& settings) {
  static constexpr const char* kWords[kVariantCount] = {"varno", "selka", "vesk"};
  // On the heap because the value matrix alone takes 128 KiB. Both stores are reused across
  // variants, since load_test clears them first.
  auto kb = std::make_unique<KnowledgeBase>();
  auto q = std::make_unique<Questionnaire>();
  std::vector<TestEntry> tests;
  for (int variant = 0; variant < kVariantCount; ++variant) {
    // The variant now in use is named by variant_word(settings); each other variant is named by
    // the fixed word at its index.
    const char* word = variant == settings.variant_index ? variant_word(settings) : kWords[variant];
    // A scratch copy, so the caller's settings stay unchanged.
    Settings scratch = settings;
    apply_variant(scratch, word);
    LoadReport report;
    // The report is discarded; a variant whose questionnaire yields no questions, for example
    // because its file is missing, is left out of the list.
    load_test(root, scratch, *kb, *q, report);
    if (q->question_count > 0) tests.push_back({word, q->question_count});
  }
  return tests;
}

}  // namespace vorlix
