// The web phone's server as the page and other sites meet it: only its own page may talk to it,
// only its fixed routes exist, a request is applied whole or not at all, and the keys reach the
// phone, whose state and event stream show what they did.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <fstream>
#include <future>
#include <iterator>
#include <map>

#include "raw_connection.h"
#include "served_phone_fixture.h"

namespace {

using nlohmann::json;
using tstest::ServedPhoneTest;

// TS_WEB_DIR is fixed at build time, so the web sources must still be in place when the test runs.
std::string SourceOf(const char* webFile) {
  return tstest::ReadText(std::filesystem::path(TS_WEB_DIR) / webFile);
}

// The width and height a PNG's header gives.
std::pair<int, int> PngSize(const std::string& png) {
  // PNG numbers have their big end first: 00 00 00 B0 gives 176. Without the cast, B0 would be -80
  // where char is signed, and its sign bits would overwrite the bytes already shifted in.
  auto word = [&](size_t at) {
    int value = 0;
    for (size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(png[i]);
    return value;
  };
  // The signature takes 8 bytes, the first chunk's length and name 4 each, so the width is at 16,
  // the height at 20, and both end at 24. The name is compared from 1 because the byte at 0 is not
  // a letter. The {0, 0} of anything else matches no screen size.
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
  return {word(16), word(20)};
}

// The state of each complete event in an event stream, in order.
std::vector<json> StateEvents(const std::string& stream) {
  constexpr std::string_view kHead = "event: state\ndata: ";
  std::vector<json> events;
  // After each event, at stands at the start of its data, so the next search cannot find the same
  // head again.
  for (size_t at = stream.find(kHead); at != std::string::npos; at = stream.find(kHead, at)) {
    at += kHead.size();
    const size_t end = stream.find("\n\n", at);
    // An event whose blank line has not come yet is left out. The caller passes the whole stream
    // again when more has arrived, and the event is complete then.
    if (end == std::string::npos) break;
    events.push_back(json::parse(stream.substr(at, end - at)));
  }
  return events;
}

// "YYYY-MM-DDTHH:MM:SS"
bool IsMoment(const std::string& text) {
  // A d stands for a digit, anything else for itself. Only the shape is checked:
  // "2005-02-03T04:05:06" passes and "2005-2-3T4:5:6" fails by its length, but a month 13 would
  // pass.
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != kShape.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    // isdigit is undefined for negative values, which a char beyond ASCII can be, hence the cast.
    if (kShape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i]))
                         : text[i] != kShape[i]) {
      return false;
    }
  }
  return true;
}

TEST_F(ServedPhoneTest, AnswersOnlyItsOwnPageByHostAndOrigin) {
  struct Case {
    std::string host;
    std::string origin;  // "" sends none
    int status;
  };
  // The port is known only once the server runs, so the table is built here and not as a constant.
  const std::string port = std::to_string(Port());
  const std::vector<Case> cases{
      {"127.0.0.1:" + port, "", 200},
      {"localhost:" + port, "", 200},
      {"127.0.0.1:" + port, "http://127.0.0.1:" + port, 200},
      {"localhost:" + port, "http://localhost:" + port, 200},
      {"evil.example:" + port, "", 403},                  // a rebound name
      {"127.0.0.1", "", 403},                             // no port
      {"127.0.0.1:1", "", 403},                           // another port
      {"127.0.0.1:" + port, "http://evil.example", 403},  // another site's page
      {"127.0.0.1:" + port, "http://127.0.0.1:1", 403},
      {"127.0.0.1:" + port, "https://127.0.0.1:" + port, 403},
      {"127.0.0.1:" + port, "null", 403},
  };
  for (const Case& c : cases) {
    // A Host given here takes the place of the one the client would write itself, which is how the
    // same local connection can claim another name.
    httplib::Headers headers{{"Host", c.host}};
    if (!c.origin.empty()) headers.emplace("Origin", c.origin);
    for (const char* path : {"/", "/api/state"}) {
      const httplib::Result answer = Client()->Get(path, headers);
      ASSERT_TRUE(answer) << path;
      EXPECT_EQ(answer->status, c.status) << c.host << " " << c.origin << " " << path;
    }
    const httplib::Result posted =
        Client()->Post("/api/keys", headers, R"({"keys": ["down"]})", "application/json");
    ASSERT_TRUE(posted);
    // An accepted key is only queued, so it answers 202 where the two reads answer 200; a refusal
    // is 403 for all three.
    EXPECT_EQ(posted->status, c.status == 200 ? 202 : 403) << c.host << " " << c.origin;
  }
}

