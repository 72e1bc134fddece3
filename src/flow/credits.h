// The credits: the fixed heading and the seven entries, two of which carry
// a link that the system's handler opens.
#pragma once

#include "flow/widgets.h"

namespace vorlix {

// The authors' addresses, used by the entries' texts and links alike.
#define VORLIX_MAIL_LINK "mailto:vorlix@example.org"
#define VORLIX_WEB_SITE "https://example.org/vorlix/"
inline constexpr const char* kMailLink = VORLIX_MAIL_LINK;
inline constexpr const char* kWebSite = VORLIX_WEB_SITE;

struct CreditsEntry {
  const char* text;  // Windows-1251 with colour codes
  const char* link;  // null when the entry opens nothing
};

extern const CreditsEntry credits_table[kCreditsEntries];

}  // namespace vorlix
