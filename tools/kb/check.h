// vorlix-kb check: listens to the program's readers while they load a data
// root, then looks over the loaded tables, and collects as findings whatever
// the readers pass over in silence or will look wrong on screen.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "config/settings.h"
#include "findings.h"
#include "knowledge/creature_file.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"
#include "knowledge/questionnaire_file.h"
#include "knowledge/statistics_file.h"

namespace vorlix::kb {

inline constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

// Where the texts that the layout check measures were read: stream
// positions in their files, kNowhere when not read.
struct TextPlaces {
  std::vector<std::size_t> question;  // by store index
  std::vector<std::size_t> answer;    // by store index
  std::vector<std::size_t> name, long_description, short_description;  // by creature
  // The configuration: each style block and each text set in one, with the
  // style's name as read (the last of several counts), and the last window size.
  std::vector<std::pair<std::string, std::size_t>> style_block, style_text;
  std::size_t window_size = kNowhere;
};

class Checker final : public ConfigObserver,
                      public StatisticsObserver,
                      public CreatureFileObserver,
                      public QuestionnaireObserver {
 public:
  // The tables the readers fill; the checker reads them while it listens.
  Checker(Findings& findings, const Settings& settings, const KnowledgeBase& kb, const Questionnaire& q);

  void note(const ConfigNote& n) override;
  void note(const StatisticsNote& n) override;
  void note(const CreatureFileNote& n) override;
  void note(const QuestionnaireNote& n) override;

  // After loading: what only the whole tables show (creatures without texts
  // or pictures, properties nothing moves or nothing carries, questions
  // without answers or with too many). Pictures are looked up below root.
  void check_tables(const std::filesystem::path& root);

  // Where the measured texts were read, once the loading is done.
  const TextPlaces& places() const { return places_; }

  // From now on the configuration notes are of the portrait layout's file;
  // where its styles were set is layout_places().
  void listen_to_layout() {
    config_file_ = kPortraitFile;
    current_style_.clear();
    suppressed_at_ = kNowhere;
  }
  const TextPlaces& layout_places() const { return layout_places_; }

 private:
  // ---- the configuration file
  void config_separator(const ConfigNote& n);
  void config_value(const ConfigNote& n);
  void config_block_key(const ConfigNote& n);
  void config_place(const ConfigNote& n);
  bool follows_suppressed(std::size_t begin);

  // ---- the statistics file
  void statistics_record(const StatisticsNote& n);
  void record_tables(const StatisticsNote& n, int c, int p);
  void record_value(const StatisticsNote& n, int c, int p);

  // ---- the creature descriptions file
  void descriptions_creature(const CreatureFileNote& n);
  void descriptions_field(const CreatureFileNote& n);

  // ---- the questionnaire file
  void questionnaire_ignored(const QuestionnaireNote& n, const QuestionnaireNote* next);
  void flush_ignored(const QuestionnaireNote* next);
  void questionnaire_item(const QuestionnaireNote& n);
  void questionnaire_effect(const QuestionnaireNote& n);
  bool check_text(FileId file, const QuestionnaireNote& n, std::string_view text, int skip, const std::string& what);

  // ---- the tables
  void check_creature(const std::filesystem::path& root, int c);
  void check_picture(const std::filesystem::path& root, int c);
  void check_property(int p);
  void check_question_answers();

  Findings& findings_;
  const Settings& settings_;
  const KnowledgeBase& kb_;
  const Questionnaire& q_;

  std::size_t suppressed_at_ = kNowhere;  // a token starting here was already explained
  std::vector<std::size_t> creature_record_, property_record_, value_record_;
  std::vector<std::size_t> creature_entry_, image_field_, question_at_, effect_on_;
  std::unordered_set<std::string> reported_names_;  // dropped names already reported
  bool creature_seen_ = false;               // a <creature> tag was read
  bool answer_since_question_ = false;       // the current question has an answer
  bool pending_ignored_ = false;             // an ignored questionnaire token awaits the next note
  QuestionnaireNote pending_{};
  std::string pending_token_;
  TextPlaces places_;
  TextPlaces layout_places_;  // the portrait layout's styles and window size
  FileId config_file_ = kConfigFile;  // the file the configuration notes are of
  std::string current_style_;  // the style whose block is being read
};

// Whether the program decodes the picture at path; when not, why, as a few
// words after its name, and in *decodes whether it was read but refused.
bool picture_loads(const std::filesystem::path& path, std::string& why, bool* decodes = nullptr);

// A layout other than the configuration's: the file its styles were read
// from and where in it, and what the findings it causes in a knowledge file
// add to name it (" in the portrait layout").
struct Layout {
  FileId file = kConfigFile;
  const TextPlaces* places = nullptr;  // null: those of the configuration
  std::string suffix;
};

// The texts that do not fit where the screens show them: the interface is
// brought up as the program does it, over a renderer that draws nothing, with
// the root's font sheet and the configuration; the flow composes every
// question, the answers review and made-up verdicts for every creature, and
// the widgets' measured boxes are compared with the room the screen leaves
// them. A root without a font sheet that loads is not measured (the program
// does not start without one). The questionnaire's run state is changed.
// With a layout, its configuration is measured and its findings say so.
void check_fit(Findings& findings, const std::filesystem::path& root, const Configuration& config, KnowledgeBase& kb,
               Questionnaire& q, const TextPlaces& places, const Layout& layout = {});

// How many pages the answers review takes at most: the run that picks every
// question's tallest entry, composed as check_fit composes it. 0 when the
// configuration turns the review off, -1 when the root's font sheet does not
// load. The questionnaire's run state is changed.
int longest_review_pages(const std::filesystem::path& root, const Configuration& config, KnowledgeBase& kb,
                         Questionnaire& q);

// Texts of the files read with the token reader (configuration,
// descriptions, questionnaire) whose quote never closes, so that the rest of
// the file is read as one text, and texts holding NUL bytes, which are read
// as blanks: a finding at the opening quote of each.
void check_quoted_texts(Findings& findings);

// Pictures below root/pictures (files named .jpg, .jpeg or .png, in any
// letter case) that no creature of any test of the root names: the folder
// is shared by every test, so each test's statistics and descriptions are
// read to learn which pictures its creatures show. A finding per picture.
void check_unused_pictures(Findings& findings, const std::filesystem::path& root);

}  // namespace vorlix::kb
