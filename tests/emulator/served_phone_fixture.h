// A phone served on a free port of this machine, in this process: the phone runs on a thread of
// its own as it would on tsemu's main thread, and the test talks to it as the page does.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "emulator/serve/phone_session.h"
#include "emulator/serve/served_phone.h"
#include "emulator/serve/web_server.h"
#include "emulator/serve/workbench_routes.h"
#include "phone_state.h"
#include "platform/host/shell.h"
#include "platform/shell.h"

namespace tstest {

// A row of two programs, so that a second start changes the order of the starts, and a second
// group, so that the tab strip shows and holds the selection at first.
inline constexpr const char* kServedBand =
    R"(<tabset sort="none" smallicon="false">)"
    R"(<tab caption="Main">)"
    R"(<shortcut cmd="file" target="\Windows\calendar.exe"/>)"
    R"(<shortcut cmd="file" target="\Windows\tasks.exe"/>)"
    R"(</tab><tab caption="Games">)"
    R"(<shortcut cmd="file" target="\Windows\solitare.exe"/>)"
    R"(</tab></tabset>)";

class ServedPhoneTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(phone_.init().exit, 0) << phone_.init().err;
    WriteBandConfig(phone_, kServedBand);
    platform::shell::ClearLaunched();  // the list is the process's, and tests share the process
    phoneThread_ = std::thread([this] {
      std::string error;
      std::unique_ptr<tsemu::ServedPhone> served =
          tsemu::ServedPhone::Boot(phone_.device(), session_, error);
      booted_.set_value(served != nullptr);
      if (served) ranWell_ = served->Run(error);
    });
    ASSERT_TRUE(booted_.get_future().get());
    std::string error;
    ASSERT_TRUE(server_.Bind(0, error)) << error;
    server_.Start();
  }

  void TearDown() override {
    server_.Stop();
    phoneThread_.join();
    EXPECT_TRUE(ranWell_);
  }

  int Port() const { return server_.Port(); }
  std::string Own() const { return "127.0.0.1:" + std::to_string(Port()); }

  // A client as the page's own browser tab: its Host is the server's.
  std::unique_ptr<httplib::Client> Client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", Port());
    client->set_read_timeout(10, 0);
    return client;
  }

  nlohmann::json State() const {
    const httplib::Result answer = Client()->Get("/api/state");
    if (!answer || answer->status != 200) return nullptr;
    return nlohmann::json::parse(answer->body, nullptr, false);
  }

  // The state once done holds, or the last one seen when it never does.
  nlohmann::json StateWhen(const std::function<bool(const nlohmann::json&)>& done) const {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    nlohmann::json state = State();
    while (!(state.is_object() && done(state)) && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      state = State();
    }
    return state;
  }

  int Post(const std::string& path, const nlohmann::json& body) const {
    const httplib::Result answer = Client()->Post(path, body.dump(), "application/json");
    return answer ? answer->status : -1;
  }
  int PostKeys(const std::vector<std::string>& keys) const {
    return Post("/api/keys", {{"keys", keys}});
  }

  // Sets the clock to a mark and waits for it: every request queued before has been applied.
  nlohmann::json SettledState() const {
    EXPECT_EQ(PostKeys({"clock:2010-01-01T00:00:00"}), 202);
    return StateWhen([](const nlohmann::json& state) {
      return state["clock"].get<std::string>().starts_with("2010-01-01T00:00");
    });
  }

  // The index of the band's selected plugin element, -1 when none is.
  static int Selected(const nlohmann::json& state) {
    const auto& plugins = state["home"]["plugins"];
    for (size_t i = 0; i < plugins.size(); ++i) {
      if (plugins[i]["selected"]) return static_cast<int>(i);
    }
    return -1;
  }

  PhoneFolder phone_{{"--band"}};
  tsemu::PhoneSession session_;
  // The workbench's routes that need no previews: those served by tsemu but for its copies.
  tsemu::WebServer server_{session_, tsemu::WorkbenchRoutes(session_, nullptr)};

 private:
  std::promise<bool> booted_;
  std::thread phoneThread_;
  bool ranWell_ = false;
};

}  // namespace tstest
