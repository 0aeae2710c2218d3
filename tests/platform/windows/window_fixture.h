// A device with the window tests' module registered, and keys posted by their names; every
// window, key and answer left over is cleared after each test.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/device.h"
#include "platform/host/modules.h"
#include "platform/host/ui.h"
#include "platform/host/windows.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/windows.h"
#include "support/temp_device.h"

extern "C" const unsigned char TsResourceData[];
extern "C" const uint32_t TsResourceSize;

namespace wintest {

namespace windows = platform::windows;
using windows::Window;

class WindowTest : public ::testing::Test {
 protected:
  explicit WindowTest(platform::device::Config config = platform::device::StockConfig())
      : device_(std::move(config)) {}

  void SetUp() override {
    module_ = platform::modules::RegisterBuiltin(
        u"\\Windows\\wintest.exe", std::span<const uint8_t>(TsResourceData, TsResourceSize));
    ASSERT_NE(module_, nullptr);
    Reset();
  }
  void TearDown() override {
    for (Window* window : windows::GetTopLevelWindows()) windows::DestroyWindow(window);
    Reset();
  }

  // "down down text:abc soft1": each word a key by its name, "text:" words typed.
  static void Keys(std::string_view words) {
    while (!words.empty()) {
      const size_t end = std::min(words.find(' '), words.size());
      const std::string_view word = words.substr(0, end);
      words.remove_prefix(std::min(end + 1, words.size()));
      if (word.empty()) continue;
      if (word.substr(0, 5) == "text:") {
        windows::PostText(platform::text::FromUtf8(word.substr(5)));
      } else if (const auto key = windows::KeyCodeOf(word)) {
        windows::PostKey(*key);
      } else {
        ADD_FAILURE() << "no key " << word;
      }
    }
  }

  // Hands the keys over one at a time from the idle hook, calling `atIdle` each time the loop
  // waits: before the first key, between keys and after the last. The input ends after that.
  static void StepThrough(std::string_view words, std::function<void()> atIdle) {
    auto remaining = std::make_shared<std::vector<std::string>>();
    for (size_t start = 0; start < words.size();) {
      const size_t end = std::min(words.find(' ', start), words.size());
      if (end > start) remaining->emplace_back(words.substr(start, end - start));
      start = end + 1;
    }
    std::reverse(remaining->begin(), remaining->end());
    windows::SetIdleHook([remaining, atIdle] {
      atIdle();
      if (remaining->empty()) return false;
      Keys(remaining->back());
      remaining->pop_back();
      return true;
    });
  }

  tstest::TempDevice device_;
  platform::modules::Module* module_ = nullptr;

 private:
  static void Reset() {
    windows::ClearInput();
    windows::SetIdleHook({});
    platform::ui::SetMessageBoxHandler({});
    platform::ui::ClearMessageBoxes();
    platform::ui::SetWaitCursor(false);
  }
};

}  // namespace wintest
