// `tsemu serve` as a person starts it: it prints where the phone is, fails clearly on a busy port
// or a folder without a device, and ends cleanly on SIGTERM even with a page still open.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <charconv>
#include <cstdio>
#include <string_view>
#include <thread>

#include "phone_folder.h"

namespace {

using tstest::PhoneFolder;
using tstest::RunTsemu;

// A listening socket on a free port of 127.0.0.1, as another program would hold it.
class TakenPort {
 public:
  TakenPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(socket_, 1) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot take a port");
    }
    port_ = ntohs(address.sin_port);
  }
  ~TakenPort() { close(socket_); }
  int port() const { return port_; }

 private:
  int socket_;
  int port_ = 0;
};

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
int PortOf(std::string_view line) {
  constexpr std::string_view kHead = "tsemu: the phone is at http://127.0.0.1:";
  if (!line.starts_with(kHead) || !line.ends_with("/\n")) return 0;
  const std::string_view digits = line.substr(kHead.size(), line.size() - kHead.size() - 2);
  int port = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  return error == std::errc() && end == digits.data() + digits.size() ? port : 0;
}

TEST(ServeCommand, PrintsTheAddressServesThePhoneAndEndsCleanlyOnSigterm) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  ServeProcess serve(phone.device());
  const std::string line = serve.FirstLine();
  const int port = PortOf(line);
  ASSERT_GT(port, 0) << line;
  httplib::Client client("127.0.0.1", port);
  const httplib::Result state = client.Get("/api/state");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->status, 200);
  // A page that is still open must not hold the phone up.
  std::atomic<bool> streaming = false;
  std::thread page([&] {
    httplib::Client events("127.0.0.1", port);
    events.Get("/api/events", [&](const char*, size_t) {
      streaming = true;
      return true;
    });
  });
  while (!streaming) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(serve.Terminate(), 0);
  page.join();
}

TEST(ServeCommand, ABusyPortFailsWithTheReasonAndExitOne) {
  PhoneFolder phone;
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  TakenPort taken;
  const std::string port = std::to_string(taken.port());
  const auto result = RunTsemu({"serve", phone.device().string(), "--port", port});
  EXPECT_EQ(result.exit, 1);
  EXPECT_NE(result.err.find("port " + port), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("--port"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

TEST(ServeCommand, AFolderWithoutADeviceFailsAsRunDoes) {
  tstest::ScratchFolder scratch;
  const std::string folder = (scratch.path() / "nothing").string();
  const auto served = RunTsemu({"serve", folder, "--port", "0"});
  const auto ran = RunTsemu({"run", folder});
  EXPECT_EQ(served.exit, 1);
  EXPECT_EQ(served.err, ran.err);
  EXPECT_NE(served.err, "");
}

TEST(ServeCommand, RefusesPortsThatAreNone) {
  for (const char* port : {"65536", "-1", "80x", "", "0x50"}) {
    const auto result = RunTsemu({"serve", "/nonexistent", "--port", port});
    EXPECT_EQ(result.exit, 2) << port;
    EXPECT_NE(result.err.find("--port"), std::string::npos) << result.err;
  }
  EXPECT_EQ(RunTsemu({"serve", "/nonexistent", "--port"}).exit, 2);
  EXPECT_EQ(RunTsemu({"serve", "/nonexistent", "--colour"}).exit, 2);
}

}  // namespace
