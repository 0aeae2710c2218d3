// "Reset device" on a host disk that has no room for a new device: the old device is as it was and
// runs on, and the page is told why.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "emulator/serve/phone_session.h"
#include "emulator/serve/served_phone.h"
#include "phone_folder.h"
#include "support/small_disk.h"

namespace {

using nlohmann::json;

// The state of the first snapshot after seen for which done holds; null when none comes in time.
json StateWhen(const tsemu::PhoneSession& session, const std::function<bool(const json&)>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  uint64_t seen = 0;
  while (std::chrono::steady_clock::now() < giveUp) {
    const auto snapshot = session.WaitForChange(seen, std::chrono::milliseconds(200));
    if (!snapshot) continue;
    seen = snapshot->version;
    json state = json::parse(snapshot->state, nullptr, false);
    if (state.is_object() && done(state)) return state;
  }
  return nullptr;
}

TEST(ServeReset, OnAFullDiskTheOldDeviceRunsOnAndThePageIsToldWhy) {
  tstest::SmallDisk disk(262144);
  if (!disk.mounted()) GTEST_SKIP() << "this machine cannot mount a small tmpfs (needs root)";
  const std::filesystem::path device = disk.path() / "phone";
  ASSERT_EQ(tstest::RunTsemu({"init", device.string(), "--band"}).exit, 0);
  ASSERT_EQ(tstest::RunTsemu({"run", device.string(), "--keys", "down action home"}).exit, 0);
  // Room for the phone to run, not for a second device beside it.
  ASSERT_TRUE(disk.LeaveFree(256));

  tsemu::PhoneSession session;
  std::promise<bool> booted;
  bool ranWell = false;
  std::thread phone([&] {
    std::string error;
    auto served = tsemu::ServedPhone::Boot(device, session, error);
    booted.set_value(served != nullptr);
    if (served) ranWell = served->Run(error);
  });
  ASSERT_TRUE(booted.get_future().get());
  const json before = StateWhen(session, [](const json& state) { return !state["usage"].empty(); });
  ASSERT_TRUE(before.is_object());

  ASSERT_EQ(session.Queue({tsemu::ResetDevice{}}), tsemu::QueueResult::Queued);
  const json after = StateWhen(session, [](const json& state) { return state.contains("notice"); });
  ASSERT_TRUE(after.is_object());
  const std::string notice = after["notice"]["text"];
  EXPECT_TRUE(notice.starts_with("The device was not reset: ")) << notice;
  EXPECT_NE(notice.find("the disk is full"), std::string::npos) << notice;
  EXPECT_TRUE(notice.ends_with(". The old device runs on.")) << notice;
  EXPECT_EQ(after["usage"], before["usage"]);
  EXPECT_EQ(after["home"]["scheme"], before["home"]["scheme"]);

  ASSERT_EQ(session.Queue({tsemu::KeyStroke{tsemu::SetClock{{2010, 1, 1, 0, 0, 0, 0}}}}),
            tsemu::QueueResult::Queued);
  EXPECT_TRUE(StateWhen(session,
                        [](const json& state) {
                          return state["clock"].get<std::string>().starts_with("2010-01-01");
                        })
                  .is_object())
      << "the phone still takes keys";
  session.Stop();
  phone.join();
  EXPECT_TRUE(ranWell);

  for (const auto& entry : std::filesystem::directory_iterator(disk.path())) {
    EXPECT_EQ(entry.path(), device) << "nothing is left beside the device";
  }
  const auto counts =
      tstest::RunTsemu({"reg", device.string(), "query",
                        "HKEY_CURRENT_USER\\Software\\Tamsel\\Shortcut\\ClickCount"});
  EXPECT_EQ(counts.out, "data.Main.Calendar\tdword\t1\n") << counts.err;
}

}  // namespace
