#include "config/token_reader.h"

namespace vorlix {

namespace {

enum class Mode { kNone, kDoubleQuoted, kSingleQuoted, kTag };

bool is_separator(int c) { return c == ',' || c == ';' || c == ':' || c == '='; }

// The byte a backslash escape stands for; e is the byte after the backslash.
unsigned char escape_byte(int e) {
  if (e == '"') return '"';
  if (e >= '1' && e <= '9') return static_cast<unsigned char>(e - '0');
  if (e == 'i') return 0x09;
  if (e == 'n') return 0x0D;
  return '\\';  // anything else, the end of the stream included, drops e
}

}  // namespace

char* read_token(char* buffer, ByteStream& stream, int capacity) {
  Mode mode = Mode::kNone;
  bool started = false;
  bool tag_closed = false;
  int control_run = 0;
  int stored = 0;
  auto store = [&](int c) {
    if (stored < capacity) buffer[stored++] = static_cast<char>(c);
  };

  while (!stream.eof()) {
    int c = stream.get();
    if (c == ByteStream::kEnd) break;

    if (c == '\\') {  // escapes are stored in every mode and change nothing else
      store(escape_byte(stream.get()));
      continue;
    }
    if (c == '"') {
      if (mode == Mode::kDoubleQuoted) break;
      if (mode == Mode::kNone) mode = Mode::kDoubleQuoted;
    } else if (c == '\'') {
      if (mode == Mode::kSingleQuoted) break;
      if (mode == Mode::kNone) {
        mode = Mode::kSingleQuoted;
        c = '"';  // both quote styles give the same marker
      }
    } else if (c == '<' && mode == Mode::kNone) {
      if (started) {
        stream.unget();  // the bracket begins the next token
        break;
      }
      mode = Mode::kTag;
    } else if (c == '>' && mode == Mode::kTag) {
      mode = Mode::kNone;
      tag_closed = true;
    } else if (is_separator(c) && mode == Mode::kNone && started) {
      stream.unget();
      break;
    }

    if (c == '\t') c = ' ';
    if (c < 0x20) {  // a run of control bytes, such as CR LF, counts as one blank
      if (control_run > 0) {
        ++control_run;
        continue;
      }
      control_run = 1;
      c = ' ';
    } else {
      control_run = 0;
    }

    if (c == ' ') {
      if (!started) continue;       // leading blanks are skipped
      if (mode == Mode::kNone) break;  // a blank ends a word and is consumed
    }
    started = true;
    store(c);
    if (mode == Mode::kNone && is_separator(c)) break;  // a separator alone
    if (tag_closed) break;
  }

  while (stored > 0 && static_cast<unsigned char>(buffer[stored - 1]) < 0x20) --stored;
  buffer[stored] = '\0';
  return buffer;
}

}  // namespace vorlix
