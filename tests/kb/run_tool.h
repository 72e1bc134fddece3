// Runs the vorlix-kb binary and collects its exit status and output.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace vorlix::testing {

struct ToolRun {
  int status = -1;  // the exit status, or -1 when the tool did not exit normally
  std::string out;
  std::string err;
};

inline std::string slurp_and_remove(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  unlink(path.c_str());
  return content.str();
}

// Runs binary with args. A run still going after timeout_seconds (when
// above 0) is killed and has status -1.
inline ToolRun run_tool(const std::string& binary, const std::vector<std::string>& args, int timeout_seconds = 0) {
  std::string out_path = "/tmp/vorlix-kb-out-XXXXXX", err_path = "/tmp/vorlix-kb-err-XXXXXX";
  int out_fd = mkstemp(out_path.data()), err_fd = mkstemp(err_path.data());
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ToolRun run;
  pid_t pid;
  if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int wstatus = 0;
    for (int waited_ms = 0; timeout_seconds > 0 && waitpid(pid, &wstatus, WNOHANG) == 0; waited_ms += 10) {
      if (waited_ms >= timeout_seconds * 1000) kill(pid, SIGKILL);
      usleep(10000);
    }
    if (timeout_seconds <= 0) waitpid(pid, &wstatus, 0);
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(out_fd);
  close(err_fd);
  run.out = slurp_and_remove(out_path);
  run.err = slurp_and_remove(err_path);
  return run;
}

}  // namespace vorlix::testing
