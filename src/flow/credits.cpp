/*
 * Builds the seven credits entries from a mail link and a site link given by the build's macros,
 * whose absence stops compilation. set_links stores the links, rebuilds the site line and refills
 * the entries. The entries point into links_ and site_text_, so they stay valid until the next
 * set_links call.
 */
#include "flow/credits.h"

#include <cassert>

#include "text/cp1251.h"

#ifndef VORLIX_MAIL_LINK
#error "VORLIX_MAIL_LINK and VORLIX_WEB_SITE come from the build (src/flow/CMakeLists.txt)"
#endif

namespace vorlix {

using namespace literals;

namespace {

// An empty link becomes null, which CreditsEntry treats as opening nothing; otherwise the pointer
// refers to the caller's string.
const char* link_or_null(const std::string& link) { return link.empty() ? nullptr : link.c_str(); }

}  // namespace

CreditsLinks built_in_credits_links() { return {VORLIX_MAIL_LINK, VORLIX_WEB_SITE}; }

// Byte 6 switches to yellow, 7 to white, 8 back to the entry's colour.
void CreditsTable::set_links(const CreditsLinks& links) {
  links_ = links;
  // Cleared first so that an empty site leaves entry 6 with an empty text instead of the previous
  // site's line.
  site_text_.clear();
  if (!links_.site.empty())
    site_text_ = std::string("\n\x07Сайт:\x08 "_cp1251) + links_.site + " \x06(к сожалению, с Нетскейпом не дружит)\x08"_cp1251.c_str();
  const CreditsEntry entries[kCreditsEntries] = {
      {"Авторы Vorlix:\x07 идея"_cp1251, nullptr},
      {"Они же\x07: реанимация идеи, программирование, элементы дизайна"_cp1251, link_or_null(links_.mail)},
      {"Google Inc. (Noto Emoji, Apache 2.0) и создатели шрифта DejaVu\x07: графика"_cp1251, nullptr},
      {"Снова они\x07: графика (процедурная), математические разработки"_cp1251, nullptr},
      {"\n\x06А также принимали посильное участие:\n"_cp1251, nullptr},
      {"И опять они\x07:  математические разработки, консультации и альтернативный тест"_cp1251, nullptr},
      {site_text_.c_str(), link_or_null(links_.site)},
  };
  // Copied after site_text_ is final, so entry 6's text pointer refers to the string just built.
  for (int i = 0; i < kCreditsEntries; ++i) entries_[i] = entries[i];
}

const CreditsEntry& CreditsTable::operator[](int i) const {
  assert(i >= 0 && i < kCreditsEntries && "a credits entry is 0 to 6");
  return entries_[i];
}

// Built during static initialization, before main.
CreditsTable credits_table{built_in_credits_links()};

}  // namespace vorlix