TEST_F(ServedPhoneTest, ServesItsCompiledInPageAndNothingByPath) {
  const struct {
    const char* path;
    const char* file;
    const char* type;
  } assets[] = {{"/", "index.html", "text/html"},
                {"/phone.js", "phone.js", "text/javascript"},
                {"/phone.css", "phone.css", "text/css"},
                {"/favicon.svg", "favicon.svg", "image/svg+xml"}};
  for (const auto& asset : assets) {
    const httplib::Result answer = Client()->Get(asset.path);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200) << asset.path;
    // Compared inside EXPECT_TRUE, so that a mismatch prints the path and not two whole files.
    EXPECT_TRUE(answer->body == SourceOf(asset.file)) << asset.path << " is not the built file";
    // Only the start is compared, as a charset may follow the type.
    EXPECT_TRUE(answer->get_header_value("Content-Type").starts_with(asset.type)) << asset.path;
  }
  // Some of these are near misses of real routes, others name things in the device's folder, such
  // as device.json and the files below fs. /api/reset is a route, but for POST alone, so a GET
  // finds nothing.
  for (const char* path :
       {"/index.html", "/web/phone.js", "/phone.js/", "/api", "/api/state/x", "/../device.json",
        "/favicon.ico", "/api/reset", "/clock", "/fs/Windows/calendar.exe", "/registry.db",
        "/api/screen.png.bak", "/etc/passwd"}) {
    const httplib::Result answer = Client()->Get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->status, 404) << path;
  }
  const httplib::Result deleted = Client()->Delete("/api/state");
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->status, 404);
  // Every answer, a refusal too, tells the browser to keep nothing and guess no types.
  for (const char* path : {"/", "/api/state", "/api/screen.png", "/nowhere"}) {
    const httplib::Result answer = Client()->Get(path);
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->get_header_value("Cache-Control"), "no-store") << path;
    EXPECT_EQ(answer->get_header_value("X-Content-Type-Options"), "nosniff") << path;
    EXPECT_TRUE(
        answer->get_header_value("Content-Security-Policy").starts_with("default-src 'self'"))
        << path;
  }
}

// Many bodies start with valid keys before the bad one. A server that applied keys while still
// reading the list would move the selection or start a program, and the checks after the loop
// would show it.
TEST_F(ServedPhoneTest, RefusesMalformedRequestsWholeWithNothingApplied) {
  const json before = State();
  struct Case {
    const char* path;
    const char* type;
    std::string body;
    int status;
  };
  const std::string tooLong(257, 'a');
  // Each entry is a valid key, so only their number can be the reason for the refusal.
  std::vector<std::string> tooMany(65, "down");
  // The padded body is valid JSON with valid keys, but its 16 KiB of spaces and the text around
  // them pass the 16 KiB limit of this route. The clock case has the right shape and names a day
  // that does not exist, 30 February.
  const std::vector<Case> cases{
      {"/api/keys", "text/plain", R"({"keys": ["down"]})", 415},
      {"/api/keys", "application/x-www-form-urlencoded", "keys=down", 415},
      {"/api/keys", "application/json",
       R"({"keys": ["down", "action"], "pad": ")" + std::string(16 * 1024, ' ') + "\"}", 413},
      {"/api/keys", "application/json", "down action", 400},
      {"/api/keys", "application/json", R"(["down"])", 400},
      {"/api/keys", "application/json", R"({"keys": "down action"})", 400},
      {"/api/keys", "application/json", R"({"keys": []})", 400},
      {"/api/keys", "application/json", json{{"keys", tooMany}}.dump(), 400},
      {"/api/keys", "application/json", R"({"keys": ["down", ")" + tooLong + "\"]}", 400},
      {"/api/keys", "application/json", "{\"keys\": [\"text:" + tooLong + "\"]}", 400},
      {"/api/keys", "application/json", R"({"keys": ["down", 7]})", 400},
      {"/api/keys", "application/json", R"({"keys": ["down", "action", "jump"]})", 400},
      {"/api/keys", "application/json", R"({"keys": ["down", "action", ""]})", 400},
      {"/api/keys", "application/json", R"({"keys": ["down", "down action"]})", 400},
      {"/api/keys", "application/json", R"({"keys": ["down", "clock:2005-02-30T00:00:00"]})", 400},
      {"/api/screen", "application/json", R"({"width": 640, "height": 480})", 400},
      {"/api/screen", "application/json", R"({"width": 320, "height": 320})", 400},
      {"/api/screen", "application/json", R"({"width": "176", "height": "220"})", 400},
      {"/api/screen", "application/json", R"({"width": 176.5, "height": 220})", 400},
      {"/api/screen", "text/plain", R"({"width": 176, "height": 220})", 415},
  };
  for (const Case& c : cases) {
    const httplib::Result answer = Client()->Post(c.path, c.body, c.type);
    ASSERT_TRUE(answer) << c.body.substr(0, 80);
    EXPECT_EQ(answer->status, c.status) << c.body.substr(0, 80);
    // With false as the last argument a body that is no JSON gives a discarded value instead of an
    // exception, so the expectation below fails and prints it.
    const json reason = json::parse(answer->body, nullptr, false);
    EXPECT_TRUE(reason.is_object() && reason["error"].is_string()) << answer->body;
  }
  // The state is compared only after all the refusals, so one check covers whatever any of them
  // might have set going.
  const json after = SettledState();
  EXPECT_EQ(after["launched"], json::array()) << "no part of a refused request ran";
  EXPECT_EQ(Selected(after), Selected(before));
  EXPECT_EQ(after["screen"], before["screen"]);
}

