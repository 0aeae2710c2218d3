// Kill -9 at random moments: a driver process saves group sets, starts a shortcut and commits
// registry values in a loop, reporting each step once it has returned; it is killed with SIGKILL
// at a random moment, and then the device must hold exactly what was reported, or the one step
// that was under way: every configuration file loads and equals a saved version, the registry
// opens and keeps every count reported as committed, and no temporary file is left.
//
//   crash_campaign KILLS [SEED]
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "crash_device.h"

namespace {

using namespace tscrash;

// Runs the driver in a child process until it is killed; returns the steps it reported.
Progress RunAndKill(const std::filesystem::path& folder, std::chrono::microseconds lifetime) {
  int fds[2];
  if (::pipe(fds) != 0) std::abort();
  const pid_t child = ::fork();
  if (child < 0) std::abort();
  if (child == 0) {
    ::close(fds[0]);
    RunDriver(folder, fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  Progress reported;
  if (!ReadReports(fds[0], reported, true)) {  // until the driver is ready
    int status = 0;
    ::waitpid(child, &status, 0);
    std::fprintf(stderr, "the driver did not start (status %d)\n", status);
    std::exit(1);
  }
  std::this_thread::sleep_for(lifetime);
  ::kill(child, SIGKILL);
  ReadReports(fds[0], reported, false);  // the rest, up to the end of the pipe
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
    std::fprintf(stderr, "the driver stopped before it was killed (status %d)\n", status);
    std::exit(1);
  }
  return reported;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: crash_campaign KILLS [SEED]\n");
    return 2;
  }
  const long kills = std::strtol(argv[1], nullptr, 10);
  const unsigned seed =
      argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : std::random_device()();
  std::mt19937 random(seed);
  // Most kills land within a few steps of the start; some let the driver run longer.
  std::uniform_int_distribution<int> micros(0, 60000);

  const std::filesystem::path folder = MakeDevice();
  Progress committed;
  for (long kill = 1; kill <= kills; ++kill) {
    const Progress reported = RunAndKill(folder, std::chrono::microseconds(micros(random)));
    std::string error;
    if (!CheckDevice(folder, committed, reported, error)) {
      std::fprintf(stderr, "kill %ld of %ld (seed %u): %s\n", kill, kills, seed, error.c_str());
      return 1;
    }
  }
  std::printf("%ld kills (seed %u): %ld saves, %ld registry commits, %ld starts, nothing lost\n",
              kills, seed, committed.saves, committed.commits, committed.starts);
  std::filesystem::remove_all(folder);
  return 0;
}
