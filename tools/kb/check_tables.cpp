// vorlix-kb check: what only the loaded tables show.
#include <string>
#include <vector>

#include "check.h"
#include "config/byte_stream.h"
#include "no_renderer.h"
#include "toolkit/textures.h"

namespace vorlix::kb {

namespace {

// An absent text and an empty one both count as blank.
bool blank(const VString& text) { return !text.present() || text.get()[0] == '\0'; }

// The value as the test's scoring takes it, 0 when it tells nothing: the
// signed-sum score counts only -1, 1 and 3; the calculator counts levels up
// to 3, a negative one as 0; the distance score counts every known value.
std::int32_t effective_value(const Settings& settings, std::int32_t value) {
  // Signed-sum is tested before calculator scoring, so it decides when both are on. Signed-sum
  // maps 2 to 0 and keeps -1; the calculator maps 5 and -2 to 0 and keeps 2; with neither flag, 2
  // stays 2.
  if (value == kUndefined) return 0;
  if (settings.signed_sum_scoring) return value == -1 || value == 1 || value == 3 ? value : 0;
  if (settings.calculator_scoring) return value > 3 || value < 0 ? 0 : value;
  return value;
}

// {"name", "picture"} gives "name or picture", and three words give "name, long description or
// picture"; an empty list gives "".
std::string joined(const std::vector<const char*>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i)
    out += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + std::string(words[i]);
  return out;
}

// Why a decoder refused a picture, in a few words.
std::string refusal(const DecodeTerms& terms) {
  // Only the kTooLarge and kTooCostly sentences use the size.
  const std::string size = std::to_string(terms.width) + " x " + std::to_string(terms.height) + " pixels";
  switch (terms.fault) {
    case PictureFault::kNotAPicture: return "is neither a JPEG nor a PNG";
    case PictureFault::kUnsupported:
      return "is a kind of JPEG or PNG the program does not read (12 bits a sample, an unknown colour space)";
    case PictureFault::kTooLarge:
      return "is too large (" + size + "): a picture may hold at most " + std::to_string(kMaxSourcePixels) +
             " pixels, and no more than " + std::to_string(kMaxPictureSide) + " a side once shrunk to 1/8";
    case PictureFault::kTooCostly:
      return "is too costly to decode (" + size +
             "): a progressive, multi-scan or arithmetic-coded JPEG this large, or a PNG of more than 256 MiB "
             "of image data, takes seconds or hundreds of megabytes; save it as a baseline JPEG or smaller";
    case PictureFault::kDamaged: return "is damaged or cut short";
    case PictureFault::kOutOfMemory: return "could not be decoded: out of memory";
    // Both fall out of the switch to the generic sentence at the end.
    case PictureFault::kNone:
    case PictureFault::kStopped: break;
  }
  return "does not decode as a picture";
}

}  // namespace

// The creature checks run first, then the property checks, the answer counts, the quoted texts and
// the unused pictures. When pending_ignored_ is set, flush_ignored runs before any of them.
void Checker::check_tables(const std::filesystem::path& root) {
  if (pending_ignored_) flush_ignored(nullptr);
  if (kb_.creature_count == 0)
    findings_.add(kStatisticsFile, kNowhere, "the file holds no creatures: the test has no verdict to give");
  if (q_.question_store_count == 0)
    findings_.add(kQuestionnaireFile, kNowhere, "the file holds no questions: the test asks nothing");
  for (int c = 0; c < kb_.creature_count; ++c) check_creature(root, c);
  for (int p = 0; p < kb_.property_count; ++p) check_property(p);
  check_question_answers();
  check_quoted_texts(findings_);
  check_unused_pictures(findings_, root);
}

void Checker::check_creature(const std::filesystem::path& root, int c) {
  const Creature& creature = kb_.creatures[c];
  std::string key = cited(creature.key);
  bool has_values = false;
  // Raw values are tested here, not effective_value, so a value that scores as nothing still
  // counts as statistics.
  for (int p = 0; p < kb_.property_count; ++p) has_values = has_values || kb_.values[c][p] != kUndefined;
  if (!has_values) findings_.add(kStatisticsFile, creature_record_[c], "creature " + key + " has no statistics");
  // With no entry in the descriptions file there are no fields to check and no picture path, so
  // the creature stops at this one sentence.
  if (creature_entry_[c] == kNowhere) {
    findings_.add(kStatisticsFile, creature_record_[c],
                  "creature " + key + " is not described in the descriptions file: it has no name, descriptions or picture");
    return;
  }
  // Collecting the blanks first yields one sentence that lists them all, instead of one sentence
  // per field.
  std::vector<const char*> missing;
  if (blank(creature.name)) missing.push_back("name");
  if (blank(creature.long_description)) missing.push_back("long description");
  if (blank(creature.short_description)) missing.push_back("short description");
  if (blank(creature.image)) missing.push_back("picture");
  if (!missing.empty()) findings_.add(kDescriptionsFile, creature_entry_[c], "creature " + key + " has no " + joined(missing));
  if (!blank(creature.image)) check_picture(root, c);
}