// A request whose length could be read two ways could carry a second request past the guard.
TEST_F(ServedPhoneTest, ARequestThatGivesItsLengthTwiceIsRefusedWithNothingApplied) {
  const json before = SettledState();
  const std::string body = R"({"keys": ["down"]})";
  // The length itself is right, so what is refused is giving it a second time, not a wrong number.
  const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
  const std::string chunked = "Transfer-Encoding: chunked\r\n";
  // A chunk's size is hexadecimal: the body has 18 bytes, which is 12. It has to be changed along
  // with the body, or the request would be malformed for another reason than the one tested.
  const std::string chunkedBody = "12\r\n" + body + "\r\n0\r\n\r\n";
  const struct {
    const char* what;
    std::string fields;
    std::string body;
  } cases[] = {
      {"the same Content-Length twice", length + length, body},
      {"two Content-Lengths", length + "Content-Length: 3\r\n", body},
      {"Content-Length, then Transfer-Encoding", length + chunked, chunkedBody},
      {"Transfer-Encoding, then Content-Length", chunked + length, chunkedBody},
      {"Transfer-Encoding other than chunked, then Content-Length",
       "Transfer-Encoding: gzip\r\n" + length, body},
  };
  for (const auto& c : cases) {
    // An HTTP client would write one consistent length of its own, so the request is sent as raw
    // bytes.
    tstest::RawConnection connection(Port());
    ASSERT_TRUE(connection.Send("POST /api/keys HTTP/1.1\r\nHost: " + Own() +
                                "\r\nContent-Type: application/json\r\n" + c.fields + "\r\n" +
                                c.body));
    // Reading ends when the server closes, at 64 KiB, or after five seconds without a byte, so a
    // server that kept the connection open would slow the test but not hang it.
    const std::string answer = connection.Received(64 * 1024, std::chrono::seconds(5));
    EXPECT_EQ(tstest::StatusOf(answer), 400) << c.what << ": " << answer;
    const json reason = json::parse(tstest::BodyOf(answer), nullptr, false);
    EXPECT_TRUE(reason.is_object() && reason["error"].is_string()) << c.what << ": " << answer;
  }
  EXPECT_EQ(Selected(SettledState()), Selected(before)) << "no key of a refused request ran";
}

