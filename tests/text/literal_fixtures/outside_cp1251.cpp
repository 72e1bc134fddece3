#include "text/cp1251.h"
using namespace vorlix::literals;
// U+00E9 (é) has no Windows-1251 byte.
const char* text = "café"_cp1251;
int main() { return text[0]; }
