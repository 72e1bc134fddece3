// The vorlix-kb subcommands. Each takes the arguments after its name and
// returns the exit status: 0 clean, 1 findings (check), 2 usage or I/O error.
#pragma once

#include <span>

namespace vorlix::kb {

int run_verdict(std::span<char* const> args);
int run_dump(std::span<char* const> args);
int run_check(std::span<char* const> args);
int run_stats(std::span<char* const> args);

}  // namespace vorlix::kb