TEST_F(ServedPhoneTest, KeysDriveTheBandAndEachStartShowsInLaunchedAndUsage) {
  const json home = State();
  ASSERT_TRUE(home.is_object());
  EXPECT_EQ(home["power"], "on");
  EXPECT_EQ(home["card"], "in");
  EXPECT_EQ(home["softkeys"].size(), 2u);
  // The home screen starts with its tab strip selected; this value is what the wait below compares
  // with.
  const int tabStrip = Selected(home);

  ASSERT_EQ(PostKeys({"down"}), 202);
  // A 202 says only that the key is queued, so the test waits for a state that shows its effect.
  const json onRow = StateWhen([&](const json& state) { return Selected(state) != tabStrip; });
  EXPECT_NE(Selected(onRow), tabStrip) << "down moves from the tab strip into the row";
  EXPECT_GT(onRow["frame"], home["frame"]);

  ASSERT_EQ(PostKeys({"action"}), 202);
  const json started = StateWhen([](const json& state) { return !state["launched"].empty(); });
  // Stops the test when nothing was started, as the lines below index the first entry.
  ASSERT_EQ(started["launched"].size(), 1u);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(started["launched"][0], (json{{"file", "\\Windows\\calendar.exe"}, {"args", ""}}));
  EXPECT_EQ(started["windows"][0]["kind"], "program");
  ASSERT_EQ(started["softkeys"].size(), 2u) << "a label, \"\" where there is none";
  // The softkeys at the top of the state are those of the front window, which is now the
  // program's.
  EXPECT_EQ(started["softkeys"][0], started["windows"][0]["softkeys"][0]);
  ASSERT_EQ(started["usage"].size(), 1u);
  EXPECT_EQ(started["usage"][0]["count"], 1);
  EXPECT_TRUE(started["usage"][0]["name"].get<std::string>().starts_with("data.Main."));
  EXPECT_TRUE(IsMoment(started["usage"][0]["lastUsed"])) << started["usage"][0]["lastUsed"];

  // Back to the band, the next program, twice: the newest start comes first, the most used too.
  ASSERT_EQ(PostKeys({"back", "right", "action", "back", "action"}), 202);
  // launched has an entry for each start, newest first: tasks, tasks, calendar. usage has one for
  // each program, most used first: tasks with 2, calendar with 1. So three starts make two usage
  // entries, and calendar, first in usage before, is now second.
  const json more = StateWhen([](const json& state) { return state["launched"].size() == 3; });
  ASSERT_EQ(more["launched"].size(), 3u);
  EXPECT_EQ(more["launched"][0]["file"], "\\Windows\\tasks.exe");
  EXPECT_EQ(more["launched"][2]["file"], "\\Windows\\calendar.exe");
  ASSERT_EQ(more["usage"].size(), 2u);
  EXPECT_EQ(more["usage"][0]["count"], 2);
  EXPECT_EQ(more["usage"][1]["count"], 1);
  EXPECT_EQ(more["usage"][1]["name"], started["usage"][0]["name"]);
}

TEST_F(ServedPhoneTest, ThePowerKeySwitchesThePhoneOffAndOnAgain) {
  const json on = State();
  ASSERT_EQ(PostKeys({"power"}), 202);
  // The test waits for the phone to be off before it presses again; with both presses queued
  // together the off state could pass unseen.
  const json off = StateWhen([](const json& state) { return state["power"] == "off"; });
  EXPECT_EQ(off["power"], "off");
  EXPECT_GT(off["frame"], on["frame"]) << "the screen went dark";
  ASSERT_EQ(PostKeys({"power"}), 202);
  const json back = StateWhen([](const json& state) { return state["power"] == "on"; });
  EXPECT_EQ(back["power"], "on");
  EXPECT_EQ(Selected(back), Selected(on)) << "the key only switched the phone on";
}

// Each answer numbers the requests it queued, and the state counts those the phone carried out:
// the page knows by them when what it asked for is done, also where nothing shows it.
TEST_F(ServedPhoneTest, TheStateSaysWhichRequestsAreDoneAlsoWhereNothingChanged) {
  // A missing answer or number gives 0, which does not fit the sums below. EXPECT is used because
  // ASSERT returns without a value, which a lambda that returns a number does not allow.
  const auto numberOf = [&](const std::string& path, const json& body) -> uint64_t {
    const httplib::Result answer = Client()->Post(path, body.dump(), "application/json");
    EXPECT_TRUE(answer && answer->status == 202);
    return answer ? json::parse(answer->body).value("requestNumber", uint64_t{0}) : 0;
  };
  const json before = State();
  // The card has to be in already, or card:in would change the state and the test would no longer
  // be about requests without an effect.
  ASSERT_EQ(before["card"], "in");
  const uint64_t first = numberOf("/api/keys", {{"keys", {"card:in"}}});
  // Numbers go by key, not by POST: if the first request got 5, the two keys here take 6 and 7,
  // and the answer gives 7.
  EXPECT_EQ(numberOf("/api/keys", {{"keys", {"card:in", "card:in"}}}), first + 2)
      << "the number of the last key of the two";
  const json done =
      StateWhen([&](const json& state) { return state["requestsDone"] == first + 2; });
  EXPECT_EQ(done["requestsDone"], first + 2) << "a card that was in already changes nothing";

  // Sends the current size back unchanged. A screen request counts as one, so it follows the three
  // keys as first + 3.
  const uint64_t resized = numberOf("/api/screen", before["screen"]);
  EXPECT_EQ(resized, first + 3);
  // The count has to go on across the restart; if it began again at 0, this number would not be
  // reached and a page would wait for it in vain.
  const json again = StateWhen([&](const json& state) { return state["requestsDone"] == resized; });
  EXPECT_EQ(again["requestsDone"], resized) << "the phone runs again at the same size";
  EXPECT_EQ(again["screen"], before["screen"]);
}

