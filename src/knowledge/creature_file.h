// The creature descriptions file: tags that give existing creatures their
// display name, long and short descriptions, picture and mirroring flag.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/byte_stream.h"
#include "config/read_observer.h"
#include "knowledge/knowledge_base.h"

namespace vorlix {

// What the creature descriptions reader reads and passes over.
enum class CreatureFileEvent {
  kIgnoredToken,  // a token that is no tag of the file, skipped by itself
  kCreature,      // "<creature>" and its key
  kField,         // a field tag and its value
};

struct CreatureFileNote {
  CreatureFileEvent event;
  std::size_t begin;       // stream position before the tag (or ignored token)
  std::size_t end;         // stream position after its value
  std::string_view token;  // the tag or the ignored token, as read
  std::string_view value;  // the key or value token, as read (marker included)
  int creature;            // the creature selected or filled; -1 for none
};

inline constexpr int kCreatureTokenCapacity = 4096;

using CreatureFileObserver = ReadObserver<CreatureFileNote>;

// Reads tokens until an empty one (the end of the stream). "<creature>" and
// a key select an existing creature (never adds one); "<name>",
// "<longdesc>", "<shortdesc>", "<image>" and "<flipsec>" with a value fill
// its fields; values for no selected creature, and unknown tokens, are
// skipped. Never fails. An observer, if given, hears of every tag and every
// ignored token.
void read_creature_file(KnowledgeBase& kb, ByteStream& stream, CreatureFileObserver* observer = nullptr);

// The same over a file, Windows-1251 or UTF-8 (see read_text_file). Returns
// false, changing nothing, when the file cannot be opened; then *why, when
// given, says why as read_file_bytes does.
bool read_creature_file(KnowledgeBase& kb, const std::filesystem::path& path,
                        CreatureFileObserver* observer = nullptr, std::string* why = nullptr);

}  // namespace vorlix