// The picture must open and decode as the program loads it: the creature's
// path below the data root, through the toolkit's picture texture.
bool picture_loads(const std::filesystem::path& path, std::string& why, bool* decodes) {
  // decodes stays true when the file cannot be read, so only a decoder refusal adds the "screen
  // keeps" remark in check_picture.
  if (decodes) *decodes = true;
  if (!read_file_bytes(path, kMaxPictureFileBytes, &why)) return false;
  NoRenderer renderer;  // a picture loads exactly when the program's texture decodes it
  MainGraphic loader;
  // The picture goes through the same gTexture24 load path as in the program, with a renderer that
  // draws nothing; on failure the loader's terms say why.
  gTexture24 texture(&loader, renderer);
  if (texture.Load(path.string())) return true;
  if (decodes) *decodes = false;
  why = refusal(loader.terms);
  return false;
}

void Checker::check_picture(const std::filesystem::path& root, int c) {
  const std::string image = kb_.creatures[c].image.get();
  std::string path = image;
  for (char& ch : path)
    if (ch == '\\') ch = '/';  // the program reads Windows separators as '/'
  // The sentence is anchored at the image field when its offset is known, otherwise at the start
  // of the creature's entry.
  std::size_t at = image_field_[c] != kNowhere ? image_field_[c] : creature_entry_[c];
  std::string picture = "picture " + cited(path) + " of " + cited(kb_.creatures[c].key);
  std::string why;
  bool decodes = true;
  if (picture_loads(root / path, why, &decodes)) return;
  // The remark about the earlier picture is added only when decoding failed, not when reading
  // failed.
  findings_.add(kDescriptionsFile, at, picture + " " + why + (decodes ? "" : ": the screen keeps the one shown before"));
}

// A property must be carried by some creature and moved by some answer, or
// it tells no creatures apart.
void Checker::check_property(int p) {
  bool carried = false, moved = false;
  // carried uses effective_value, so a value that the current scoring reads as 0, such as 2 under
  // signed-sum, carries nothing; moved needs an effect with a non-zero value.
  for (int c = 0; c < kb_.creature_count; ++c) carried = carried || effective_value(settings_, kb_.values[c][p]) != 0;
  for (int e = 0; e < q_.effect_count; ++e) moved = moved || (q_.effects[e].property == p && q_.effects[e].value != 0);
  std::string name = cited(kb_.properties[p].name);
  // Each direction is reported in the file that holds the side that is present: values in
  // statistics, effects in the questionnaire.
  if (carried && !moved)
    findings_.add(kStatisticsFile, property_record_[p],
                  "property " + name + " is carried by creatures but no answer moves it: it tells no creatures apart");
  if (moved && !carried)
    findings_.add(kQuestionnaireFile, effect_on_[p],
                  "property " + name + " is moved by answers but no creature carries it: its answers change no score");
}

void Checker::check_question_answers() {
  // Counts answers per question by scanning the whole answer store; a question with no answer
  // keeps its count of 0.
  std::vector<int> answers(kMaxQuestions, 0);
  for (int a = 0; a < q_.answer_store_count; ++a) ++answers[q_.answers[a].question_index];
  for (int i = 0; i < q_.question_store_count; ++i) {
    // A count of 0 and a count above kMaxAnswersPerQuestion are exclusive cases, so a question
    // gets at most one of these sentences.
    if (answers[i] == 0)
      findings_.add(kQuestionnaireFile, question_at_[i], "the question has no answers: it is never asked");
    else if (answers[i] > kMaxAnswersPerQuestion)
      findings_.add(kQuestionnaireFile, question_at_[i],
                    "the question has " + std::to_string(answers[i]) + " answers: only the first " +
                        std::to_string(kMaxAnswersPerQuestion) + " are shown");
  }
}

}  // namespace vorlix::kb
