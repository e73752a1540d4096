#include "platform/sdl/child_processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace platform {

namespace {

// Reads a decimal number at p; advances p past it. -1 where there is none.
long ReadNumber(const char*& p, const char* end) {
  if (p == end || *p < '0' || *p > '9') return -1;
  long value = 0;
  for (; p != end && *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
  return value;
}

// The parent of `pid` from /proc/PID/stat, -1 where it cannot be read (the
// process is gone). The command name in parentheses may hold anything, so
// the fields are counted from its last ')'.
long ParentOf(const char* pid) {
  char path[64] = "/proc/";
  const std::size_t length = std::strlen(pid);
  if (length > sizeof path - sizeof "/proc//stat") return -1;
  std::memcpy(path + 6, pid, length);
  std::memcpy(path + 6 + length, "/stat", sizeof "/stat");
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char buffer[512];
  const ssize_t got = read(fd, buffer, sizeof buffer);
  close(fd);
  if (got <= 0) return -1;
  const char* end = buffer + got;
  const char* last = nullptr;
  for (const char* p = buffer; p != end; ++p) {
    if (*p == ')') last = p;
  }
  // ") S 1234 ...": state, then the parent.
  if (!last || end - last < 5) return -1;
  const char* p = last + 4;
  return ReadNumber(p, end);
}

struct TSaved {
  int signal;
  struct sigaction action;
};
TSaved saved[] = {{SIGINT, {}}, {SIGTERM, {}}, {SIGHUP, {}}, {SIGQUIT, {}}};

void EndChildrenThenSelf(int signal) {
  SignalChildren(getpid(), SIGTERM);
  // SA_RESETHAND has put the default action back; the signal is blocked
  // until the handler returns and then ends the program.
  raise(signal);
}

}  // namespace

int SignalChildren(pid_t parent, int signal) {
  const int dir = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return -1;
  int count = 0;
  alignas(dirent64) char buffer[4096];
  for (;;) {
    const ssize_t got = getdents64(dir, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const char* name = entry->d_name;
      const char* p = name;
      const long pid = ReadNumber(p, name + std::strlen(name));
      if (pid <= 0 || *p != '\0' || ParentOf(name) != parent) continue;
      if (kill(static_cast<pid_t>(pid), signal) == 0) ++count;
    }
  }
  close(dir);
  return count;
}

TEndChildrenOnSignal::TEndChildrenOnSignal() {
  struct sigaction action {};
  action.sa_handler = EndChildrenThenSelf;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (TSaved& s : saved) sigaction(s.signal, &action, &s.action);
}

TEndChildrenOnSignal::~TEndChildrenOnSignal() {
  for (const TSaved& s : saved) sigaction(s.signal, &s.action, nullptr);
}

}  // namespace platform
