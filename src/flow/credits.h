// The credits: the fixed heading and the seven entries. Entry 1 opens the
// authors' mail link and entry 6 shows and opens their web site, when there
// are any; without a mail link entry 1 opens nothing, and without a site
// entry 6 has an empty text (it stays in place, showing nothing).
#pragma once

#include <string>

#include "flow/widgets.h"

namespace vorlix {

struct CreditsLinks {
  std::string mail;  // "mailto:...", or empty for none
  std::string site;  // "https://...", or empty for none; printable ASCII
};

// The links the build was configured with (the CMake settings
// VORLIX_MAIL_LINK and VORLIX_WEB_SITE, empty by default).
CreditsLinks built_in_credits_links();

struct CreditsEntry {
  const char* text;  // Windows-1251 with colour codes; never null
  const char* link;  // null when the entry opens nothing
};

// The seven entries for a pair of links. The texts and links point into
// the table: they stay valid until its links are set again.
class CreditsTable {
 public:
  explicit CreditsTable(const CreditsLinks& links) { set_links(links); }
  CreditsTable(const CreditsTable&) = delete;
  CreditsTable& operator=(const CreditsTable&) = delete;

  // Takes other links; entry 6's text follows the site.
  void set_links(const CreditsLinks& links);
  const CreditsLinks& links() const { return links_; }
  // Entry i, 0 <= i < kCreditsEntries.
  const CreditsEntry& operator[](int i) const;

 private:
  CreditsLinks links_;
  std::string site_text_;
  CreditsEntry entries_[kCreditsEntries] = {};
};

// The program's credits, with the build's links. Tests may set other links
// before they build the widgets, and put the build's back afterwards.
extern CreditsTable credits_table;

}  // namespace vorlix
