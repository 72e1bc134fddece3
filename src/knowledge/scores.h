// A list of one score per creature, in creature index order.
#pragma once

#include <cstdint>
#include <span>

#include "knowledge/knowledge_base.h"

namespace vorlix {

struct ScoreList {
  std::int32_t values[kMaxCreatures];
  int count = 0;

  std::span<const std::int32_t> view() const { return {values, static_cast<std::size_t>(count)}; }
};

}  // namespace vorlix
