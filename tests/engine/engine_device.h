// A device on which the plugin library is known and the home data is held, with helpers that write
// the programs, shortcut files and configurations the engine builds its entries from.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/entry_names.h"
#include "model/home_data.h"
#include "model/plugin_device.h"
#include "model/tab.h"
#include "model/tab_set.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/host/shell.h"
#include "platform/host/ui.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace ts {

class EngineTest : public PluginDeviceTest {
 protected:
  explicit EngineTest(platform::device::Config config = platform::device::StockConfig())
      : PluginDeviceTest(std::move(config)) {
    // The shell's and the user interface's records belong to the process, not to the device.
    platform::shell::ClearLaunched();
    platform::shell::ClearSystemExitRequests();
    platform::ui::ClearMessageBoxes();
    AcquireHomeData();
  }

  CHomeData& Home() { return *HomeData(); }

  // A file the shell starts as a program (it is not a module, so it shows the stock icon).
  void WriteProgram(std::u16string_view path) const { device_.WriteFile(path, "program"); }
  void WriteLnk(std::u16string_view path, std::u16string_view target) const {
    device_.MakeFolder(path.substr(0, path.rfind(u'\\')));
    ASSERT_TRUE(platform::shell::WriteShortcut(path, {std::u16string(target), u""}));
  }
  void Hide(std::u16string_view path) const {
    ASSERT_TRUE(platform::files::SetAttributes(path, platform::files::kAttrHidden));
  }

  // A group "Main" in a set of its own, outside the home data's sets.
  CTab& NewGroup(CTabSet& set, std::u16string_view caption = u"Main") {
    CTab& group = set.AddGroup();
    group.caption = caption;
    return group;
  }
  static CShortcutInfo& AddRecord(CTab& group, int32_t kind, std::u16string_view target) {
    CShortcutInfo& record = group.AddRecord();
    record.kind = kind;
    record.target = target;
    return record;
  }

  static std::vector<std::string> Names(const CTab& group) {
    std::vector<std::string> names;
    for (CShortcutEntry* entry : group.entries) {
      names.push_back(platform::text::ToUtf8(EntryName(*entry)));
    }
    return names;
  }
};

}  // namespace ts
