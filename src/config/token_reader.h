// The tokenizer of every structured text file: the configuration file, the
// creature descriptions and the questionnaire.
//
// A token is, by its first byte: nothing (the empty string: end of input),
// a double quote (a quoted string: the marker byte, then the text), '<' (a
// whole tag, brackets included), one of , ; : = (a separator alone), or
// anything else (a bare word). Backslash escapes produce the control bytes of
// the text markup: \1..\9 give 0x01..0x09, \i gives 0x09, \n gives 0x0D, \"
// gives a double quote, and a backslash before anything else gives a
// backslash (the byte after it is dropped).
#pragma once

#include "config/byte_stream.h"

namespace vorlix {

inline constexpr char kQuoteMarker = '"';

// Reads the next token into buffer (at least capacity + 1 bytes), storing at
// most capacity bytes and a NUL, and returns buffer. Never fails: the end of
// the stream, or an unterminated quote or tag, ends the token with what was
// stored; the rest of an over-long token is read and dropped.
char* read_token(char* buffer, ByteStream& stream, int capacity);

// The token's text: the token without its leading quote marker, if any.
inline const char* drop_marker(const char* token) {
  return token[0] == kQuoteMarker ? token + 1 : token;
}

}  // namespace vorlix
