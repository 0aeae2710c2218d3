// A phone made by `tsemu init` in a temporary folder, with the probe plugin at hand: tests set up
// its home screen in this process and then run tsemu on it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/home.h"
#include "platform/host/device.h"
#include "platform/modules.h"
#include "platform/registry.h"
#include "probe_plugin_ids.h"
#include "tsemu_process.h"

namespace tstest {

inline constexpr std::u16string_view kProbeModule = u"\\Program Files\\Probe\\Probe.dll";
inline constexpr std::u16string_view kProbeScheme = u"\\Application Data\\Home\\Probe.home.xml";

// A scheme document whose default element gives the colours the tests look for, with the plugin
// elements given.
inline std::string ProbeScheme(std::string_view plugins) {
  return std::string(R"(<?xml version="1.0"?><home><default font-face="Tahoma" font-size="14" )"
                     R"(bgcolor="#F0F0F0" fgcolor="#101010"><format state="selected" )"
                     R"(fgcolor="#FEFEFE" bgcolor="#112233"/></default>)") +
         std::string(plugins) + "</home>";
}

// A probe element: <plugin clsid="{probe}" label="..." extra/>.
inline std::string Probe(std::string_view label, std::string_view extra = "") {
  return "<plugin clsid=\"" PROBE_PLUGIN_CLSID "\" label=\"" + std::string(label) + "\" " +
         std::string(extra) + "/>";
}

class PhoneFolder {
 public:
  explicit PhoneFolder(std::vector<std::string> initOptions = {}) {
    std::vector<std::string> args{"init", device().string()};
    args.insert(args.end(), initOptions.begin(), initOptions.end());
    init_ = RunTsemu(args);
  }

  std::filesystem::path device() const { return scratch_.path() / "phone"; }
  const ProcessResult& init() const { return init_; }

  // Opens the device in this process for the body; closed again before tsemu runs on it.
  void OnDevice(const std::function<void()>& body) const {
    std::string error;
    ASSERT_TRUE(platform::device::Open(device(), &error)) << error;
    body();
    platform::device::Close();
  }

  // Copies the probe plugin into the device and registers it as an installer would.
  void InstallProbe() const {
    OnDevice([] {
      std::string bytes = ReadText(TS_PROBE_PLUGIN);
      ASSERT_TRUE(platform::files::CreateDirectory(u"\\Program Files\\Probe"));
      ASSERT_TRUE(platform::files::ReplaceFile(kProbeModule, bytes));
      platform::modules::Module* module = platform::modules::Load(kProbeModule);
      ASSERT_NE(module, nullptr);
      auto registerServer = reinterpret_cast<DllRegisterServerFn>(
          platform::modules::GetExport(module, "DllRegisterServer"));
      ASSERT_NE(registerServer, nullptr);
      EXPECT_EQ(registerServer(), S_OK);
      platform::modules::Free(module);
    });
  }

  // Writes the scheme and makes it the home screen's.
  void UseScheme(const std::string& document) const {
    OnDevice([&] {
      ASSERT_TRUE(platform::files::ReplaceFile(kProbeScheme, document));
      SetSchemeValue(kProbeScheme);
    });
  }

  static void SetSchemeValue(std::u16string_view path) {
    auto key = platform::registry::Key::Create(platform::registry::Root::CurrentUser,
                                               u"ControlPanel\\Home");
    ASSERT_TRUE(key);
    ASSERT_EQ(key->SetString(u"Scheme", path), platform::registry::Status::Ok);
  }

  // Runs the phone with the keys and gives its --state.
  nlohmann::json Run(const std::string& keys) const {
    const auto stateFile = scratch_.path() / "state.json";
    std::filesystem::remove(stateFile);
    const ProcessResult run =
        RunTsemu({"run", device().string(), "--keys", keys, "--state", stateFile.string()});
    EXPECT_EQ(run.exit, 0) << run.err;
    return nlohmann::json::parse(ReadText(stateFile), nullptr, false);
  }

  const std::filesystem::path& scratch() const { return scratch_.path(); }

 private:
  ScratchFolder scratch_;
  ProcessResult init_;
};

// The text a probe wrote over itself: "label:events", with "*" after the label while selected.
inline std::string ProbeText(const nlohmann::json& state, std::string_view label) {
  for (const auto& op : state["frame"]) {
    if (op["op"] != "text") continue;
    const std::string text = op["text"];
    const std::string head = text.substr(0, text.find(':'));
    if (head == label || head == std::string(label) + "*") return text;
  }
  return "";
}

}  // namespace tstest
