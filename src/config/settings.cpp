/*
 * Builds the default StyleSet and maps configuration keys to its styles. Tables of pointers to
 * StyleSet members drive every step. One lists the styles that own a text buffer, with buffer size
 * and built-in text. One names the styles for lookup and copying, and one gives the later styles
 * their own looks. The constructor assigns the looks first and then allocates the buffers;
 * copy_from moves styles between sets while each set keeps pointing into its own buffers.
 */
#include "config/settings.h"

#include <cstring>
#include <iterator>

#include "text/ascii.h"
#include "text/cp1251.h"

namespace vorlix {

using namespace literals;

namespace {

// A reference to what the literal yields, so sizeof below measures that object rather than a
// pointer.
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

// The styles with a text buffer, in initialisation order.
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
    {&StyleSet::txtb_ranking, kButtonTextSize, "А кто ещё?"_cp1251},
    {&StyleSet::txtb_noranking, kButtonTextSize, "« к вердикту"_cp1251},
    {&StyleSet::txt_rank_cap, kButtonTextSize, "Доля каждого в сходстве с вами:"_cp1251},
    {&StyleSet::txt_decisive_cap, kButtonTextSize, "Что решило дело:"_cp1251},
    {&StyleSet::txt_closest_cap, kButtonTextSize, "Наука бы справилась, не будь ответа:"_cp1251},
    {&StyleSet::txtb_back, kButtonTextSize, "« назад"_cp1251},
    {&StyleSet::txtb_onward, kButtonTextSize, "к итогу »"_cp1251},
};
// buffers_ has kBufferedStyles slots, indexed by position in this table, so the two counts must
// agree.
static_assert(std::size(kBufferedTexts) == kBufferedStyles);
// The constructor copies at most size - 1 bytes, so the introduction must stay below its buffer
// size to arrive whole.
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
    {"txtb_ranking", &StyleSet::txtb_ranking},   {"txtb_noranking", &StyleSet::txtb_noranking},
    {"txt_rank_cap", &StyleSet::txt_rank_cap},   {"txt_rank_row", &StyleSet::txt_rank_row},
    {"txt_decisive_cap", &StyleSet::txt_decisive_cap}, {"txt_closest_cap", &StyleSet::txt_closest_cap},
    {"txt_decisive", &StyleSet::txt_decisive},
    {"txt_status", &StyleSet::txt_status},       {"txtb_back", &StyleSet::txtb_back},
    {"txtb_onward", &StyleSet::txtb_onward},     {"txt_keys", &StyleSet::txt_keys},
    {"panel", &StyleSet::panel},
};

// A look with a light shadow, the given colours and scales.
constexpr TextStyle look(Rgba normal, Rgba highlighted, float xscale, float yscale, std::int32_t wspace) {
  // Fields look leaves alone keep the TextStyle defaults: x and y -1, no size and no text.
  TextStyle style;
  style.primary.color = normal;
  // A nonzero offset is what turns the shadow on.
  style.primary.shadow = {0, 0, 0, 192};
  style.primary.shadow_dx = style.primary.shadow_dy = 1;
  style.primary.xscale = xscale;
  style.primary.yscale = yscale;
  // secondary takes every primary field and then only its colour changes, the rule
  // copy_look_to_secondary keeps.
  style.secondary = style.primary;
  style.secondary.color = highlighted;
  style.text_indent = 0;
  style.wspace = wspace;
  return style;
}

constexpr Rgba kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kYellow{255, 255, 0, 255},
    kQuiet{140, 200, 210, 255};

// The looks of the later styles, in the manner of the shipped verdict: a
// red heading, yellow captions, small white texts; the small buttons and
// lines of the bottom row as the interface drew them before they were styles.
const struct {
  TextStyle StyleSet::*style;
  TextStyle look;
} kLaterLooks[] = {
    {&StyleSet::txtb_ranking, look(kWhite, kYellow, 0.85f, 0.85f, 6)},
    {&StyleSet::txtb_noranking, look(kWhite, kYellow, 0.85f, 0.85f, 6)},
    {&StyleSet::txt_rank_cap, look(kRed, kRed, 0.9f, 1.05f, 4)},
    {&StyleSet::txt_rank_row, look(kWhite, kYellow, 0.65f, 0.75f, 3)},
    {&StyleSet::txt_decisive_cap, look(kYellow, kYellow, 0.85f, 1.0f, 4)},
    {&StyleSet::txt_closest_cap, look(kYellow, kYellow, 0.85f, 1.0f, 4)},
    {&StyleSet::txt_decisive, look(kQuiet, kQuiet, 0.7f, 0.85f, 3)},
    {&StyleSet::txt_status, look(kQuiet, kQuiet, 0.85f, 0.85f, 6)},
    {&StyleSet::txtb_back, look(kWhite, kYellow, 0.85f, 0.85f, 6)},
    {&StyleSet::txtb_onward, look(kWhite, kYellow, 0.85f, 0.85f, 6)},
    {&StyleSet::txt_keys, look(kQuiet, kQuiet, 0.85f, 0.85f, 6)},
    {&StyleSet::panel, look(kWhite, kWhite, 1.0f, 1.0f, -1)},
};

}  // namespace

StyleSet::StyleSet() {
  // The first 22 start with the plain look from their initialisers.
  for (const auto& later : kLaterLooks) this->*later.style = later.look;
  // Looks are assigned first because each assignment replaces the whole TextStyle, text and
  // text_size included. Done afterwards, it would reset buffered later styles such as txtb_ranking
  // to null text.
  int i = 0;
  for (const BufferedText& entry : kBufferedTexts) {
    // make_unique<char[]> zeroes the bytes and strncpy writes at most size - 1 of them, so the
    // last byte stays a terminator even for a cut text.
    buffers_[i] = std::make_unique<char[]>(entry.size);
    std::strncpy(buffers_[i].get(), entry.text, entry.size - 1);
    TextStyle& style = this->*entry.style;
    style.text_size = entry.size;
    style.text = buffers_[i++].get();
  }
}

// Comparison ignores ASCII case, so "screena" finds ScreenA.
TextStyle* StyleSet::find(std::string_view key) {
  for (const NamedStyle& named : kStyleKeys)
    if (ascii_iequals(key, named.key)) return &(this->*named.style);
  return nullptr;
}

void StyleSet::copy_from(const StyleSet& other) {
  // Copying onto itself would make strncpy copy a buffer over itself.
  if (&other == this) return;
  for (const NamedStyle& named : kStyleKeys) {
    TextStyle& mine = this->*named.style;
    const TextStyle& theirs = other.*named.style;
    // The pointer and size are restored after the whole-struct copy, so no style of this set
    // points into other's buffers. A style without a buffer stays without one.
    char* const text = mine.text;
    const std::int32_t size = mine.text_size;
    mine = theirs;
    mine.text = text;
    mine.text_size = size;
    if (text != nullptr && size > 0) {
      // A null source copies as empty. The explicit terminator is needed because strncpy writes
      // none when the source has size - 1 bytes or more.
      std::strncpy(text, theirs.text ? theirs.text : "", std::size_t(size) - 1);
      text[size - 1] = '\0';
    }
  }
}

const char* credits_heading_text() {
  // The literal lives for the whole program and never changes with the configuration.
  return "К данному шедевру руки/лапы/прочие конечности прикладывали следующие разумные существа:"_cp1251;
}

}  // namespace vorlix