// Reads the event stream until done holds for the events so far; act runs once the first came.
std::vector<json> EventsUntil(httplib::Client& client, const std::function<void()>& act,
                              const std::function<bool(const std::vector<json>&)>& done) {
  std::string stream;
  std::vector<json> events;
  bool acted = false;
  // Get returns only when the receiver returns false or the stream ends. Stopping this way counts
  // as a cancelled request, so its result is not looked at.
  client.Get("/api/events", [&](const char* data, size_t length) {
    stream.append(data, length);
    // Parsed from the start each time, because a block may end in the middle of an event.
    events = StateEvents(stream);
    if (events.empty()) return true;
    // act runs inside the receiver while this request is still open. It runs once, and only after
    // the first event, so that event shows the state before act.
    if (!std::exchange(acted, true)) act();
    // There is at least one event here, so done may use back() and the first element.
    return !done(events);
  });
  return events;
}

// Each event carries the whole state, so the page needs no request of its own: the current one
// first, then each change, a new picture or not.
TEST_F(ServedPhoneTest, TheEventStreamCarriesTheCurrentStateAndThenEachChange) {
  const json first = SettledState();  // a minute ahead before the clock shows another picture
  auto client = Client();
  const std::vector<json> moved = EventsUntil(
      *client, [&] { EXPECT_EQ(PostKeys({"down"}), 202); },
      [](const std::vector<json>& events) { return events.back()["frame"] > events[0]["frame"]; });
  // Two events are needed for a before and an after. This also stops the test before front() and
  // back() are used on an empty list, as when the stream could not be opened.
  ASSERT_GE(moved.size(), 2u);
  EXPECT_EQ(moved.front()["frame"], first["frame"]) << "the current state comes first";
  EXPECT_EQ(moved.front()["home"], first["home"]);
  EXPECT_NE(Selected(moved.back()), Selected(first)) << "the new frame is the key's";
  EXPECT_EQ(moved.back(), State()) << "the event holds what /api/state holds";

  // The card leaves no trace on the home screen's picture, and still every page hears of it.
  const std::vector<json> carded = EventsUntil(
      *client, [&] { EXPECT_EQ(PostKeys({"card:out"}), 202); },
      [](const std::vector<json>& events) { return events.back()["card"] == "out"; });
  EXPECT_EQ(carded.back()["card"], "out");
  // The event came although the frame number stayed the same, so a page must not take that number
  // as the sign of every change.
  EXPECT_EQ(carded.back()["frame"], carded.front()["frame"]) << "no new picture was needed";
}

TEST_F(ServedPhoneTest, AScreenSizeRestartsThePhoneWithItsFilesAndRegistry) {
  ASSERT_EQ(PostKeys({"down", "action", "back"}), 202);
  // The usage entry is what the test follows through the restart: the phone must find it again in
  // what it has stored.
  const json started = StateWhen([](const json& state) { return !state["usage"].empty(); });
  ASSERT_EQ(started["usage"].size(), 1u);

  ASSERT_EQ(Post("/api/screen", {{"width", 176}, {"height", 220}}), 202);
  const json small = StateWhen([](const json& state) { return state["screen"]["width"] == 176; });
  EXPECT_EQ(small["screen"], (json{{"width", 176}, {"height", 220}}));
  // Frame numbers go on rising over a restart, so a later picture still has the higher number.
  EXPECT_GT(small["frame"], started["frame"]);
  EXPECT_EQ(small["usage"], started["usage"]);
  EXPECT_EQ(small["home"]["scheme"], started["home"]["scheme"]);
  // The route is matched without its query. The size is read from the picture itself, so the state
  // alone cannot make this pass.
  const httplib::Result picture = Client()->Get("/api/screen.png?frame=1");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(PngSize(picture->body), std::make_pair(176, 220));
  // The new size is also written to the device's own file, not just held by the running phone.
  const json config = json::parse(tstest::ReadText(phone_.device() / "device.json"));
  EXPECT_EQ(config["screenWidth"], 176);
  EXPECT_EQ(config["screenHeight"], 220);

  // Keys after a restart reach the new phone.
  ASSERT_EQ(PostKeys({"down", "action"}), 202);
  // A count of 2 needs both halves: the 1 from before the restart, and a key that reached the new
  // phone.
  const json again = StateWhen(
      [](const json& state) { return !state["usage"].empty() && state["usage"][0]["count"] == 2; });
  EXPECT_EQ(again["usage"][0]["count"], 2);
}

