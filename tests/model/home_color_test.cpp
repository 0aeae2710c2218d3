/*
 * Checks that colours enter a shared list when constructed and leave it when destroyed, that text
 * and value are independent, and that a stream carries just the text. The list is shared by the
 * whole process, so the first test needs every colour made earlier to be gone by the time it
 * starts.
 */
#include "model/home_color.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/list.h"
#include "model/tab_set.h"
#include "platform/streams.h"

namespace ts {
namespace {

TEST(HomeColorTest, ListExistsOnlyWhileAColourDoes) {
  ASSERT_EQ(CHomeColor::ColourCount(), 0);
  // With no colour alive there is no list and the answer is null. Once a list exists, an index
  // past its end throws instead.
  EXPECT_EQ(CHomeColor::ColourAt(0), nullptr);
  {
    auto first = std::make_unique<CHomeColor>();
    auto second = std::make_unique<CHomeColor>();
    ASSERT_EQ(CHomeColor::ColourCount(), 2);
    EXPECT_EQ(CHomeColor::ColourAt(0), first.get());
    EXPECT_EQ(CHomeColor::ColourAt(1), second.get());
    EXPECT_THROW(CHomeColor::ColourAt(2), ListError);
    // Removing the first colour closes the gap, so the second moves from index 1 to index 0.
    first.reset();
    ASSERT_EQ(CHomeColor::ColourCount(), 1);
    EXPECT_EQ(CHomeColor::ColourAt(0), second.get());
  }
  EXPECT_EQ(CHomeColor::ColourCount(), 0);
  EXPECT_EQ(CHomeColor::ColourAt(0), nullptr);
  CHomeColor third;
  EXPECT_EQ(CHomeColor::ColourCount(), 1);
  EXPECT_EQ(CHomeColor::ColourAt(0), &third);
}

TEST(HomeColorTest, GroupSetRegistersItsElevenColoursInRoleOrder) {
  // Takes index 0, which puts the set's colours at 1 to 11 and shows that they are appended behind
  // what is already there.
  CHomeColor before;
  {
    CTabSet set;
    ASSERT_EQ(CHomeColor::ColourCount(), 1 + kTabSetColourCount);
    for (int32_t i = 0; i < kTabSetColourCount; ++i) {
      EXPECT_EQ(CHomeColor::ColourAt(1 + i), &set.colours[i]);
    }
  }
  EXPECT_EQ(CHomeColor::ColourCount(), 1);
}

TEST(HomeColorTest, TextChangesLeaveTheValueAndCopiesTakeBoth) {
  CHomeColor colour;
  EXPECT_EQ(colour.text, u"");
  EXPECT_EQ(colour.value, kNoColour);
  colour.value = 0x2222FF;
  colour.SetText(u"COLOR_HOMETEXT");
  EXPECT_EQ(colour.value, 0x2222FFu);
  CHomeColor copy;
  copy.CopyFrom(colour);
  EXPECT_EQ(copy.text, u"COLOR_HOMETEXT");
  EXPECT_EQ(copy.value, 0x2222FFu);
}

TEST(HomeColorTest, StreamCarriesTheTextOnly) {
  CHomeColor colour;
  colour.SetText(u"COLOR_HOMETEXT");
  colour.value = 0x123456;
  ComPtr<IStream> stream = platform::streams::CreateMemoryStream();
  ASSERT_EQ(colour.Save(stream.Get()), S_OK);
  const std::vector<uint8_t> bytes = platform::streams::MemoryStreamBytes(stream.Get());
  // One byte for the object marker, one for the string marker, four for the length and 28 for the
  // 14 two-byte units of COLOR_HOMETEXT, 34 in all.
  ASSERT_EQ(bytes.size(), 1u + 1 + 4 + 28);
  EXPECT_EQ(bytes[0], 0x73);
  EXPECT_EQ(bytes[1], 0x71);
  EXPECT_EQ(bytes[2], 14);

  CHomeColor loaded;
  loaded.value = 0xABCDEF;
  ComPtr<IStream> input = platform::streams::CreateMemoryStream(bytes);
  ASSERT_EQ(loaded.Load(input.Get()), S_OK);
  EXPECT_EQ(loaded.text, u"COLOR_HOMETEXT");
  // The value set before the load remains, because the stream has none to offer.
  EXPECT_EQ(loaded.value, 0xABCDEFu);
}

TEST(HomeColorTest, StreamWithoutTheObjectMarkerFails) {
  CHomeColor colour;
  colour.SetText(u"kept");
  // This would be an empty string, but the object marker in front of it is absent. The load must
  // fail before it touches the text.
  ComPtr<IStream> input = platform::streams::CreateMemoryStream({0x71, 0, 0, 0, 0});
  EXPECT_EQ(colour.Load(input.Get()), E_FAIL);
  EXPECT_EQ(colour.text, u"kept");
}

}  // namespace
}  // namespace ts
