#include "config/settings.h"

#include <cstring>

#include "text/ascii.h"
#include "text/cp1251.h"

namespace vorlix {

using namespace literals;

namespace {

constexpr auto& kIntroText =
    " Данный тест предназначается для того, чтобы выяснить, насколько соответствует тестируемая "
    "личность аватару, под который она косит в мире Туманных Земель.\n"
    " Вашему вниманию предлагается некоторое количество несложных вопросов сравнительно "
    "разнообразного характера. Отвечать нужно \"с позиции вашего аватара\", и притом, "
    "желательно, честно и правдиво.\n"
    " \x02Помните!\x08 Необходимым условием успеха предприятия является "
    "\x06максимально серьёзное отношение к тесту\x08! :|  "_cp1251;

struct BufferedText {
  TextStyle StyleSet::*style;
  int size;
  const char* text;
};

// The nine styles with a text buffer, in initialisation order.
const BufferedText kBufferedTexts[] = {
    {&StyleSet::wincaption, kButtonTextSize, "Предупреждал вас, товарищи? Теперь ужасайтесь."_cp1251},
    {&StyleSet::txtb_start, kButtonTextSize, "Поехали! (c)"_cp1251},
    {&StyleSet::txtb_restart, kButtonTextSize, "Ещё раз?"_cp1251},
    {&StyleSet::txtb_more, kButtonTextSize, "Ну и чё?"_cp1251},
    {&StyleSet::txtb_result, kButtonTextSize, "Короче!.."_cp1251},
    {&StyleSet::txtb_exit, kButtonTextSize, "Конец связи"_cp1251},
    {&StyleSet::txt_intro, kIntroTextSize, kIntroText},
    {&StyleSet::txtb_copy, kButtonTextSize, "Автора, блин, сюда!"_cp1251},
    {&StyleSet::txtb_nocopy, kButtonTextSize, "Понял, претензий нет..."_cp1251},
};
static_assert(sizeof kIntroText < kIntroTextSize);

struct NamedStyle {
  std::string_view key;
  TextStyle StyleSet::*style;
};

// Configuration keys of the styles.
const NamedStyle kStyleKeys[kStyleCount] = {
    {"txt_intro", &StyleSet::txt_intro},         {"txtb_copy", &StyleSet::txtb_copy},
    {"txtb_nocopy", &StyleSet::txtb_nocopy},     {"txtb_exit", &StyleSet::txtb_exit},
    {"txtb_vars", &StyleSet::txtb_vars},         {"txtb_start", &StyleSet::txtb_start},
    {"txtb_restart", &StyleSet::txtb_restart},   {"txtb_more", &StyleSet::txtb_more},
    {"txtb_result", &StyleSet::txtb_result},     {"txt_aquestion", &StyleSet::txt_aquestion},
    {"txt_aanswer", &StyleSet::txt_aanswer},     {"txt_acomment", &StyleSet::txt_acomment},
    {"txt_res_cap", &StyleSet::txt_res_cap},     {"txt_res_capA", &StyleSet::txt_res_capA},
    {"txt_res_capB", &StyleSet::txt_res_capB},   {"txt_comm_A", &StyleSet::txt_comm_A},
    {"txt_comm_B", &StyleSet::txt_comm_B},       {"ScreenA", &StyleSet::ScreenA},
    {"ScreenB", &StyleSet::ScreenB},             {"wincaption", &StyleSet::wincaption},
    {"txt_copy_cap", &StyleSet::txt_copy_cap},   {"txt_authors", &StyleSet::txt_authors},
};

}  // namespace

StyleSet::StyleSet() {
  // Every member starts with the default look from its initialisers.
  int i = 0;
  for (const BufferedText& entry : kBufferedTexts) {
    buffers_[i] = std::make_unique<char[]>(entry.size);
    std::strncpy(buffers_[i].get(), entry.text, entry.size - 1);
    TextStyle& style = this->*entry.style;
    style.text_size = entry.size;
    style.text = buffers_[i++].get();
  }
}

TextStyle* StyleSet::find(std::string_view key) {
  for (const NamedStyle& named : kStyleKeys)
    if (ascii_iequals(key, named.key)) return &(this->*named.style);
  return nullptr;
}

const char* credits_heading_text() {
  return "К данному шедевру руки/лапы/прочие конечности прикладывали следующие разумные существа:"_cp1251;
}

}  // namespace vorlix
