// The start-up loading sequence, shared by the program and vorlix-kb.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/settings.h"
#include "knowledge/creature_file.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"
#include "knowledge/questionnaire_file.h"
#include "knowledge/statistics_file.h"

namespace vorlix {

// The three knowledge base files of a test variant, relative to the data root.
struct VariantPaths {
  const char* statistics;
  const char* descriptions;
  const char* questionnaire;
};

inline constexpr int kVariantCount = 3;
inline constexpr VariantPaths variant_paths[kVariantCount] = {
    {"database/varno/creastat.txt", "database/varno/creabase.txt", "database/varno/creaques.txt"},
    {"database/selka/creastat.txt", "database/selka/creabase.txt", "database/selka/creaques.txt"},
    {"database/vesk/creastat.txt", "database/vesk/creabase.txt", "database/vesk/creaques.txt"},
};

// A file of the loading sequence that could not be read.
struct UnreadFile {
  std::filesystem::path path;  // below the data root, lexically normal
  std::string why;             // in a few words after the path, as read_file_bytes says it
  bool configuration = false;  // the configuration file; else a knowledge file
};

// Which files could be opened, and why the others could not; the program
// and the tool say so on stderr.
struct LoadReport {
  bool configuration = false;
  bool statistics = false;
  bool descriptions = false;
  bool questionnaire = false;
  // In loading order: each knowledge file not read, and the configuration
  // file when it is there but cannot be read (a missing one is no fault).
  std::vector<UnreadFile> unread;
};

// Observers for the four readers of the loading sequence; any may be null.
struct LoadObservers {
  ConfigObserver* configuration = nullptr;
  StatisticsObserver* statistics = nullptr;
  CreatureFileObserver* descriptions = nullptr;
  QuestionnaireObserver* questionnaire = nullptr;
};

// Reads root/config/config.txt over config; applies variant_override (a
// variant word, or null) as if the configuration had ended with it; clears
// kb and q; reads the selected variant's statistics, descriptions and
// questionnaire files; rewinds the questionnaire and builds the question
// table. A file that cannot be read leaves its part empty and is listed in
// the report's unread; nothing is printed.
// observers, if given, hear what each reader reads and passes over.
LoadReport load_knowledge(const std::filesystem::path& root, Configuration& config, KnowledgeBase& kb,
                          Questionnaire& q, const char* variant_override = nullptr,
                          const LoadObservers& observers = {});

// The layout for a window or page taller than wide: the configuration file,
// then config/portrait.txt over it, into `portrait` (fresh, with its
// built-in defaults); then every setting but the window's size and
// background is the landscape configuration's (the test, the scoring, the
// review). False, and `portrait` of no use, when the data root has no
// portrait layout (nothing at its path: no note) or it cannot be read
// (noted in report.unread).
bool load_portrait_layout(const std::filesystem::path& root, const Configuration& landscape, Configuration& portrait,
                          LoadReport& report, ConfigObserver* observer = nullptr);

// Whether a client area of this size takes the portrait layout (where the
// data root has one): clearly taller than wide, by more than a fifth; a
// squarish window keeps the landscape one.
inline bool wants_portrait(int client_width, int client_height) {
  return client_width > 0 && std::int64_t{client_height} * 5 > std::int64_t{client_width} * 6;
}

// The second half of load_knowledge: clears kb and q and reads the three
// files of the test the settings select, rewinds the questionnaire and
// builds the question table. Files that cannot be read are noted in the
// report (its configuration fields are left alone).
void load_test(const std::filesystem::path& root, const Settings& settings, KnowledgeBase& kb, Questionnaire& q,
               LoadReport& report, const LoadObservers& observers = {});

// A test of a data root, as the player chooses it: its variant word and how
// many questions it asks.
struct TestEntry {
  const char* word;  // "varno", "alt_varno", "selka" or "vesk"
  int question_count = 0;
};

// The tests of the data root whose questionnaire asks at least one question,
// in the order of the variants' folders. The folder of the selected test
// stands for it by the settings' word (alt_varno for varno's files when
// that is played); the others by their plain word. Reads every test's files
// into scratch tables; the settings and the program's tables are untouched.
std::vector<TestEntry> list_tests(const std::filesystem::path& root, const Settings& settings);

}  // namespace vorlix
