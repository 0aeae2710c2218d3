// A device with the plugin library's module and home data, on which the settings dialogs are
// driven with keys the way a person presses them: each key is handed over when the front window
// waits for input, and what the screen shows is kept every time it waits.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine_device.h"
#include "engine/tab_sets.h"
#include "model/tab_set.h"
#include "model/xml.h"
#include "platform/host/device.h"
#include "platform/host/screen.h"
#include "platform/host/ui.h"
#include "platform/host/windows.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/window_controls.h"
#include "platform/windows.h"

namespace ts {

namespace windows = platform::windows;

class SettingsTest : public EngineTest {
 protected:
  explicit SettingsTest(platform::device::Config config = platform::device::StockConfig())
      : EngineTest(std::move(config)) {
    ResetInput();
  }
  ~SettingsTest() override {
    windows::SetIdleHook({});
    for (windows::Window* window : windows::GetTopLevelWindows()) windows::DestroyWindow(window);
    ResetInput();
  }

  // Hands over the key words ("down", "soft1", "text:Games", ...) one at a time, and keeps the
  // screen each time the device waits: before the first word, between words and after the last.
  // The input ends after the last word, which cancels whatever is still open.
  void Drive(std::string_view words) {
    auto remaining = std::make_shared<std::vector<std::string>>(Split(words));
    std::reverse(remaining->begin(), remaining->end());
    screens_.clear();
    windows::SetIdleHook([this, remaining] {
      screens_.push_back(windows::DescribeWindows());
      if (atIdle_) atIdle_();
      if (remaining->empty()) return false;
      Post(remaining->back());
      remaining->pop_back();
      return true;
    });
  }

  // Runs at each wait as well, after the screen was kept.
  void AtIdle(std::function<void()> look) { atIdle_ = std::move(look); }

  // The front window before word `word` of Drive (the count of words: after the last).
  const windows::WindowState& Front(size_t word) const {
    static const windows::WindowState none;
    if (word >= screens_.size() || screens_[word].empty()) return none;
    return screens_[word].front();
  }
  const windows::WindowState& Last() const { return Front(screens_.size() - 1); }

  // The messages of the message boxes that were shown, in order.
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> shown;
    for (size_t i = 0; i < screens_.size(); ++i) {
      const windows::WindowState& front = Front(i);
      const bool sameAsBefore = i > 0 && Front(i - 1).kind == "messagebox";
      if (front.kind == "messagebox" && !sameAsBefore) shown.push_back(front.text);
    }
    return shown;
  }

  // The titles of the front windows in order, each once for as long as it stays in front.
  std::vector<std::u16string> Titles() const {
    std::vector<std::u16string> titles;
    for (size_t i = 0; i < screens_.size(); ++i) {
      const std::u16string& title = Front(i).title;
      if (titles.empty() || titles.back() != title) titles.push_back(title);
    }
    return titles;
  }

  static const windows::ControlState& Control(const windows::WindowState& window, int id) {
    static const windows::ControlState none;
    for (const windows::ControlState& control : window.controls) {
      if (control.id == id) return control;
    }
    return none;
  }
  static std::vector<std::u16string> FirstColumn(const windows::ControlState& list) {
    std::vector<std::u16string> cells;
    for (const auto& row : list.rows) cells.push_back(row.empty() ? u"" : row.front());
    return cells;
  }
  // The items of an open menu and whether each is enabled; separators left out.
  static std::vector<std::pair<std::u16string, bool>> MenuItems(const windows::WindowState& menu) {
    std::vector<std::pair<std::u16string, bool>> items;
    for (const windows::MenuItemState& item : menu.items) {
      if (!item.separator) items.emplace_back(item.text, item.enabled);
    }
    return items;
  }

  // A group set of this name loaded from the configuration text, as the plugin objects get it.
  CTabSet& LoadSet(std::string_view xml, std::u16string_view name = u"Test") {
    WriteConfig(name, xml);
    return *GetTabSet(name);
  }

  // The set as its configuration file would hold it.
  static std::string Serialise(const CTabSet& set) {
    std::unique_ptr<XmlDocument> doc = XmlCreateDocument();
    if (!doc || !set.WriteDocument(*doc, HomeData()->placeholders)) return "<unwritable>";
    return platform::text::ToUtf8(XmlSaveText(*doc));
  }

  static std::u16string U16(std::string_view text) { return platform::text::FromUtf8(text); }

  // What a frame of the screen draws now.
  static std::vector<platform::graphics::FrameOp> PaintFrame() {
    platform::screen::Screen screen;
    windows::PaintScreen(screen.Context());
    return screen.Context().FrameLog();
  }
  static bool FrameHasText(const std::vector<platform::graphics::FrameOp>& frame,
                           std::u16string_view text) {
    return std::any_of(frame.begin(), frame.end(), [text](const auto& op) {
      return op.kind == platform::graphics::FrameOp::Kind::Text && op.text == text;
    });
  }

 private:
  static std::vector<std::string> Split(std::string_view words) {
    std::vector<std::string> split;
    for (size_t start = 0; start < words.size();) {
      const size_t end = std::min(words.find(' ', start), words.size());
      if (end > start) split.emplace_back(words.substr(start, end - start));
      start = end + 1;
    }
    return split;
  }

  static void Post(std::string_view word) {
    if (word.substr(0, 5) == "text:") {
      windows::PostText(platform::text::FromUtf8(word.substr(5)));
    } else if (const auto key = windows::KeyCodeOf(word)) {
      windows::PostKey(*key);
    } else {
      ADD_FAILURE() << "no key " << word;
    }
  }

  static void ResetInput() {
    windows::ClearInput();
    platform::ui::SetMessageBoxHandler({});
    platform::ui::ClearMessageBoxes();
    platform::ui::SetWaitCursor(false);
  }

  std::vector<std::vector<windows::WindowState>> screens_;
  std::function<void()> atIdle_;
};

}  // namespace ts
