/*
 * Implements the steps the subcommands share. prepare_session checks --root and --variant.
 * load_session runs it, then loads the data root into the session through load_knowledge and
 * reports every unread file. The helpers print errors and write to stdout.
 */
#include "session.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "config/byte_stream.h"
#include "config/config_file.h"
#include "text/convert.h"

namespace vorlix::kb {

void report_error(const char* command, std::string_view message) {
  // %.* prints exactly message.size() bytes, since a string_view need not end in a terminator.
  std::fprintf(stderr, "vorlix-kb %s: %.*s\n", command, static_cast<int>(message.size()), message.data());
}

bool write_stdout(std::string_view text) {
  // The flush is checked as well, so buffered output that fails to reach stdout also yields false.
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

const char* variant_name(const Settings& settings) {
  if (settings.calculator_scoring) return "vesk";
  if (settings.signed_sum_scoring) return "selka";
  return settings.range_scaled_profile ? "alt_varno" : "varno";
}

bool prepare_session(const Options& options, const char* command, Session& session) {
  const std::string* root = options.get(kRootOption.name);
  session.root = root ? *root : ".";
  std::error_code error;
  // The error_code overload reports an inaccessible path as false instead of throwing.
  if (!std::filesystem::is_directory(session.root, error)) {
    report_error(command, "data root '" + session.root + "' is not a folder");
    return false;
  }
  const std::string* variant = options.get(kVariantOption.name);
  // The variant is applied to a throwaway Settings only to validate the word; load_knowledge
  // receives the word itself.
  Settings scratch;
  if (variant && !apply_variant(scratch, variant->c_str())) {
    report_error(command, "unknown variant '" + *variant + "' (expected varno, alt_varno, selka or vesk)");
    return false;
  }
  return true;
}

bool load_session(const Options& options, const char* command, Session& session) {
  if (!prepare_session(options, command, session)) return false;
  const std::string* variant = options.get(kVariantOption.name);
  session.report = load_knowledge(session.root, session.config, *session.kb, *session.q,
                                  variant ? variant->c_str() : nullptr);
  // Every file is named, not only the first that fails. A missing
  // configuration is allowed, as in the program, and not listed.
  for (const UnreadFile& file : session.report.unread) report_error(command, file.path.string() + " " + file.why);
  // False when any file went unread, although the session still holds what did load.
  return session.report.unread.empty();
}

std::string unreadable_reason(const std::filesystem::path& path) {
  std::string why;
  // read_file_bytes fills why only on failure; when the read succeeds, why stays empty and a fixed
  // phrase is returned instead.
  if (read_file_bytes(path, kMaxTextFileBytes, &why)) return "cannot be read";  // it changed since the loading
  return why;
}

}  // namespace vorlix::kb

namespace vorlix::kb {

std::string readable_text(std::string_view cp1251) {
  std::string plain;
  plain.reserve(cp1251.size());
  for (char c : cp1251) {
    // "\x03Hi\rthere" becomes "Hi\nthere" before conversion.
    if (c >= 1 && c <= 8) continue;
    plain += c == '\r' ? '\n' : c;
  }
  return cp1251_to_utf8(plain);
}

}  // namespace vorlix::kb
