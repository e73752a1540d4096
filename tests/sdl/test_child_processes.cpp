// Ending our own child processes, found through /proc, and only those.
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/sdl/child_processes.h"

namespace {

using platform::SignalChildren;
using platform::TEndChildrenOnSignal;

// A child that waits for a signal; with a `report` pipe, it first starts a
// child of its own that does the same and reports that one's pid there.
pid_t StartWaiting(int report = -1) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (report >= 0) {
      const pid_t grandchild = fork();
      if (grandchild == 0) {
        for (;;) pause();
      }
      if (write(report, &grandchild, sizeof grandchild) != sizeof grandchild) _exit(3);
    }
    for (;;) pause();
  }
  return pid;
}

int TermSignalOf(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFSIGNALED(status) ? WTERMSIG(status) : 1000 + WEXITSTATUS(status);
}

class ChildProcessesTest : public testing::Test {
 protected:
  // Orphans come to this process, so the test can wait for them too.
  void SetUp() override { ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0); }
};

TEST_F(ChildProcessesTest, SignalsTheChildrenAndNoGrandchild) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const pid_t plain = StartWaiting();
  const pid_t parent = StartWaiting(pipe_fds[1]);
  pid_t grandchild = 0;
  ASSERT_EQ(read(pipe_fds[0], &grandchild, sizeof grandchild),
            static_cast<ssize_t>(sizeof grandchild));
  close(pipe_fds[0]);
  close(pipe_fds[1]);

  // The grandchild's parent is held stopped while the children are
  // signalled: were it to die at once, its orphan would come to this
  // process (the subreaper) before the scan reached it.
  ASSERT_EQ(kill(parent, SIGSTOP), 0);
  int status = 0;
  ASSERT_EQ(waitpid(parent, &status, WUNTRACED), parent);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(SignalChildren(getpid(), SIGTERM), 2);
  ASSERT_EQ(kill(parent, SIGCONT), 0);
  EXPECT_EQ(TermSignalOf(plain), SIGTERM);
  EXPECT_EQ(TermSignalOf(parent), SIGTERM);
  // Not ours: still there, and now an orphan this process reaps.
  EXPECT_EQ(kill(grandchild, 0), 0);
  kill(grandchild, SIGKILL);
  EXPECT_EQ(TermSignalOf(grandchild), SIGKILL);
}

TEST_F(ChildProcessesTest, NoChildrenNothingSignalled) {
  EXPECT_EQ(SignalChildren(getpid(), 0), 0);
}

// A process showing a box: on each of the signals it ends its child (the
// box), then itself by that signal.
TEST_F(ChildProcessesTest, ASignalEndsTheChildrenThenTheProcess) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t showing = fork();
    if (showing == 0) {
      TEndChildrenOnSignal guard;
      const pid_t box = fork();
      if (box == 0) {
        const pid_t self = getpid();
        if (write(pipe_fds[1], &self, sizeof self) != sizeof self) _exit(3);
        for (;;) pause();
      }
      for (;;) pause();
    }
    pid_t box = 0;
    ASSERT_EQ(read(pipe_fds[0], &box, sizeof box), static_cast<ssize_t>(sizeof box));
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    ASSERT_EQ(kill(showing, signal), 0);
    EXPECT_EQ(TermSignalOf(showing), signal) << strsignal(signal);
    // Orphaned to this process, which can wait for it.
    EXPECT_EQ(TermSignalOf(box), SIGTERM) << strsignal(signal);
  }
}

TEST_F(ChildProcessesTest, TheHandlersBeforeComeBack) {
  struct sigaction before {};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction old {};
  ASSERT_EQ(sigaction(SIGHUP, &ignore, &old), 0);
  {
    TEndChildrenOnSignal guard;
    sigaction(SIGHUP, nullptr, &before);
    EXPECT_NE(before.sa_handler, SIG_IGN);
  }
  struct sigaction after {};
  sigaction(SIGHUP, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_IGN);
  sigaction(SIGHUP, &old, nullptr);
}

}  // namespace
