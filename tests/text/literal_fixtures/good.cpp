/*
 * Compiles only if the _cp1251 literal gives these Windows-1251 bytes at compile time.
 */
#include "text/cp1251.h"
using namespace vorlix::literals;
static_assert(std::string_view("Ёлка №1 — «ёж»"_cp1251) == "\xA8\xEB\xEA\xE0 \xB9\x31 \x97 \xAB\xB8\xE6\xBB");
int main() { return 0; }
