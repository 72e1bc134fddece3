// The questionnaire file: "?" and a question text; ":" or "-" and an answer
// text with its comment; a property name and an integer, an effect of the
// answer before it. Every other token is ignored by itself.
#pragma once

#include <filesystem>

#include "config/byte_stream.h"
#include "knowledge/knowledge_base.h"
#include "knowledge/questionnaire.h"

namespace vorlix {

// Reads tokens until the stream reports its end, filling the store and the
// reachable ranges; properties are looked up in kb, never added. A property
// name followed by a token that does not begin with an integer adds nothing.
// Never fails.
void read_questionnaire_file(Questionnaire& q, const KnowledgeBase& kb, ByteStream& stream);

// The same over a file. Returns false, changing nothing, when the file
// cannot be opened. A read error ends the reading like the end of the file.
bool read_questionnaire_file(Questionnaire& q, const KnowledgeBase& kb,
                             const std::filesystem::path& path);

}  // namespace vorlix
