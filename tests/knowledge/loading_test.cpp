/*
 * Checks load_knowledge against roots built in a temporary folder: which variant folder it reads,
 * which settings the configuration and the override turn on, and how the LoadReport lists files it
 * could not read. Each test makes a fresh TempRoot and writes only the files it needs. It then
 * constructs a Loaded, whose constructor runs one load into its own configuration, knowledge base
 * and questionnaire. The tests inspect that report and those tables afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "knowledge/loading.h"
#include "temp_root.h"

using namespace vorlix;
using vorlix::testing::TempRoot;

namespace {

// One creature per variant folder, named after it, so a load shows which
// folder it read.
void write_variants(const TempRoot& root) {
  // Every variant gets the same question, where answer a gives Wings 2 and answer b nothing, and a
  // creature keyed by the variant's own name, so only that key tells the folders apart.
  for (const char* variant : {"varno", "selka", "vesk"}) {
    std::string folder = std::string("database/") + variant + "/";
    root.write(folder + "creastat.txt", std::string(variant) + " Body Wings 3\n");
    root.write(folder + "creabase.txt", std::string("<creature> ") + variant + " <name> \"N\"");
    root.write(folder + "creaques.txt", "? \"Q\" : \"a\" \"c\" Wings 2 : \"b\" \"d\"");
  }
}

struct Loaded {
  Configuration config;
  // The knowledge base and questionnaire are made in the member initialisers, so they exist before
  // the constructor body hands them to load_knowledge.
  std::unique_ptr<KnowledgeBase> kb = std::make_unique<KnowledgeBase>();
  std::unique_ptr<Questionnaire> q = std::make_unique<Questionnaire>();
  LoadReport report;

  // A null variant_override leaves the choice of variant to the configuration file, or to varno
  // when there is none.
  Loaded(const TempRoot& root, const char* variant_override = nullptr) {
    report = load_knowledge(root.path(), config, *kb, *q, variant_override);
  }
};

}  // namespace

// The cases show the override outranking the configuration's variant, and the variant word matched
// without regard to case (VESK reads the vesk folder). Each flag follows the variant actually
// loaded: selka turns on signed sums, vesk the calculator, alt_varno reads the varno folder with
// range-scaled profiles, and plain varno sets none.
TEST(Loading, ReadsTheVariantTheConfigurationSelects) {
  struct Case {
    const char* config;  // null: no configuration file
    const char* variant_override;
    const char* creature;
    bool signed_sum, range_scaled, calculator;
  } cases[] = {
      {nullptr, nullptr, "varno", false, false, false},
      {"use_calculator selka", nullptr, "selka", true, false, false},
      {"use_calculator VESK round_stats yes", nullptr, "vesk", false, false, true},
      {"use_calculator selka", "alt_varno", "varno", false, true, false},
      {"use_calculator vesk", "varno", "varno", false, false, false},
  };
  for (const Case& c : cases) {
    TempRoot root;
    write_variants(root);
    // Only cases with configuration text get a file, so report.configuration must be true exactly
    // for them.
    if (c.config) root.write("config/config.txt", c.config);
    Loaded loaded(root, c.variant_override);
    SCOPED_TRACE(c.config ? c.config : "no configuration");
    EXPECT_EQ(loaded.report.configuration, c.config != nullptr);
    // ASSERT rather than EXPECT, so the creature checks below never index an empty table.
    ASSERT_EQ(loaded.kb->creature_count, 1);
    EXPECT_STREQ(loaded.kb->creatures[0].key, c.creature);
    EXPECT_STREQ(loaded.kb->creatures[0].name.get(), "N");
    EXPECT_EQ(loaded.config.settings.signed_sum_scoring, c.signed_sum);
    EXPECT_EQ(loaded.config.settings.range_scaled_profile, c.range_scaled);
    EXPECT_EQ(loaded.config.settings.calculator_scoring, c.calculator);
  }
}

TEST(Loading, BuildsTheQuestionTableAndLeavesTheRunRewound) {
  TempRoot root;
  write_variants(root);
  Loaded loaded(root);
  EXPECT_TRUE(loaded.report.statistics && loaded.report.descriptions && loaded.report.questionnaire);
  ASSERT_EQ(loaded.q->question_count, 1);
  EXPECT_EQ(loaded.q->question_table[0].answer_count, 2);
  // Wings is property 0 as the only one in creastat; answer a reaches 2 and answer b stays at 0,
  // so the high end is 2.
  EXPECT_EQ(loaded.q->range_high[0], 2);
  // The profile starts undefined, which shows the load leaves the run rewound.
  EXPECT_EQ(loaded.kb->profile[0], kUndefined);
}

TEST(Loading, MissingFilesLeaveTheirPartEmpty) {
  TempRoot root;
  // Only the questionnaire exists and there is no configuration, so the default varno folder is
  // the one read.
  root.write("database/varno/creaques.txt", "? \"Q\" : \"a\" \"c\" Wings 2");
  Loaded loaded(root);
  EXPECT_FALSE(loaded.report.statistics);
  EXPECT_FALSE(loaded.report.descriptions);
  EXPECT_TRUE(loaded.report.questionnaire);
  EXPECT_EQ(loaded.kb->creature_count, 0);
  EXPECT_EQ(loaded.q->question_count, 1);
  EXPECT_EQ(loaded.q->effect_count, 0);  // Wings is no property without statistics
  // The missing configuration is no fault and goes unlisted.
  ASSERT_EQ(loaded.report.unread.size(), 2u);
  EXPECT_EQ(loaded.report.unread[0].path, root.path() / "database/varno/creastat.txt");
  EXPECT_EQ(loaded.report.unread[1].path, root.path() / "database/varno/creabase.txt");
  for (const UnreadFile& file : loaded.report.unread) {
    // A missing data file's reason is the system's error text after "cannot be opened: ".
    EXPECT_EQ(file.why, "cannot be opened: No such file or directory");
    EXPECT_FALSE(file.configuration);
  }
}

// Each file that cannot be read is listed with why; a configuration file
// only when it is there (a missing one is allowed). The others still load.
TEST(Loading, ListsEveryFileItCouldNotReadWithWhy) {
  struct Case {
    const char* file;
    const char* put;  // in the file's place: "nothing", "directory" or "fifo"
    const char* why;  // null: not listed
  } cases[] = {
      {"config/config.txt", "nothing", nullptr},
      {"config/config.txt", "directory", "is a directory"},
      {"config/config.txt", "fifo", "is a FIFO, not a regular file"},
      {"database/selka/creastat.txt", "nothing", "cannot be opened: No such file or directory"},
      {"database/selka/creabase.txt", "directory", "is a directory"},
      {"database/selka/creaques.txt", "fifo", "is a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " as " + c.put);
    TempRoot root;
    write_variants(root);
    root.write("config/config.txt", "use_calculator selka");
    const std::filesystem::path file = root.path() / c.file;
    // The file write_variants put there is removed first, so the case can leave nothing, a
    // directory or a FIFO in its place.
    std::filesystem::remove(file);
    if (std::string(c.put) == "directory") std::filesystem::create_directory(file);
    if (std::string(c.put) == "fifo") {
      // ASSERT, because without the FIFO the case would load a missing file instead.
      ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    }
    // Without its configuration the root plays varno, so a selka file is loaded only when the configuration is.
    const bool configuration = std::string(c.file) == "config/config.txt";
    // When the configuration is the broken file, the override supplies selka so the selka files
    // are still loaded.
    Loaded loaded(root, configuration ? "selka" : nullptr);
    if (!c.why) {
      EXPECT_TRUE(loaded.report.unread.empty());
      continue;
    }
    ASSERT_EQ(loaded.report.unread.size(), 1u);
    EXPECT_EQ(loaded.report.unread[0].path, file);
    EXPECT_EQ(loaded.report.unread[0].why, c.why);
    EXPECT_EQ(loaded.report.unread[0].configuration, configuration);
    // Only a broken creaques.txt costs the questionnaire; broken statistics or descriptions leave
    // its one question in place.
    EXPECT_EQ(loaded.q->question_count, std::string(c.file).ends_with("creaques.txt") ? 0 : 1);
  }
}
