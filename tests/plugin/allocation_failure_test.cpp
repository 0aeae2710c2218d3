// Memory running out while the home screen restores the band: every list allocation of a Load fails
// in turn; the failure comes back as E_OUTOFMEMORY, never as an exception through the interface,
// and the object stays usable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "band_host.h"
#include "failing_allocations.h"
#include "model/home_data.h"
#include "platform/streams.h"

namespace ts {
namespace {

constexpr std::string_view kGroups =
    "<tabset><tab caption='A'><shortcut target='\\Windows\\a.txt'/>"
    "<shortcut target='\\Windows\\a.txt'/></tab><tab caption='B'/><tab caption='C'/>"
    "<tab caption='D'/><tab caption='E'/><tab caption='F'/></tabset>";

// The first object's stream with its list of loaded sets replaced by the one set name given.
std::vector<uint8_t> NamingSet(std::vector<uint8_t> bytes, std::u16string_view name) {
  const std::vector<uint8_t> oneSet = {0x73, 1,   0, 0,   0, 0x71, 4, 0,   0,
                                       0,    'd', 0, 'a', 0, 't',  0, 'a', 0};
  bytes.resize(bytes.size() - oneSet.size());
  for (uint8_t byte : {0x73, 1, 0, 0, 0, 0x71}) bytes.push_back(byte);
  const auto count = static_cast<uint32_t>(name.size());
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(count >> shift));
  for (char16_t unit : name) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

TEST(AllocationFailure, EveryFailedListAllocationOfALoadGivesOutOfMemoryAndLeavesTheObjectUsable) {
  tstest::BandHost host;
  host.device().WriteFile(u"\\Windows\\a.txt", "a");
  host.device().WriteFile(u"\\Program Files\\Tamsel\\default.xml", std::string(kGroups));
  host.StartWithConfig(kGroups);
  const std::vector<uint8_t> saved = host.SaveSlot(tstest::kFirst);

  long failAt = 0;
  for (;; ++failAt) {
    // A set of a new name each time, so that every load reads its configuration afresh.
    const std::vector<uint8_t> bytes =
        NamingSet(saved, u"set" + std::u16string(1, u'a' + failAt % 26) +
                             std::u16string(1, u'a' + failAt / 26 % 26));
    ComPtr<IStream> stream = platform::streams::CreateMemoryStream(bytes);
    IPersistStream& persist = host.object(tstest::kFirst);
    HRESULT loaded = E_FAIL;
    tstest::FailArrayAllocationAfter(failAt);
    EXPECT_NO_THROW(loaded = persist.Load(stream.Get())) << "allocation " << failAt;
    tstest::FailArrayAllocationAfter(-1);
    if (!tstest::ArrayAllocationFailed()) {
      EXPECT_EQ(loaded, S_OK);
      break;
    }
    EXPECT_EQ(loaded, E_OUTOFMEMORY) << "allocation " << failAt;
    // Whatever the failure left, the object takes a good stream again.
    ASSERT_EQ(host.LoadSlot(tstest::kFirst, saved), S_OK) << "after allocation " << failAt;
    ASSERT_NE(host.object(tstest::kFirst).TabSet(), nullptr);
  }
  EXPECT_GT(failAt, 5);
  host.Layout();
}

}  // namespace
}  // namespace ts
