// One process owns a device at a time. Beside a `tsemu run` or a `tsemu serve` of a device, every
// command that would change it (run, exec, serve, init --force, install, reg set) is refused at
// once with one line that names the owner and changes nothing, while `reg query` reads it; the
// owner goes on and what it did is all there once it ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "phone_folder.h"
#include "serve_process.h"

namespace {

using tstest::PhoneFolder;
using tstest::RunTsemu;

constexpr const char* kCounts = "HKEY_CURRENT_USER\\Software\\Tamsel\\Shortcut\\ClickCount";
constexpr const char* kOtherKey = "HKEY_CURRENT_USER\\Software\\Other";

std::vector<std::vector<std::string>> ChangingCommands(const std::string& device) {
  return {{"run", device, "--keys", "down action home"},
          {"exec", device, "\\Windows\\calendar.exe"},
          {"serve", device, "--port", "0"},
          {"init", device, "--band", "--force"},
          {"install", device},
          {"reg", device, "set", kOtherKey, "Name", "sz", "lost"}};
}

void ExpectChangesRefusedAndQueriesAnswered(pid_t owner, const std::string& device) {
  const std::string refusal = "tsemu: " + device + " is in use by process " +
                              std::to_string(owner) +
                              ": a device has one owner at a time; end that one first\n";
  for (const auto& args : ChangingCommands(device)) {
    const auto result = RunTsemu(args);
    EXPECT_EQ(result.exit, 1) << args[0];
    EXPECT_EQ(result.err, refusal) << args[0];
  }
  const auto query = RunTsemu({"reg", device, "query", kCounts});
  EXPECT_EQ(query.exit, 0) << query.err;
}

// What the device counted, and that no refused command left a key behind.
void ExpectOnlyTheOwnersWork(const PhoneFolder& phone, const std::string& counts) {
  EXPECT_EQ(RunTsemu({"reg", phone.device().string(), "query", kCounts}).out, counts);
  EXPECT_EQ(RunTsemu({"reg", phone.device().string(), "query", kOtherKey}).exit, 1);
  EXPECT_EQ(RunTsemu({"run", phone.device().string()}).exit, 0) << "the device is whole";
}

TEST(OneOwner, BesideAServeEveryChangeIsRefusedAndTheServedCountsStay) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  const std::string device = phone.device().string();
  tstest::ServeProcess serve(phone.device());
  const int port = tstest::PortOf(serve.FirstLine());
  ASSERT_GT(port, 0);
  httplib::Client client("127.0.0.1", port);
  const auto pressed =
      client.Post("/api/keys", R"({"keys": ["down", "action", "home"]})", "application/json");
  ASSERT_TRUE(pressed);
  ASSERT_EQ(pressed->status, 202);
  const std::string counted = "data.Main.Calendar\tdword\t1\n";
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (RunTsemu({"reg", device, "query", kCounts}).out != counted &&
         std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }

  ExpectChangesRefusedAndQueriesAnswered(serve.pid(), device);
  const auto state = client.Get("/api/state");
  ASSERT_TRUE(state) << "serve runs on";
  EXPECT_EQ(state->status, 200);
  EXPECT_EQ(serve.Terminate(), 0);
  ExpectOnlyTheOwnersWork(phone, counted);
}

// A run that stays at its end for as long as the test wants: its screenshot goes into a pipe that
// takes a few bytes only, and is read once the test is done.
class HeldRun {
 public:
  HeldRun(const std::filesystem::path& device, const std::filesystem::path& fifo) {
    if (::mkfifo(fifo.c_str(), 0600) != 0) return;
    pipe_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ::fcntl(pipe_, F_SETPIPE_SZ, 4096);
    std::vector<std::string> args{TSEMU_PROGRAM,      "run",    device.string(), "--keys",
                                  "down action home", "--shot", fifo.string()};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, TSEMU_PROGRAM, nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
  }
  ~HeldRun() {
    if (pid_ != 0) End();
    if (pipe_ >= 0) ::close(pipe_);
  }

  pid_t pid() const { return pid_; }
  // Waits until the run has begun its screenshot, with its keys done and the device open.
  bool WaitUntilHeld() const {
    pollfd ready{pipe_, POLLIN, 0};
    return pid_ != 0 && ::poll(&ready, 1, 30000) == 1;
  }
  // Reads the screenshot to its end and gives the run's exit code.
  int End() {
    ::fcntl(pipe_, F_SETFL, 0);
    char buffer[4096];
    while (::read(pipe_, buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    const pid_t ended = ::waitpid(std::exchange(pid_, 0), &status, 0);
    return ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = 0;
  int pipe_ = -1;
};

TEST(OneOwner, BesideARunEveryChangeIsRefusedAndTheRunsCountStays) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  HeldRun run(phone.device(), phone.device().parent_path() / "shot.png");
  ASSERT_TRUE(run.WaitUntilHeld());
  ExpectChangesRefusedAndQueriesAnswered(run.pid(), phone.device().string());
  EXPECT_EQ(run.End(), 0);
  ExpectOnlyTheOwnersWork(phone, "data.Main.Calendar\tdword\t1\n");
}

}  // namespace
