/*
 * Saves the objects of a running band to bytes and loads them back, whole, altered or cut short.
 * Each stream holds the version, handle, notifier index and parameters, and the first object's
 * stream also carries the shared home data. Other objects store only the name of their set and
 * look it up after loading. A failed load must leave the object without a set but with its earlier
 * parameters.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "band_host.h"
#include "model/home_data.h"

namespace ts {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr std::string_view kTwoGroups =
    "<tabset maxrows='2'><tab caption='Main'>"
    "<shortcut target='\\Windows\\a.txt'/><shortcut cmd='cmd' target='option'/></tab>"
    "<tab caption='Other'/></tabset>";

// Offsets in the stream of a middle object: the version text, then the name's character count.
constexpr size_t kVersionText = 1 + 1 + 4;
// Adds up to 63: version text, handle, notifier index, the block with its markers and size, and
// the name's own marker. It must follow any change to the stream's layout, because the tests below
// patch bytes at this offset.
constexpr size_t kNameCount = kVersionText + 6 + 4 + 4 + 1 + 1 + 4 + 36 + 1;

class PluginStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file exists before the configuration that points to it is loaded.
    host_.device().WriteFile(u"\\Windows\\a.txt", "a");
    host_.StartWithConfig(kTwoGroups);
  }
  tstest::BandHost host_;
};

TEST_F(PluginStreamTest, OnlyTheFirstObjectCarriesTheHomeData) {
  const Bytes first = host_.SaveSlot(tstest::kFirst);
  const Bytes second = host_.SaveSlot(tstest::kMiddle1);
  EXPECT_EQ(host_.object(tstest::kFirst).NotifierIndex(), 0);
  // The home data's form: its marker, one loaded set, that set's name.
  const Bytes homeData = {0x73, 1, 0, 0, 0, 0x71, 4, 0, 0, 0, 'd', 0, 'a', 0, 't', 0, 'a', 0};
  // Both objects have the same set name, so their streams differ in length only by the 18 bytes of
  // home data.
  ASSERT_EQ(first.size(), second.size() + homeData.size());
  EXPECT_EQ(Bytes(first.end() - static_cast<std::ptrdiff_t>(homeData.size()), first.end()),
            homeData);
  // The version string, the plugin handle and the notifier index come first.
  const Bytes head = {0x73, 0x71, 3, 0, 0, 0, '1', 0, '.', 0, '0', 0, 101, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(Bytes(second.begin(), second.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  EXPECT_EQ(second[kNameCount], 4);  // "data"
}

TEST_F(PluginStreamTest, ARestartBringsEveryObjectBackFromItsStream) {
  // Laid out before the heights are noted, so that they can be compared with the heights after the
  // restart.
  host_.Layout();
  std::array<int32_t, tstest::kSlotCount> heights{};
  for (int i = 0; i < tstest::kSlotCount; ++i) heights[i] = host_.slot(i).height;

  const auto loaded = host_.Restart();

  host_.Layout();
  const CTabSet* set = HomeData()->FindTabSet(u"data");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->groups.Count(), 2);
  for (int i = 0; i < tstest::kSlotCount; ++i) {
    SCOPED_TRACE(i);
    const PluginTamsel& object = host_.object(i);
    EXPECT_EQ(loaded[i], S_OK);
    // Every object must point to the one shared set, not to a copy of its own.
    EXPECT_EQ(object.TabSet(), set);
    EXPECT_EQ(object.PluginHandle(), host_.slot(i).handle);
    EXPECT_EQ(object.NotifierIndex(), i);
    // Only the middle objects, 1 to 9, have an index of their own; the others keep 0.
    EXPECT_EQ(object.Params().block.index, i >= 1 && i <= 9 ? i : 0);
    EXPECT_EQ(host_.slot(i).height, heights[i]);
  }
  // The colours were resolved again through the home screen.
  EXPECT_NE(set->colours[kTabCaption].value, kNoColour);
}

TEST_F(PluginStreamTest, ANameNobodyLoadedFindsNoSetAndCreatesNone) {
  Bytes bytes = host_.SaveSlot(tstest::kMiddle1);
  // Skips the four count bytes and three characters of two bytes each, which leads to the low byte
  // of the fourth character.
  bytes[kNameCount + 4 + 6] = '2';  // "data" becomes "dat2"
  EXPECT_EQ(host_.LoadSlot(tstest::kMiddle1, bytes), S_OK);
  EXPECT_EQ(host_.object(tstest::kMiddle1).Params().name, u"dat2");
  EXPECT_EQ(host_.object(tstest::kMiddle1).TabSet(), nullptr);
  EXPECT_EQ(HomeData()->tabSets.Count(), 1);
}

TEST_F(PluginStreamTest, AnotherVersionIsRejectedAndLeavesTheObjectInert) {
  const Bytes saved = host_.SaveSlot(tstest::kMiddle1);
  for (const size_t at : {kVersionText, kVersionText + 4}) {
    Bytes bytes = saved;
    bytes[at] = '2';  // "2.0", "1.2"
    EXPECT_EQ(host_.LoadSlot(tstest::kMiddle1, bytes), E_FAIL);
    EXPECT_EQ(host_.object(tstest::kMiddle1).TabSet(), nullptr);
    int32_t height = -1;
    host_.object(tstest::kMiddle1).GetHeight(&height);
    EXPECT_EQ(height, 0);
  }
  Bytes longer = saved;
  // Changes only the count. The handle's first bytes, 101 and 0, now lie where a fourth character
  // would be.
  longer[2] = 4;  // "1.0" and one more character
  EXPECT_EQ(host_.LoadSlot(tstest::kMiddle1, longer), E_FAIL);
  // The untouched stream is still good.
  EXPECT_EQ(host_.LoadSlot(tstest::kMiddle1, saved), S_OK);
  EXPECT_NE(host_.object(tstest::kMiddle1).TabSet(), nullptr);
}

// Tries every length from 0 to one byte short of the full stream. The first object's stream is
// included so that cuts inside the home data are covered, where all the object's own fields have
// already been read.
TEST_F(PluginStreamTest, AStreamCutShortAnywhereTakesNothingOver) {
  for (const int slot : {tstest::kFirst, tstest::kMiddle1 + 1}) {
    const Bytes saved = host_.SaveSlot(slot);
    for (size_t length = 0; length < saved.size(); ++length) {
      SCOPED_TRACE(length);
      // The target differs from both sources in position, index and handle, so any field taken
      // over from a partial stream would show.
      PluginTamsel& object = host_.object(tstest::kLast);
      ASSERT_EQ(host_.LoadSlot(tstest::kLast, Bytes(saved.begin(), saved.begin() + length)),
                E_FAIL);
      EXPECT_EQ(object.TabSet(), nullptr);
      EXPECT_EQ(object.Params().block.pos, kPosLast);
      EXPECT_EQ(object.NotifierIndex(), tstest::kLast);
      EXPECT_EQ(object.PluginHandle(), host_.slot(tstest::kLast).handle);
    }
  }
}

TEST_F(PluginStreamTest, AStringLongerThanTheStreamFails) {
  Bytes bytes = host_.SaveSlot(tstest::kMiddle1);
  const uint32_t announced = 1000000;
  // Writes the count lowest byte first: 1000000 is 0x000F4240, stored as 40 42 0F 00. The stream
  // holds far fewer characters than that.
  for (int i = 0; i < 4; ++i) bytes[kNameCount + i] = static_cast<uint8_t>(announced >> (8 * i));
  EXPECT_EQ(host_.LoadSlot(tstest::kMiddle1, bytes), E_FAIL);
  EXPECT_EQ(host_.object(tstest::kMiddle1).TabSet(), nullptr);
  EXPECT_EQ(host_.object(tstest::kMiddle1).Params().name, u"data");
}

}  // namespace
}  // namespace ts
