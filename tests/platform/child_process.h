// Runs a piece of a test in a child process, as a second program on the same device would run.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tstest {

// Starts body in a forked child that leaves with body's result through _exit (no destructors,
// no test-framework teardown in the child). Returns a started child's process id.
inline pid_t StartChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

// The child's exit code, or -1 when it did not exit normally.
inline int WaitForChild(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

inline int RunInChild(const std::function<int()>& body) { return WaitForChild(StartChild(body)); }

}  // namespace tstest
