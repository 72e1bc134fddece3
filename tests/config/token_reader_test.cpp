/*
 * Checks read_token, which takes one token at a time from a ByteStream into a caller's buffer. A
 * table of inputs is run through all_tokens and compared with the expected token lists. Further
 * tests call read_token directly to watch the stream position and the bytes it writes. The table
 * sets the rules for separators, quoted strings (stored with one leading double quote as their
 * marker), tags in angle brackets, backslash escapes, runs of control bytes inside quotes, and the
 * capacity limit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/token_reader.h"
#include "token_stream.h"

using vorlix::ByteStream;
using vorlix::read_token;
using vorlix::testing::all_tokens;
using Tokens = std::vector<std::string>;

// capacity is the most bytes read_token may store for one token, not counting the NUL. It is 4096
// unless a case sets it.
struct TokenCase {
  const char* what;
  std::string input;
  Tokens expected;
  int capacity = 4096;
};

// Builds a string of exactly n bytes so an input can hold a NUL, where a plain literal would end.
std::string s(const char* bytes, std::size_t n) { return std::string(bytes, n); }

// Escapes \1 to \9 give that byte, \i gives a tab and \n gives a carriage return (0x0D). A
// backslash before any other byte stays and that byte is dropped, so "a\qb" reads as "a\b".
// Capacity counts stored bytes after escapes and includes the quote marker: with capacity 3,
// "ab\\cd" stores "ab\", and a quoted "abcdef" stores the marker plus "ab".
const TokenCase kCases[] = {
    // Words and separators
    {"separators split words without blanks", "key=5", {"key", "=", "5"}},
    {"comma", "a,b", {"a", ",", "b"}},
    {"all four separators", "a;b:c=d,", {"a", ";", "b", ":", "c", "=", "d", ","}},
    {"a separator opens nothing", "==", {"=", "="}},
    {"blanks and line breaks separate words", "  one\r\ntwo\tthree\n\nfour ", {"one", "two", "three", "four"}},
    {"a NUL byte is a control byte", s("a\0b", 3), {"a", "b"}},
    {"bytes from 0x80 up are ordinary", "\xC0\xFF\x98 \xE0", {"\xC0\xFF\x98", "\xE0"}},
    {"empty stream", "", {}},
    {"only blanks and line breaks", "  \r\n\t \r\n", {}},

    // Quoted strings
    {"double-quoted string keeps the marker", "\"hello world\" x", {"\"hello world", "x"}},
    {"apostrophes give the same token", "'hello world' x", {"\"hello world", "x"}},
    {"two quotes give the marker alone", "\"\" x", {"\"", "x"}},
    {"two apostrophes give the marker alone", "'' x", {"\"", "x"}},
    {"quote inside a word joins the token", "ab\"c d\"e", {"ab\"c d", "e"}},
    {"apostrophe inside double quotes", "\"it's\"", {"\"it's"}},
    {"double quote inside apostrophes", "'say \"hi\"'", {"\"say \"hi\""}},
    {"separators and brackets inside quotes", "\"a=b <c>, d\"", {"\"a=b <c>, d"}},
    {"CR LF inside quotes is one blank", "\"a\r\nb\"", {"\"a b"}},
    {"tab inside quotes is a blank", "\"a\tb\"", {"\"a b"}},
    {"blank line inside quotes is one blank", "\"a\r\n\r\nb\"", {"\"a b"}},
    {"line break then tab is two blanks", "\"a\r\n\tb\"", {"\"a  b"}},
    {"leading blanks inside quotes stay", "\" a\"", {"\" a"}},
    {"unterminated quote ends at the end", "\"abc", {"\"abc"}},

    // Tags
    {"a tag is one token", "<creature>", {"<creature>"}},
    {"blanks, quotes and separators inside a tag", "<a b=\"c\", d>", {"<a b=\"c\", d>"}},
    {"a tag ends right after its bracket", "<tag>word", {"<tag>", "word"}},
    {"a bracket ends a word", "ab<tag>", {"ab", "<tag>"}},
    {"separator then tag", "a=<b>", {"a", "=", "<b>"}},
    {"a closing bracket outside a tag is ordinary", "a>b", {"a>b"}},
    {"an opening bracket inside a tag is ordinary", "<a<b>", {"<a<b>"}},
    {"an opening bracket inside quotes is ordinary", "\"a<b\"", {"\"a<b"}},
    {"unterminated tag", "<abc", {"<abc"}},

    // Escapes
    {"escaped quote", "a\\\"b", {"a\"b"}},
    {"digit escapes", "a\\1b\\9c", {"a\x01" "b\x09" "c"}},
    {"i and n escapes", "a\\ib\\nc", {"a\x09" "b\x0D" "c"}},
    {"two backslashes give one", "a\\\\b", {"a\\b"}},
    {"a backslash before anything else drops it", "a\\qb \\0", {"a\\b", "\\"}},
    {"a backslash at the end of the stream", "x\\", {"x\\"}},
    {"n at the end of a quoted string is trimmed", "\"text\\n\"", {"\"text"}},
    {"n in the middle stays", "\"a\\nb\"", {"\"a\x0D" "b"}},
    {"escapes that trim to nothing read as the end", "\\1\\n", {}},
    {"blanks after leading escapes are skipped", "\\1\\n x", {"\x01\x0Dx"}},
    {"escaped quote inside quotes does not close", "\"a\\\"b\" c", {"\"a\"b", "c"}},
    {"an escape does not end the leading blanks", "\\2   word next", {"\x02word", "next"}},
    {"an escaped quote does not open a quote", "\\\"a b", {"\"a", "b"}},

    // An escape neither starts nor ends a run of control bytes: the run goes
    // on across it, so a CR, an escape and an LF give one blank (the LF is
    // still part of the CR's run); an ordinary byte ends the run.
    {"a control run goes on across an escape", "\"a\r\\1\nb\"", {"\"a \x01" "b"}},
    {"an ordinary byte after the escape ends the run", "\"a\r\\1x\nb\"", {"\"a \x01x b"}},
    {"an escaped control byte starts no run", "\"a\\1\nb\"", {"\"a\x01 b"}},
    {"an escaped CR starts no run either", "\"a\\n\r\nb\"", {"\"a\x0D b"}},
    {"a run broken by a blank gives two blanks", "\"a\r \nb\"", {"\"a   b"}},

    // Capacity
    {"a long word is cut and the rest dropped", std::string(200, 'w') + " next", {std::string(63, 'w'), "next"}, 63},
    {"escapes count against the capacity", "ab\\\\cd ef", {"ab\\", "ef"}, 3},
    {"a long quote is cut at the marker's count", "\"abcdef\" g", {"\"ab", "g"}, 3},
    {"capacity zero stores nothing", "abc", {}, 0},
};

// all_tokens stops at the first empty token, so a case expecting no tokens passes only if the very
// first read_token call yields an empty string.
TEST(TokenReader, SplitsInputIntoTokens) {
  for (const TokenCase& c : kCases) EXPECT_EQ(all_tokens(c.input, c.capacity), c.expected) << c.what;
}

// An empty token marks the end of input. Three more calls after "word" each give "" and the stream
// stays at its end.
TEST(TokenReaderStream, EndOfInputRepeatsAndStopsWithoutReading) {
  ByteStream stream("word");
  char buffer[8];
  EXPECT_STREQ(read_token(buffer, stream, 7), "word");
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(read_token(buffer, stream, 7), "");
  EXPECT_TRUE(stream.eof());
}

// In "ab cd" the blank after "ab" is consumed, leaving position 3. In "ab=cd" the "=" is left at
// position 2, so the next call returns it as its own token.
TEST(TokenReaderStream, BlankAfterWordIsConsumedButSeparatorIsNot) {
  ByteStream after_blank("ab cd");
  ByteStream after_separator("ab=cd");
  char buffer[8];
  read_token(buffer, after_blank, 7);
  read_token(buffer, after_separator, 7);
  EXPECT_EQ(after_blank.position(), 3u);
  EXPECT_EQ(after_separator.position(), 2u);
}

// With capacity 4, only the marker, three digits and the NUL land in bytes 0 to 4. Bytes 5 onward
// keep their 'X' fill, so the rest of the quoted string is skipped without being written.
TEST(TokenReaderStream, WritesNoMoreThanCapacityPlusNul) {
  char buffer[12];
  std::memset(buffer, 'X', sizeof buffer);
  ByteStream stream("\"0123456789abcdef\"");
  read_token(buffer, stream, 4);
  EXPECT_STREQ(buffer, "\"012");
  for (std::size_t i = 5; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'X') << i;
}