// A reset gives a fresh device of the same screen with the band installed by its installer: what
// was started and counted is gone. Only an explicit confirmation resets.
TEST_F(ServedPhoneTest, AResetGivesAFreshDeviceOfTheSameScreenWithTheBand) {
  // The size is set first, so that finding it again afterwards shows the reset kept it.
  ASSERT_EQ(Post("/api/screen", {{"width", 320}, {"height", 240}}), 202);
  ASSERT_EQ(PostKeys({"down", "action", "back"}), 202);
  // The size and the keys come in separate requests, so the wait covers both of them.
  const json used = StateWhen(
      [](const json& state) { return state["screen"]["width"] == 320 && !state["usage"].empty(); });
  ASSERT_EQ(used["usage"].size(), 1u);
  // Only the JSON value true confirms: no field, false, and the text "yes" are all refused.
  for (const json& body : {json::object(), json{{"confirm", false}}, json{{"confirm", "yes"}}}) {
    EXPECT_EQ(Post("/api/reset", body), 400) << body;
  }
  EXPECT_EQ(SettledState()["usage"], used["usage"]) << "a refused reset changes nothing";

  ASSERT_EQ(Post("/api/reset", {{"confirm", true}}), 202);
  // The clock's text starts with the year, so comparing it as text with "2010" compares the years.
  const json fresh = StateWhen([](const json& state) {
    return state["usage"].empty() && state["clock"].get<std::string>() < "2010";
  });
  EXPECT_EQ(fresh["usage"], json::array());
  EXPECT_EQ(fresh["launched"], json::array());
  EXPECT_EQ(fresh["screen"], used["screen"]);
  EXPECT_EQ(fresh["home"]["scheme"], used["home"]["scheme"]) << "the installer put the band on";
  EXPECT_EQ(fresh["windows"][0]["kind"], "home");
  ASSERT_EQ(PostKeys({"down", "action"}), 202);
  const json again = StateWhen([](const json& state) { return !state["usage"].empty(); });
  EXPECT_EQ(again["usage"][0]["count"], 1) << "the fresh device counts from the start";
}

TEST_F(ServedPhoneTest, OpenPagesBeyondTheCapAreRefusedAndTheApiStillAnswers) {
  // Has to match the server's own limit: with a higher number here the loop below would wait
  // forever for a page that is refused.
  constexpr int kCap = 8;
  std::atomic<int> streaming = 0;
  std::vector<std::thread> pages;
  for (int i = 0; i < kCap; ++i) {
    pages.emplace_back([&] {
      bool counted = false;
      Client()->Get("/api/events", [&](const char*, size_t) {
        // Each page counts itself at its first bytes, so reaching kCap means that many streams are
        // really open, not just requested.
        if (!std::exchange(counted, true)) ++streaming;
        return true;
      });
    });
  }
  while (streaming < kCap) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto extra = Client();
  // If the server took this page as well, its stream would stay open; the short timeout turns that
  // into a failure instead of a long wait.
  extra->set_read_timeout(3, 0);
  const httplib::Result refused = extra->Get("/api/events");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  ASSERT_EQ(PostKeys({"down"}), 202);
  EXPECT_TRUE(State().is_object());
  // Stopping the server ends every open stream at once.
  server_.Stop();
  // The pages' receivers always return true, so their requests end only when the server ends them.
  // Joining before the stop would never return.
  for (std::thread& page : pages) page.join();
}

