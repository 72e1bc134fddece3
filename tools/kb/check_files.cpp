// vorlix-kb check: what only the raw bytes of the data files and the
// picture folder of the data root show.
#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "check.h"
#include "config/token_reader.h"
#include "knowledge/loading.h"

namespace vorlix::kb {

namespace {

// ---------------------------------------------------------------- quoted texts

enum class Mode { kNone, kDoubleQuoted, kSingleQuoted, kTag };

// What one token's bytes hold, followed as the token reader follows them.
struct TokenScan {
  std::size_t quote = kNowhere;  // where its quote opened
  std::size_t nul = kNowhere;    // the first NUL byte between its quotes
  bool open_at_end = false;      // the token ends with its quote still open
};

// Walks the bytes [begin, end) of one token through the token reader's
// modes: a backslash hides the byte after it, a quote opens only outside a
// quote or tag and closes only its own kind.
TokenScan scan_token(const std::vector<unsigned char>& bytes, std::size_t begin, std::size_t end) {
  TokenScan scan;
  Mode mode = Mode::kNone;
  for (std::size_t i = begin; i < end; ++i) {
    const unsigned char c = bytes[i];
    const bool quoted = mode == Mode::kDoubleQuoted || mode == Mode::kSingleQuoted;
    if (c == '\\') {
      ++i;
    } else if (c == 0 && quoted) {
      scan.nul = std::min(scan.nul, i);
    } else if (c == '"' || c == '\'') {
      const Mode kind = c == '"' ? Mode::kDoubleQuoted : Mode::kSingleQuoted;
      if (mode == kind) {
        mode = Mode::kNone;
      } else if (mode == Mode::kNone) {
        mode = kind;
        scan.quote = i;
      }
    } else if (c == '<' && mode == Mode::kNone) {
      mode = Mode::kTag;
    } else if (c == '>' && mode == Mode::kTag) {
      mode = Mode::kNone;
    }
  }
  scan.open_at_end = mode == Mode::kDoubleQuoted || mode == Mode::kSingleQuoted;
  return scan;
}

// The text of a scanned token from its opening quote on, without the
// closing quote.
std::string_view quoted_text(const std::vector<unsigned char>& bytes, const TokenScan& scan, std::size_t end) {
  std::size_t last = end;
  if (!scan.open_at_end && last > scan.quote + 1) --last;
  return {reinterpret_cast<const char*>(bytes.data()) + scan.quote + 1, last - scan.quote - 1};
}

void check_file_texts(Findings& findings, FileId id) {
  const std::vector<unsigned char>& bytes = findings.file(id).bytes();
  ByteStream stream(bytes.data(), bytes.size());
  char token[2];  // the boundaries are wanted, not the text
  while (!stream.eof()) {
    const std::size_t begin = stream.position();
    if (read_token(token, stream, 1)[0] == '\0') break;
    const std::size_t end = stream.position();
    const TokenScan scan = scan_token(bytes, begin, end);
    if (scan.quote == kNowhere) continue;
    const std::string text = cited(quoted_text(bytes, scan, end));
    if (scan.open_at_end)
      findings.add(id, scan.quote,
                   "the text " + text + " never closes its quote: the rest of the file is read as part of it");
    if (scan.nul != kNowhere)
      findings.add(id, scan.quote, "the text " + text + " holds a NUL byte, which is read as a blank");
  }
}

// ---------------------------------------------------------------- pictures

// A picture path as a file below the root: '\' read as '/', "." and ".."
// resolved.
std::string normal_picture_path(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return std::filesystem::path(path).lexically_normal().generic_string();
}

std::set<std::string> named_pictures(const std::filesystem::path& root) {
  std::set<std::string> named;
  auto kb = std::make_unique<KnowledgeBase>();
  for (const VariantPaths& paths : variant_paths) {
    clear_knowledge_base(*kb);
    read_statistics_file(*kb, Settings{}, root / paths.statistics);
    read_creature_file(*kb, root / paths.descriptions);
    for (int c = 0; c < kb->creature_count; ++c)
      if (kb->creatures[c].image.present()) named.insert(normal_picture_path(kb->creatures[c].image.get()));
  }
  return named;
}

bool has_picture_extension(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".jpg" || extension == ".jpeg" || extension == ".png";
}

}  // namespace

void check_quoted_texts(Findings& findings) {
  for (FileId id : {kConfigFile, kDescriptionsFile, kQuestionnaireFile}) check_file_texts(findings, id);
}

void check_unused_pictures(Findings& findings, const std::filesystem::path& root) {
  std::error_code error;
  const std::filesystem::path folder = root / "pictures";
  std::filesystem::recursive_directory_iterator it(folder,
                                                   std::filesystem::directory_options::skip_permission_denied, error);
  if (error) return;  // no picture folder: nothing to look at
  std::vector<std::filesystem::path> unused;
  std::set<std::string> named = named_pictures(root);
  for (; it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::filesystem::path& file = it->path();
    if (!has_picture_extension(file) || !it->is_regular_file(error)) continue;
    if (!named.contains("pictures/" + file.lexically_relative(folder).generic_string())) unused.push_back(file);
  }
  for (const std::filesystem::path& file : unused)
    findings.add_for_path(file.lexically_normal().string(),
                          "no creature of any test names this picture: no screen shows it");
}

}  // namespace vorlix::kb
