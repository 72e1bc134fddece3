/*
 * Records a hang-up, interrupt or termination signal in one flag that ordinary code polls between
 * its steps.
 */
#include "shell/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace vorlix {

namespace {

volatile std::sig_atomic_t stop_signal = 0;

extern "C" void note_stop_signal(int signal_number) { stop_signal = signal_number; }

}  // namespace

void catch_stop_signals() {
  // Flags stay zero, so without SA_RESTART a system call interrupted by these signals returns
  // EINTR.
  struct sigaction action = {};
  action.sa_handler = note_stop_signal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGHUP, SIGINT, SIGTERM}) sigaction(signal_number, &action, nullptr);
}

bool stop_requested() { return stop_signal != 0; }

}  // namespace vorlix