// Each route takes bodies up to its own limit, by Content-Length or chunked, and refuses a larger
// one before reading more of it than the limit.
TEST(WebRoutes, EachRouteTakesBodiesUpToItsOwnLimit) {
  constexpr size_t kUploadLimit = 64 * 1024;
  // The client writes on for a moment after the refusal, as a browser would, into a closed socket.
  std::signal(SIGPIPE, SIG_IGN);
  tsemu::PhoneSession session;
  tsemu::WebServer server(
      session,
      {{tsemu::WebMethod::Post, "/api/upload", kUploadLimit, [](const tsemu::WebRequest& request) {
          // The route answers with the size of the body it got, so a body cut short would show as
          // a wrong number and not pass as a plain 200.
          return tsemu::JsonResponse(200, {{"bytes", request.body.size()}});
        }}});
  std::string error;
  // Port 0 lets the system choose a free one; Port() gives it once Bind has succeeded.
  ASSERT_TRUE(server.Bind(0, error)) << error;
  server.Start();
  // The limit itself is still accepted, and one byte more is refused. The last case sends 16385
  // bytes to the keys, far below the upload's limit, so a limit shared by all routes would fail
  // it.
  const struct {
    const char* path;
    size_t bytes;
    bool chunked;
    int status;
  } cases[] = {
      {"/api/upload", 20 * 1024, false, 200},  // beyond the keys' limit, within its own
      {"/api/upload", 20 * 1024, true, 200},         {"/api/upload", kUploadLimit, true, 200},
      {"/api/upload", kUploadLimit + 1, false, 413}, {"/api/upload", kUploadLimit + 1, true, 413},
      {"/api/upload", 4 * kUploadLimit, true, 413},  {"/api/keys", 16 * 1024 + 1, true, 413},
  };
  for (const auto& c : cases) {
    httplib::Client client("127.0.0.1", server.Port());
    const std::string body(c.bytes, ' ');
    const httplib::Result answer =
        c.chunked ? client.Post(
                        c.path,
                        [&](size_t offset, httplib::DataSink& sink) {
                          // For 65537 bytes this gives four blocks of 16384 and one of 1; then the
                          // offset equals the size, the block is 0 and the body is ended.
                          const size_t block = std::min<size_t>(16 * 1024, body.size() - offset);
                          if (block == 0) {
                            sink.done();
                            return true;
                          }
                          return sink.write(body.data() + offset, block);
                        },
                        "application/json")
                  : client.Post(c.path, body, "application/json");
    const std::string what =
        std::string(c.path) + " " + std::to_string(c.bytes) + (c.chunked ? " chunked" : "");
    ASSERT_TRUE(answer) << what;
    EXPECT_EQ(answer->status, c.status) << what;
    const json reply = json::parse(answer->body, nullptr, false);
    if (c.status == 200) {
      EXPECT_EQ(reply["bytes"], c.bytes) << what;
    } else {
      // The reason has to name the limit of the route that refused, not that of another.
      const size_t limit = std::string_view(c.path) == "/api/upload" ? kUploadLimit : 16 * 1024;
      EXPECT_EQ(reply["error"], "the body may hold at most " + std::to_string(limit) + " bytes")
          << what;
    }
  }
  server.Stop();
}

TEST(WebRoutes, ARouteThatFailsAnswers500AndTheServerGoesOn) {
  tsemu::PhoneSession session;
  tsemu::WebServer server(session, {{tsemu::WebMethod::Get, "/api/fails", 0,
                                     [](const tsemu::WebRequest&) -> tsemu::WebResponse {
                                       // The exception's text is expected in the answer, after the
                                       // server's own words.
                                       throw std::runtime_error("no such file");
                                     }}});
  std::string error;
  ASSERT_TRUE(server.Bind(0, error)) << error;
  server.Start();
  httplib::Client client("127.0.0.1", server.Port());
  // Asked twice on one client: the second answer shows that the first failure ended neither the
  // server nor the route.
  for (int i = 0; i < 2; ++i) {
    const httplib::Result answer = client.Get("/api/fails");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 500);
    EXPECT_EQ(json::parse(answer->body)["error"], "the server failed to answer: no such file");
  }
  const httplib::Result page = client.Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  server.Stop();
}

