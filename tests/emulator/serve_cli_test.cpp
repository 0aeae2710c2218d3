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
#include <nlohmann/json.hpp>
#include <string_view>
#include <thread>

#include "phone_folder.h"
#include "serve_process.h"

namespace {

using tstest::PhoneFolder;
using tstest::RunTsemu;
using tstest::ServeProcess;

// A listening socket on a free port of 127.0.0.1, as another program would hold it.
class TakenPort {
 public:
  // The port is left at zero in the address, so bind takes any free one, and getsockname then
  // writes the chosen number back into the same address. Listening makes the port truly busy for
  // another program that tries to listen on it.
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
    // The socket calls keep the port in network byte order, while the command line needs the plain
    // number.
    port_ = ntohs(address.sin_port);
  }
  // Closing the socket gives the port back, so the object has to outlive the command that is meant
  // to find it busy.
  ~TakenPort() { close(socket_); }
  int port() const { return port_; }

 private:
  int socket_;
  int port_ = 0;
};

TEST(ServeCommand, PrintsTheAddressServesThePhoneAndEndsCleanlyOnSigterm) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  ServeProcess serve(phone.device());
  const std::string line = serve.FirstLine();
  const int port = tstest::PortOf(line);
  ASSERT_GT(port, 0) << line;
  httplib::Client client("127.0.0.1", port);
  const httplib::Result state = client.Get("/api/state");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->status, 200);
  // A page that loses the phone says how to start it again: this command, on the port it took.
  const std::string again =
      "tsemu serve " + phone.device().string() + " --port " + std::to_string(port);
  std::string told;
  for (int i = 0; i < 500 && told != again; ++i) {
    if (const httplib::Result latest = client.Get("/api/state")) {
      told = nlohmann::json::parse(latest->body).value("startCommand", "");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(told, again);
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

// The device keeps its time while tsemu is not serving it, as a phone does while it is off.
TEST(ServeCommand, TheDeviceClockGoesOnFromWhereTheLastServeLeftIt) {
  PhoneFolder phone({"--band"});
  ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
  // No answer gives an empty text, which matches no prefix, so the loops below simply ask again.
  const auto clockOf = [](int port) {
    const httplib::Result state = httplib::Client("127.0.0.1", port).Get("/api/state");
    return state ? nlohmann::json::parse(state->body)["clock"].get<std::string>() : "";
  };
  {
    ServeProcess serve(phone.device());
    const int port = tstest::PortOf(serve.FirstLine());
    ASSERT_GT(port, 0);
    httplib::Client("127.0.0.1", port)
        .Post("/api/keys", R"({"keys": ["clock:2011-11-11T11:11:11"]})", "application/json");
    // The answer to the post does not mean the key was applied, so the clock is polled. The prefix
    // leaves room for the clock to run on: anything from 11:10:00 to 11:19:59 matches.
    while (!clockOf(port).starts_with("2011-11-11T11:1")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Terminate waits for the process to end, so the second serve never shares the folder with the
    // first.
    EXPECT_EQ(serve.Terminate(), 0);
  }
  ServeProcess again(phone.device());
  const int port = tstest::PortOf(again.FirstLine());
  ASSERT_GT(port, 0);
  std::string clock = clockOf(port);
  // Waits only for the year, for about two seconds of pauses; the check below then judges the
  // minutes.
  for (int i = 0; i < 100 && !clock.starts_with("2011"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    clock = clockOf(port);
  }
  EXPECT_TRUE(clock.starts_with("2011-11-11T11:1")) << clock;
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
  // Nothing on standard output, so a caller that reads the address there finds none.
  EXPECT_EQ(result.out, "");
}

TEST(ServeCommand, AFolderWithoutADeviceFailsAsRunDoes) {
  tstest::ScratchFolder scratch;
  const std::string folder = (scratch.path() / "nothing").string();
  // Port 0 lets the system choose, so a busy port cannot be the cause of this failure.
  const auto served = RunTsemu({"serve", folder, "--port", "0"});
  const auto ran = RunTsemu({"run", folder});
  EXPECT_EQ(served.exit, 1);
  EXPECT_EQ(served.err, ran.err);
  // Two empty messages would also be equal, so the text itself is checked.
  EXPECT_NE(served.err, "");
}

// A usage error exits with 2, a missing device with 1. As the folder does not exist either, a 2
// here shows that the options are judged before the folder. 65536 is one past the largest port,
// and 80x and 0x50 begin with digits but are not decimal numbers throughout.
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
