// vorlix-kb check: loads a data root with the program's own readers,
// listening to them, and reports as "file:line: sentence" everything they
// pass over in silence or that will look wrong on screen.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "check.h"
#include "check_encoding.h"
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
    "or what will look wrong on screen: data files that cannot be read (named\n"
    "with why), a test without creatures or questions, ignored tokens and tags,\n"
    "fields for no creature, misspelt properties, values that are not numbers, a\n"
    "statistics file that stops early, items dropped at a capacity, names cut at\n"
    "31 bytes, texts whose quote never closes or that hold NUL bytes, questions\n"
    "without answers or with more than ten, misplaced effects, creatures without\n"
    "statistics, texts or picture, pictures that are missing or do not decode,\n"
    "pictures in pictures/ that no creature of any test names, properties that no\n"
    "answer moves or no creature carries, configuration keys that are unknown or\n"
    "written as key = value, and in a UTF-8 file the characters Windows-1251 lacks\n"
    "(read as '?') or a line that is not UTF-8 (the file is then read as\n"
    "Windows-1251).\n"
    "\n"
    "It also lays the screens out as the program does, with the root's font sheet\n"
    "and configuration, and reports by how much a text does not fit where it is\n"
    "shown: a question running into the question number, answers running into the\n"
    "buttons, a creature name wider than a picture's or the verdict's caption, a\n"
    "long or short description that leaves the verdict no line for what decided\n"
    "it, a review entry taller than a review page, and a configured or built-in\n"
    "text out of its box (the introduction, the credits, a button, the window\n"
    "caption).\n"
    "\n"
    "Of each kind of finding in a file the first five are told in full; the sixth\n"
    "ends with how many more follow and the line of the last, and a report that\n"
    "leaves findings out ends with the count of all.\n"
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
  if (auto bytes = read_text_file(root / kConfigPath)) {
    ByteStream stream(bytes->data(), bytes->size());
    read_config(scratch, stream);
  }
  if (variant) apply_variant(scratch.settings, variant->c_str());
  return scratch.settings.variant_index;
}

// The portrait layout, where the data root has one: what its file passes
// over, its backdrop, and every text in its places.
void check_portrait_layout(Findings& findings, Session& session, Checker& checker) {
  auto portrait = std::make_unique<Configuration>();
  LoadReport report;
  checker.listen_to_layout();
  if (!load_portrait_layout(session.root, session.config, *portrait, report, &checker)) return;
  if (const char* background = portrait->settings.background; background[0] != '\0') {
    std::string relative = background;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    std::string why;
    if (!picture_loads(std::filesystem::path(session.root) / relative, why))
      findings.add(kPortraitFile, kNowhere, "the background picture " + cited(background) + " " + why +
                                                "; the portrait layout shows the designed one, stretched");
  }
  check_fit(findings, session.root, *portrait, *session.kb, *session.q, checker.places(),
            Layout{kPortraitFile, &checker.layout_places(), " in the portrait layout"});
}

// Reads the four files into findings for their line numbers. A file that
// cannot be read is a finding, with what it is or why; a missing
// configuration is allowed, as in the program. Returns whether every
// knowledge file could be read.
bool read_sources(const std::filesystem::path& root, int variant, Findings& findings) {
  const VariantPaths& paths = variant_paths[variant];
  const char* relative[kFileCount] = {kConfigPath, paths.statistics, paths.descriptions, paths.questionnaire,
                                      kPortraitPath};
  bool all_read = true;
  for (int f = 0; f < kFileCount; ++f) {
    std::filesystem::path path = (root / relative[f]).lexically_normal();
    if (read_source(findings, static_cast<FileId>(f), path)) continue;
    const bool optional = f == kConfigFile || f == kPortraitFile;
    if (optional && nothing_at(path)) continue;
    const char* consequence = f == kConfigFile    ? "; the program keeps its built-in settings"
                              : f == kPortraitFile ? "; every window is laid out as a wide one"
                                                   : "; the program loads the test without it";
    findings.add(static_cast<FileId>(f), kNowhere, "the file " + unreadable_reason(path) + consequence);
    all_read = all_read && optional;
  }
  return all_read;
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
  // Without one of its knowledge files a test is not checked further: the
  // other files would only show what the missing one holds.
  if (read_sources(session.root, selected_variant(session.root, variant), findings)) {
    Checker checker(findings, session.config.settings, *session.kb, *session.q);
    LoadObservers observers{&checker, &checker, &checker, &checker};
    load_knowledge(session.root, session.config, *session.kb, *session.q, variant ? variant->c_str() : nullptr, observers);
    checker.check_tables(session.root);
    check_fit(findings, session.root, session.config, *session.kb, *session.q, checker.places());
    check_portrait_layout(findings, session, checker);
  }

  if (!write_stdout(findings.text())) {
    report_error(kCommand, "cannot write the output");
    return kExitUsage;
  }
  return findings.empty() ? kExitClean : kExitFindings;
}

}  // namespace vorlix::kb
