#include "text/cp1251.h"
using namespace vorlix::literals;
// A lone continuation byte is not UTF-8.
const char* text = "a\x80z"_cp1251;
int main() { return text[0]; }
