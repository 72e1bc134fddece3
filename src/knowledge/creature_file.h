// The creature descriptions file: tags that give existing creatures their
// display name, long and short descriptions, picture and mirroring flag.
#pragma once

#include <filesystem>

#include "config/byte_stream.h"
#include "knowledge/knowledge_base.h"

namespace vorlix {

// Reads tokens until an empty one (the end of the stream). "<creature>" and
// a key select an existing creature (never adds one); "<name>",
// "<longdesc>", "<shortdesc>", "<image>" and "<flipsec>" with a value fill
// its fields; values for no selected creature, and unknown tokens, are
// skipped. Never fails.
void read_creature_file(KnowledgeBase& kb, ByteStream& stream);

// The same over a file. Returns false, changing nothing, when the file
// cannot be opened.
bool read_creature_file(KnowledgeBase& kb, const std::filesystem::path& path);

}  // namespace vorlix
