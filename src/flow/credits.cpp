#include "flow/credits.h"

#include "text/cp1251.h"

namespace vorlix {

using namespace literals;

// Byte 6 switches to yellow, 7 to white, 8 back to the entry's colour.
const CreditsEntry credits_table[kCreditsEntries] = {
    {"Авторы Vorlix:\x07 идея"_cp1251, nullptr},
    {"Они же\x07: реанимация идеи, программирование, элементы дизайна"_cp1251, kMailLink},
    {"Google Inc. (Noto Emoji, Apache 2.0) и создатели шрифта DejaVu\x07: графика"_cp1251, nullptr},
    {"Снова они\x07: графика (процедурная), математические разработки"_cp1251, nullptr},
    {"\n\x06А также принимали посильное участие:\n"_cp1251, nullptr},
    {"И опять они\x07:  математические разработки, консультации и альтернативный тест"_cp1251, nullptr},
    {"\n\x07Сайт:\x08 " VORLIX_WEB_SITE " \x06(к сожалению, с Нетскейпом не дружит)\x08"_cp1251, kWebSite},
};

}  // namespace vorlix