// Uploads wait for a phone busy with other work off the server's thread: while they wait, the
// page's key, state and page are answered, and waits beyond the bound are refused with a reason.
TEST_F(ServedPhoneTest, UploadsWaitingForABusyPhoneKeepNoKeyWaiting) {
  // busy tells the test that the phone has begun the task, and release lets the task end; between
  // the two the phone can do nothing else.
  std::promise<void> busy;
  std::promise<void> release;
  // A shared future can be copied along with the task that captures it, which a plain one cannot.
  std::shared_future<void> released = release.get_future().share();
  ASSERT_EQ(
      session_.Queue({tsemu::DeviceTask{[&busy, released]() -> std::optional<tsemu::KeyStroke> {
        busy.set_value();
        released.wait();
        // The task gives no key to press; it only holds the phone.
        return std::nullopt;
      }}}),
      tsemu::QueueResult::Queued);
  // Waits until the task runs, not just until it is queued, so no upload can reach the phone ahead
  // of it.
  busy.get_future().wait();
  constexpr size_t kRefused = 4;
  std::vector<std::future<httplib::Result>> uploads;
  for (size_t i = 0; i < tsemu::kMaxWaitingAnswers + kRefused; ++i) {
    // Each upload blocks until it is answered, so each gets its own thread and client. Without
    // launch::async a future might be deferred, and would then never count as ready in the poll
    // below.
    uploads.push_back(std::async(std::launch::async, [this] {
      return Client()->Post("/api/config?file=data.xml", "not a set", "application/xml");
    }));
  }
  const auto answered = [&uploads] {
    return static_cast<size_t>(
        std::count_if(uploads.begin(), uploads.end(), [](const auto& upload) {
          // A wait of zero only asks whether the answer is there and does not hold up the count.
          return upload.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        }));
  };
  // Bounds the loop, so that a server that refuses too few fails the test instead of hanging it.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (answered() < kRefused && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The refused ones only: the others still wait for the phone.
  EXPECT_EQ(answered(), kRefused);
  const std::unique_ptr<httplib::Client> page = Client();
  page->set_read_timeout(2, 0);  // far beyond an answer, far below the uploads' wait
  const httplib::Result key = page->Post("/api/keys", R"({"keys": ["down"]})", "application/json");
  const httplib::Result state = page->Get("/api/state");
  const httplib::Result index = page->Get("/");
  // The three results are checked only after this. An ASSERT that returned earlier would leave the
  // task waiting, and the futures, whose destructors wait for their threads, would be held up with
  // it.
  release.set_value();
  ASSERT_TRUE(key);
  EXPECT_EQ(key->status, 202);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->status, 200);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->status, 200);
  std::map<int, size_t> statuses;
  for (std::future<httplib::Result>& upload : uploads) {
    // Waits for the uploads that were still pending; the phone is free now and can answer them.
    const httplib::Result answer = upload.get();
    ASSERT_TRUE(answer);
    ++statuses[answer->status];
    EXPECT_TRUE(json::parse(answer->body)["error"].is_string()) << answer->body;
  }
  // The waiting ones reach the phone once it is free, which finds the file no group set.
  EXPECT_EQ(statuses, (std::map<int, size_t>{{400, tsemu::kMaxWaitingAnswers}, {503, kRefused}}));
}

// The parser bounds a chunked body at the route's limit, so an upload needs no Content-Length: a
// chunked one reaches the phone's check, which names the file.
TEST_F(ServedPhoneTest, AChunkedUploadReachesThePhonesCheck) {
  const std::string file = "not a set";
  const httplib::Result answer = Client()->Post(
      "/api/config?file=data.xml",
      [&](size_t offset, httplib::DataSink& sink) {
        // The first call, at offset 0, writes all 9 bytes; the next comes with offset 9 and ends
        // the body.
        if (offset == file.size()) {
          sink.done();
          return true;
        }
        return sink.write(file.data() + offset, file.size() - offset);
      },
      "application/xml");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 400);
  // The reason starts with the file name from the query, so it comes from the check of the file
  // and not from a refusal for want of a length.
  EXPECT_TRUE(json::parse(answer->body)["error"].get<std::string>().starts_with("data.xml: "))
      << answer->body;
}

// The fixture's server holds the port throughout. The refusal must name the port and the option
// that chooses another, so that the user can tell what to do.
TEST_F(ServedPhoneTest, ASecondServerCannotTakeItsPort) {
  tsemu::PhoneSession otherSession;
  tsemu::WebServer other(otherSession);
  std::string error;
  EXPECT_FALSE(other.Bind(Port(), error));
  EXPECT_NE(error.find(std::to_string(Port())), std::string::npos) << error;
  EXPECT_NE(error.find("--port"), std::string::npos) << error;
}

}  // namespace
