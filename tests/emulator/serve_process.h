// `tsemu serve` as a running process of its own, as a person starts it, and the port it says it
// listens on.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern char** environ;

namespace tstest {

// tsemu serve as a running process whose first line of output is read as it comes.
class ServeProcess {
 public:
  explicit ServeProcess(const std::filesystem::path& device) {
    int pipe[2];
    if (::pipe(pipe) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    // Not the test's own output: a server left behind by a test that crashed would hold it open.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{TSEMU_PROGRAM, "serve", device.string(), "--port", "0"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, TSEMU_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe[1]);
    out_ = fdopen(pipe[0], "r");
  }
  ~ServeProcess() {
    if (pid_ != 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_) fclose(out_);
  }

  pid_t pid() const { return pid_; }

  std::string FirstLine() {
    char line[256] = "";
    if (!out_ || !fgets(line, sizeof line, out_)) return "";
    return line;
  }
  // The exit code once SIGTERM ended it; -1 when it did not exit by itself.
  int Terminate() {
    kill(pid_, SIGTERM);
    int status = 0;
    const pid_t ended = waitpid(std::exchange(pid_, 0), &status, 0);
    return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  FILE* out_ = nullptr;
};

// The port of "tsemu: the phone is at http://127.0.0.1:PORT/\n"; 0 when the line is another.
inline int PortOf(std::string_view line) {
  constexpr std::string_view kHead = "tsemu: the phone is at http://127.0.0.1:";
  if (!line.starts_with(kHead) || !line.ends_with("/\n")) return 0;
  const std::string_view digits = line.substr(kHead.size(), line.size() - kHead.size() - 2);
  int port = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  return error == std::errc() && end == digits.data() + digits.size() ? port : 0;
}

// The process's resident memory in KiB, from /proc; 0 when it cannot be read.
inline long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (status >> word) {
    if (word == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  return 0;
}

}  // namespace tstest
