// Our own child processes, found through /proc: SDL forks its message box
// (and zenity where that fails) without telling us, and nothing it starts
// may outlive the game.
#pragma once

#include <sys/types.h>

namespace platform {

// Sends `signal` to every process whose parent is `parent`, and to nothing
// else (never a process group). Returns how many were signalled, -1 if /proc
// cannot be read. Async-signal-safe: it only opens, reads and signals.
int SignalChildren(pid_t parent, int signal);

// While one lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT first end our
// children, then end the program as that signal would. The handlers in place
// before come back when it goes.
class TEndChildrenOnSignal {
 public:
  TEndChildrenOnSignal();
  ~TEndChildrenOnSignal();
  TEndChildrenOnSignal(const TEndChildrenOnSignal&) = delete;
  TEndChildrenOnSignal& operator=(const TEndChildrenOnSignal&) = delete;
};

}  // namespace platform
