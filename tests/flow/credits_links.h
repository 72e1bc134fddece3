// Other links for the program's credits while a test runs.
#pragma once

#include "flow/credits.h"

namespace vorlix::testing {

// The program's credits carry `links` while the object lives, then the
// build's again. Make it before the widgets, which keep the entries' texts.
class CreditsLinksInUse {
 public:
  explicit CreditsLinksInUse(const CreditsLinks& links) { credits_table.set_links(links); }
  ~CreditsLinksInUse() { credits_table.set_links(built_in_credits_links()); }
  CreditsLinksInUse(const CreditsLinksInUse&) = delete;
  CreditsLinksInUse& operator=(const CreditsLinksInUse&) = delete;
};

// Links for tests; no real address.
inline const CreditsLinks kTestLinks{"mailto:authors@vorlix.test", "https://vorlix.test/"};
inline const CreditsLinks kNoLinks{};

}  // namespace vorlix::testing
