// What the vorlix-kb subcommands share: the common options, loading a data
// root with the program's own loading sequence, and output helpers.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/loading.h"
#include "knowledge/questionnaire.h"
#include "options.h"

namespace vorlix::kb {

inline constexpr int kExitClean = 0;
inline constexpr int kExitFindings = 1;  // vorlix-kb check found something
inline constexpr int kExitUsage = 2;     // usage or I/O error

inline constexpr OptionRule kRootOption{"--root", true};
inline constexpr OptionRule kVariantOption{"--variant", true};
inline constexpr OptionRule kJsonOption{"--json", false};
inline constexpr OptionRule kHelpOption{"--help", false};

struct Session {
  std::string root;
  Configuration config;
  std::unique_ptr<KnowledgeBase> kb = std::make_unique<KnowledgeBase>();
  std::unique_ptr<Questionnaire> q = std::make_unique<Questionnaire>();
  LoadReport report;
};

// Takes the data root of --root (default ".") into session and checks it
// and the word of --variant, if given. Returns false after a message on
// stderr when the root is no folder or the variant word is unknown.
bool prepare_session(const Options& options, const char* command, Session& session);

// Loads the data root named by --root (default ".") with the variant of
// --variant, if given, overriding the configuration. Returns false after a
// message on stderr when the root is no folder, the variant word is unknown,
// or a knowledge file (or a configuration file that is there) cannot be
// read: each such file is named with what it is or why (session then holds
// what could be loaded).
bool load_session(const Options& options, const char* command, Session& session);

// Why a data file cannot be read, in a few words after its name ("is a
// directory", "cannot be opened: No such file or directory").
std::string unreadable_reason(const std::filesystem::path& path);

// Prints "vorlix-kb <command>: <message>" on stderr.
void report_error(const char* command, std::string_view message);

// Writes text to stdout; false when it cannot be written.
bool write_stdout(std::string_view text);

// The variant word that selects settings' scoring switches.
const char* variant_name(const Settings& settings);

}  // namespace vorlix::kb

namespace vorlix::kb {

// A Windows-1251 text as a person reads it, in UTF-8: the colour codes
// 1 to 8 are left out and 0x0D becomes a line break.
std::string readable_text(std::string_view cp1251);

}  // namespace vorlix::kb
