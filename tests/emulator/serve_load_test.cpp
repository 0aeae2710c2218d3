// `tsemu serve` under load, as its own process: a flood of keys is refused beyond the queue's
// bound without losing a key it took or growing its memory; bodies too large, pictures asked for
// in thousands of ranges and thousands of connections that send nothing, dribble or never read
// cost it little memory and keep no page waiting.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "emulator/run/keys.h"
#include "emulator/serve/phone_session.h"
#include "phone_folder.h"
#include "raw_connection.h"
#include "serve_process.h"

namespace {

using nlohmann::json;
using tstest::PhoneFolder;
using tstest::RawConnection;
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

// The peak of a process's resident memory while the watch lasts, sampled every 20 ms.
class MemoryWatch {
 public:
  explicit MemoryWatch(pid_t pid)
      : sampler_([this, pid](std::stop_token watching) {
          while (!watching.stop_requested()) {
            peakKiB_ = std::max(peakKiB_.load(), tstest::ResidentKiB(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
        }) {}
  long PeakKiB() {
    sampler_.request_stop();
    sampler_.join();
    return peakKiB_;
  }

 private:
  std::atomic<long> peakKiB_ = 0;
  std::jthread sampler_;
};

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
  MemoryWatch memory(serve_->pid());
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
  const long peakKiB = memory.PeakKiB();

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

std::string RequestHead(int port, std::string_view line, std::string_view fields = "") {
  return std::string(line) + "\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" +
         std::string(fields) + "\r\n";
}

// The body's bytes, a block at a time, until the server answers or total were sent; then what
// the server answered.
std::string SendUntilAnswered(const RawConnection& connection, std::string_view block,
                              size_t total) {
  for (size_t sent = 0; sent < total && !connection.ReadableWithin(std::chrono::milliseconds(0));
       sent += block.size()) {
    if (!connection.Send(block)) break;
  }
  return connection.Received(64 * 1024, std::chrono::seconds(5));
}

// A body is refused once it passes its route's limit, chunked or not, and never held whole: the
// server's memory stays far below what was offered.
TEST_F(ServeUnderLoad, ABodyPastItsLimitIsRefusedBeforeMoreOfItIsRead) {
  constexpr size_t kOffered = 512 * 1024 * 1024;
  const std::string block(1024 * 1024, ' ');
  const std::string chunk = "100000\r\n" + block + "\r\n";  // 1 MiB, in hexadecimal
  const struct {
    const char* framing;
    std::string field;
    const std::string& block;
  } cases[] = {{"chunked", "Transfer-Encoding: chunked\r\n", chunk},
               {"Content-Length", "Content-Length: " + std::to_string(kOffered) + "\r\n", block}};
  MemoryWatch memory(serve_->pid());
  for (const auto& c : cases) {
    RawConnection connection(port_);
    ASSERT_TRUE(connection.Send(RequestHead(port_, "POST /api/keys HTTP/1.1",
                                            "Content-Type: application/json\r\n" + c.field)));
    const std::string answer = SendUntilAnswered(connection, c.block, kOffered);
    EXPECT_EQ(tstest::StatusOf(answer), 413) << c.framing << ": " << answer.substr(0, 200);
    EXPECT_NE(answer.find("at most 16384 bytes"), std::string::npos) << c.framing;
  }
  const long peakKiB = memory.PeakKiB();
  if (kMemoryTellsOfTheServer) {
    EXPECT_LT(peakKiB, kMemoryBoundKiB);
  }
  EXPECT_EQ(State()["power"], "on") << "the server still answers";
}

// Each range of the picture would be the picture again: the answer is the picture once, however
// many ranges are asked for, and clients that never read it cost the server little.
TEST_F(ServeUnderLoad, AManyRangedPictureIsAnsweredOnceWhole) {
  const httplib::Result whole = Client()->Get("/api/screen.png");
  ASSERT_TRUE(whole);
  std::string ranges = "Range: bytes=0-";
  for (int i = 1; i < 2600; ++i) ranges += ",0-";
  const std::string request = RequestHead(port_, "GET /api/screen.png HTTP/1.1", ranges + "\r\n");
  {
    RawConnection connection(port_);
    ASSERT_TRUE(connection.Send(request));
    const std::string answer = connection.Received(64 * 1024 * 1024, std::chrono::seconds(2));
    EXPECT_EQ(tstest::StatusOf(answer), 200);
    EXPECT_EQ(tstest::BodyOf(answer).size(), whole->body.size());
  }
  MemoryWatch memory(serve_->pid());
  std::vector<std::unique_ptr<RawConnection>> unread;
  for (int i = 0; i < 100; ++i) {
    unread.push_back(std::make_unique<RawConnection>(port_, 4096));
    ASSERT_TRUE(unread.back()->Send(request));
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const long peakKiB = memory.PeakKiB();
  if (kMemoryTellsOfTheServer) {
    EXPECT_LT(peakKiB, kMemoryBoundKiB);
  }
  EXPECT_EQ(Client()->Post("/api/keys", R"({"keys": ["down"]})", "application/json")->status, 202);
}

// Thousands of connections that send nothing, that dribble a request or that hold event streams
// they never read cost the server little and keep no key of the page waiting.
TEST_F(ServeUnderLoad, IdleSlowAndStalledConnectionsKeepNoKeyWaiting) {
  MemoryWatch memory(serve_->pid());
  std::vector<std::unique_ptr<RawConnection>> idle;
  for (int i = 0; i < 3000; ++i) idle.push_back(std::make_unique<RawConnection>(port_));
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 500; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port_));
    slow.back()->Send("G");  // the start of a request that comes a byte at a time
  }
  std::vector<std::unique_ptr<RawConnection>> stalled;
  for (int i = 0; i < 8; ++i) {
    stalled.push_back(std::make_unique<RawConnection>(port_, 4096));
    stalled.back()->Send(RequestHead(port_, "GET /api/events HTTP/1.1"));
  }
  ASSERT_TRUE(std::all_of(idle.begin(), idle.end(), [](const auto& c) { return c->connected(); }));
  for (const auto& connection : slow) connection->Send("E");

  const auto sent = std::chrono::steady_clock::now();
  const httplib::Result answer =
      Client()->Post("/api/keys", R"({"keys": ["down"]})", "application/json");
  const auto waited = std::chrono::steady_clock::now() - sent;
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 202);
  EXPECT_LT(waited, std::chrono::seconds(1)) << "the key waited behind connections";
  const httplib::Result picture = Client()->Get("/api/screen.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->status, 200);
  const long peakKiB = memory.PeakKiB();
  if (kMemoryTellsOfTheServer) {
    EXPECT_LT(peakKiB, kMemoryBoundKiB);
  }

  // A request that has not come whole in a few seconds ends its connection.
  EXPECT_TRUE(idle.front()->ClosedWithin(std::chrono::seconds(10)));
  EXPECT_TRUE(slow.front()->ClosedWithin(std::chrono::seconds(10)));
  EXPECT_EQ(serve_->Terminate(), 0) << "the server stops with connections still open";
}

// Streams that take nothing hold the pages' places only until their events back up: then each
// write times out, the stream is dropped, and a page gets its place.
TEST_F(ServeUnderLoad, AStalledEventStreamIsDroppedAndAPageGetsItsPlace) {
  std::vector<std::unique_ptr<RawConnection>> stalled;
  for (int i = 0; i < 8; ++i) {
    stalled.push_back(std::make_unique<RawConnection>(port_, 4096));
    stalled.back()->Send(RequestHead(port_, "GET /api/events HTTP/1.1"));
  }
  auto page = Client();
  page->set_read_timeout(2, 0);
  const auto streamStatus = [&] {
    int status = -1;
    // The status is all this page wants.
    page->Get(
        "/api/events",
        [&](const httplib::Response& response) {
          status = response.status;
          return false;
        },
        [](const char*, size_t) { return false; });
    return status;
  };
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(streamStatus(), 503);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 503;
  for (bool down = true; status != 200 && std::chrono::steady_clock::now() < giveUp; down = !down) {
    // Each key is a new state for every stream.
    Client()->Post("/api/keys",
                   json{{"keys", std::vector<std::string>(8, down ? "down" : "up")}}.dump(),
                   "application/json");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    status = streamStatus();
  }
  EXPECT_EQ(status, 200) << "the stalled streams still hold every place";
}

}  // namespace
