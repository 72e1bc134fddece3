// vorlix-kb check: loads a data root with the program's own readers,
// listening to them, and reports as "file:line: sentence" everything they
// pass over in silence or that will look wrong on screen.
#include <filesystem>
#include <string>

#include "check.h"
#include "commands.h"
#include "config/config_file.h"
#include "knowledge/loading.h"
#include "session.h"

namespace vorlix::kb {

namespace {

constexpr char kCommand[] = "check";

constexpr char kHelp[] =
    "usage: vorlix-kb check [--root DIR] [--variant WORD]\n"
    "\n"
    "Loads the knowledge base of a data root with the program's own readers and\n"
    "reports, one line each as file:line: sentence, what they pass over in silence\n"
    "or what will look wrong on screen: ignored tokens and tags, fields for no\n"
    "creature, misspelt properties, values that are not numbers, a statistics file\n"
    "that stops early, items dropped at a capacity, names cut at 31 bytes,\n"
    "questions without answers or with more than ten, misplaced effects, creatures\n"
    "without statistics, texts or picture, pictures that are missing or do not\n"
    "decode, properties that no answer moves or no creature carries, and\n"
    "configuration keys that are unknown or written as key = value.\n"
    "\n"
    "  --root DIR       the data root (default: the current folder)\n"
    "  --variant WORD   varno, alt_varno, selka or vesk: overrides use_calculator of\n"
    "                   the configuration\n"
    "  --help           show this help\n"
    "\n"
    "Exit status: 0 nothing found, 1 findings, 2 usage or I/O error.\n";

constexpr OptionRule kSpecs[] = {kRootOption, kVariantOption, kHelpOption};

// The variant the configuration selects, or the one given on the command line.
int selected_variant(const std::filesystem::path& root, const std::string* variant) {
  Configuration scratch;
  if (auto bytes = read_file_bytes(root / kConfigPath)) {
    ByteStream stream(bytes->data(), bytes->size());
    read_config(scratch, stream);
  }
  if (variant) apply_variant(scratch.settings, variant->c_str());
  return scratch.settings.variant_index;
}

// Reads the four files into findings for their line numbers. A missing
// configuration is allowed; a missing knowledge file is an error (false).
bool read_sources(const std::filesystem::path& root, int variant, Findings& findings) {
  const VariantPaths& paths = variant_paths[variant];
  const char* relative[kFileCount] = {kConfigPath, paths.statistics, paths.descriptions, paths.questionnaire};
  for (int f = 0; f < kFileCount; ++f) {
    std::filesystem::path path = (root / relative[f]).lexically_normal();
    auto bytes = read_file_bytes(path);
    if (!bytes && f != kConfigFile) {
      report_error(kCommand, "cannot open " + path.string());
      return false;
    }
    findings.file(static_cast<FileId>(f)) = SourceFile(path.string(), bytes ? std::move(*bytes) : std::vector<unsigned char>{});
  }
  return true;
}

}  // namespace

int run_check(std::span<char* const> args) {
  Options options;
  if (auto error = parse_options(args, kSpecs, options)) {
    report_error(kCommand, *error + " (see vorlix-kb check --help)");
    return kExitUsage;
  }
  if (options.has(kHelpOption.name)) return write_stdout(kHelp) ? kExitClean : kExitUsage;
  Session session;
  const std::string* variant = options.get(kVariantOption.name);
  if (!prepare_session(options, kCommand, session)) return kExitUsage;

  Findings findings;
  if (!read_sources(session.root, selected_variant(session.root, variant), findings)) return kExitUsage;
  Checker checker(findings, session.config.settings, *session.kb, *session.q);
  LoadObservers observers{&checker, &checker, &checker, &checker};
  load_knowledge(session.root, session.config, *session.kb, *session.q, variant ? variant->c_str() : nullptr, observers);
  checker.check_tables(session.root);

  if (!write_stdout(findings.text())) {
    report_error(kCommand, "cannot write the output");
    return kExitUsage;
  }
  return findings.empty() ? kExitClean : kExitFindings;
}

}  // namespace vorlix::kb
