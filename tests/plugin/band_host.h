// A small home screen around the band: a device with the plugin library known under its installed
// path, a scheme with the band's eleven elements ("first", "middle" 1 to 9, "last"), and the host's
// side of the calls: creation through the library's exports, site, initialisation, heights stacked
// top to bottom, selectability, paint, keys and the action event. Each object's part of a frame is
// kept apart, so that tests can look at what one object drew. As on every phone, the platform's
// recently-used-programs plugin is there for a row to host (a stand-in that shows nothing).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fake_home_screen.h"
#include "model/tab_set.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/host/device.h"
#include "plugin/plugin_tamsel.h"
#include "support/temp_device.h"

namespace tstest {

// The band's elements, top to bottom as the scheme lists them.
constexpr int kFirst = 0;
constexpr int kMiddle1 = 1;  // middle index i is slot i
constexpr int kLast = 10;
constexpr int kSlotCount = 11;

struct Screen {
  int width;
  int height;
};

// One object of the band as the host sees it.
struct BandSlot {
  ts::PluginTamsel* object = nullptr;  // the host's one reference is released at the end
  uint32_t handle = 0;
  int32_t height = 0;
  platform::graphics::Rect rect;
  bool selectable = false;
  std::vector<platform::graphics::FrameOp> frame;  // what the object drew in the last frame
};

class BandHost {
 public:
  explicit BandHost(Screen screen = {240, 320});
  ~BandHost();
  BandHost(const BandHost&) = delete;
  BandHost& operator=(const BandHost&) = delete;

  const platform::device::Config& config() const { return config_; }
  TempDevice& device() { return device_; }
  FakeHomeScreen& screen() { return screen_; }

  // Creates the eleven objects, gives them their site and makes the group set "data" exist (empty)
  // before any of them is initialised, so that a test can fill it through Set().
  void CreateObjects();
  ts::CTabSet& Set();
  // A group of n shortcuts to real files of the device, named "<caption>01.txt" upwards.
  ts::CTab& AddFileGroup(std::u16string_view caption, int n);
  // Refreshes the set as loading would, then initialises every object with its element (extra
  // attributes for one slot allowed) and the scheme's default element, and resolves the colours.
  void Initialize(std::string_view defaultAttributes = "",
                  const std::array<std::string, kSlotCount>& slotAttributes = {});
  // Writes the configuration file data.xml, then CreateObjects (which loads it) and Initialize.
  void StartWithConfig(std::string_view tabsetXml);

  // As the home screen does when it caches its plugins: saves every object, releases them all,
  // then creates new ones, gives them the site and restores each from its stream. The result of
  // each load, by slot.
  std::array<HRESULT, kSlotCount> Restart();
  std::vector<uint8_t> SaveSlot(int slot);
  HRESULT LoadSlot(int slot, std::vector<uint8_t> bytes);

  // Asks every object for its height and selectability and stacks them from the top.
  void Layout();
  // Paints every object into one frame; the selected slot gets the paint flag.
  void Paint(int selectedSlot = -1);
  void Key(int slot, uint16_t key);
  void Action(int slot);

  BandSlot& slot(int i) { return slots_[i]; }
  ts::PluginTamsel& object(int i) { return *slots_[i].object; }
  // What one slot drew of one kind in the last frame, in order.
  std::vector<platform::graphics::FrameOp> Ops(int slot, platform::graphics::FrameOp::Kind kind);
  // Slots that asked for a repaint since the last call, in the order they asked.
  std::vector<int> TakeRepaints();
  int SlotOfHandle(uint32_t handle) const;

 private:
  void CreatePlugins();
  void ReleasePlugins();

  platform::device::Config config_;
  TempDevice device_;
  FakeHomeScreen screen_;
  std::array<BandSlot, kSlotCount> slots_;
};

}  // namespace tstest
