// `tsemu serve` under load, as its own process: a flood of keys is refused beyond the queue's
// bound without losing a key it took or growing its memory, and connections that send nothing or
// dribble keep no page waiting.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "emulator/run/keys.h"
#include "emulator/serve/phone_session.h"
#include "phone_folder.h"
#include "serve_process.h"

namespace {

using nlohmann::json;
using tstest::PhoneFolder;
using tstest::ServeProcess;

constexpr uint32_t kHour = 3600;
constexpr long kMemoryBoundKiB = 64 * 1024;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer keeps freed memory in quarantine (a quarter of a gigabyte) and adds its shadow:
// the resident figure tells nothing of the server's own there, so the normal build checks it.
constexpr bool kMemoryTellsOfTheServer = false;
#else
constexpr bool kMemoryTellsOfTheServer = true;
#endif

// A served phone with the band, and a client of its own page.
class ServeUnderLoad : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err;
    serve_ = std::make_unique<ServeProcess>(phone_.device());
    const std::string line = serve_->FirstLine();
    port_ = tstest::PortOf(line);
    ASSERT_GT(port_, 0) << line;
  }

  std::unique_ptr<httplib::Client> Client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);  // as browsers do: a request's body leaves with its headers
    client->set_read_timeout(10, 0);
    return client;
  }

  json State() const {
    const httplib::Result answer = Client()->Get("/api/state");
    if (!answer || answer->status != 200) return nullptr;
    return json::parse(answer->body, nullptr, false);
  }

  json StateWhen(const std::function<bool(const json&)>& done) const {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    json state = State();
    while (!(state.is_object() && done(state)) && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      state = State();
    }
    return state;
  }

  PhoneFolder phone_{{"--band"}};
  std::unique_ptr<ServeProcess> serve_;
  int port_ = 0;
};

// Seconds since the year 1 of a "YYYY-MM-DDTHH:MM:SS" moment, enough to tell two apart.
int64_t SecondsOf(const std::string& moment) {
  const auto time = tsemu::ParseClock(moment);
  if (!time) return -1;
  using namespace std::chrono;
  const sys_days day = year{time->year} / time->month / time->day;
  return day.time_since_epoch().count() * 86400LL + time->hour * 3600 + time->minute * 60 +
         time->second;
}

// Every key of the flood moves the device clock an hour on, so the clock counts the keys the phone
// applied; the real seconds it catches up on meanwhile stay far below an hour.
TEST_F(ServeUnderLoad, AFloodIsRefusedBeyondTheBoundAndLosesNoAcceptedKey) {
  constexpr int kSenders = 4;
  constexpr int kKeysEach = 2500;
  const json before = State();
  ASSERT_TRUE(before.is_object());
  std::atomic<int> accepted = 0;
  std::atomic<int> refused = 0;
  std::atomic<int> other = 0;
  const long startKiB = tstest::ResidentKiB(serve_->pid());
  std::atomic<long> peakKiB = 0;
  // Joined however the test ends, so a failed assertion cannot end the process.
  std::jthread watcher([&](std::stop_token flooding) {
    while (!flooding.stop_requested()) {
      peakKiB = std::max(peakKiB.load(), tstest::ResidentKiB(serve_->pid()));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  std::vector<std::jthread> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.emplace_back([&] {
      auto client = Client();
      const std::string body = json{{"keys", {"wait:" + std::to_string(kHour)}}}.dump();
      for (int i = 0; i < kKeysEach; ++i) {
        const httplib::Result answer = client->Post("/api/keys", body, "application/json");
        const int status = answer ? answer->status : -1;
        if (status == 202) {
          ++accepted;
        } else if (status == 429 && json::parse(answer->body, nullptr, false).contains("error")) {
          ++refused;
        } else {
          ++other;
        }
      }
    });
  }
  senders.clear();
  // The phone works through what it took; the card marks the end of the flood's keys, and waits
  // its turn as any key does.
  auto client = Client();
  int marked = 0;
  for (int i = 0; i < 3000 && marked != 202; ++i) {
    const httplib::Result answer =
        client->Post("/api/keys", R"({"keys": ["card:out"]})", "application/json");
    marked = answer ? answer->status : -1;
    if (marked == 429) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_EQ(marked, 202);
  const json after = StateWhen([](const json& state) { return state["card"] == "out"; });
  watcher.request_stop();
  watcher.join();

  EXPECT_EQ(other, 0) << "every answer is 202 or 429 with a reason";
  EXPECT_EQ(accepted + refused, kSenders * kKeysEach);
  EXPECT_GT(refused, 0) << "the flood reached the bound";
  EXPECT_GE(accepted, static_cast<int>(tsemu::kMaxPendingRequests));
  ASSERT_EQ(after["card"], "out");
  const int64_t moved = SecondsOf(after["clock"]) - SecondsOf(before["clock"]);
  EXPECT_EQ(moved / kHour, accepted) << "each accepted key ran once: the clock moved " << moved;
  ASSERT_GT(startKiB, 0);
  if (kMemoryTellsOfTheServer) {
    EXPECT_LT(peakKiB, kMemoryBoundKiB)
        << "resident memory during the flood, from " << startKiB << " KiB";
  }
}

// A connection to the server's port, sending nothing unless told.
class RawConnection {
 public:
  explicit RawConnection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() { close(socket_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return connected_; }
  void Send(std::string_view bytes) const {
    send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }
  // True when the server closed the connection within the time.
  bool ClosedWithin(std::chrono::milliseconds time) const {
    pollfd watched{socket_, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(time.count())) != 1) return false;
    char byte = 0;
    return recv(socket_, &byte, 1, 0) <= 0;
  }

 private:
  int socket_;
  bool connected_ = false;
};

TEST_F(ServeUnderLoad, IdleAndSlowConnectionsKeepNoKeyWaiting) {
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 200; ++i) idle.push_back(std::make_unique<RawConnection>(port_));
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 50; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port_));
    slow.back()->Send("G");  // the start of a request that comes a byte at a time
  }
  ASSERT_TRUE(std::all_of(idle.begin(), idle.end(), [](const auto& c) { return c->connected(); }));

  const auto sent = std::chrono::steady_clock::now();
  const httplib::Result answer =
      Client()->Post("/api/keys", R"({"keys": ["down"]})", "application/json");
  const auto waited = std::chrono::steady_clock::now() - sent;
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 202);
  EXPECT_LT(waited, std::chrono::seconds(1))
      << "the key waited behind connections that send nothing";
  const httplib::Result picture = Client()->Get("/api/screen.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);

  // A connection that sends nothing does not hold its thread for long.
  EXPECT_TRUE(idle.front()->ClosedWithin(std::chrono::seconds(10)));
  EXPECT_EQ(serve_->Terminate(), 0) << "the server stops with connections still open";
}

}  // namespace
