#include "model/slot_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

namespace ts {
namespace {

constexpr size_t kSlotSize = 200;
// Several blocks' worth, so that slots of different blocks meet.
constexpr int kSlots = 1000;

void Fill(void* slot, int mark) { std::memset(slot, mark & 0xFF, kSlotSize); }

bool Holds(const void* slot, int mark) {
  const auto* bytes = static_cast<const unsigned char*>(slot);
  return std::all_of(bytes, bytes + kSlotSize,
                     [mark](unsigned char b) { return b == static_cast<unsigned char>(mark); });
}

TEST(SlotPool, SlotsNeverOverlapAndKeepWhatTheyHold) {
  SlotPool pool(kSlotSize);
  std::vector<void*> slots;
  for (int i = 0; i < kSlots; ++i) {
    slots.push_back(pool.Allocate());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(slots.back()) % alignof(std::max_align_t), 0u);
    Fill(slots.back(), i);
  }
  // Every other slot goes back and is handed out again with a new content.
  for (int i = 0; i < kSlots; i += 2) pool.Release(slots[i]);
  for (int i = 0; i < kSlots; i += 2) {
    slots[i] = pool.Allocate();
    Fill(slots[i], i);
  }
  EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
  for (int i = 0; i < kSlots; ++i) EXPECT_TRUE(Holds(slots[i], i)) << i;
  for (void* slot : slots) pool.Release(slot);
}

TEST(SlotPool, HoldsNoMemoryOnceEverySlotIsBack) {
  SlotPool pool(kSlotSize);
  std::vector<void*> slots;
  for (int i = 0; i < kSlots; ++i) slots.push_back(pool.Allocate());
  const size_t blocks = pool.BlockCount();
  EXPECT_GT(blocks, 1u);
  // In no particular order, as the settings dialogs delete records.
  std::shuffle(slots.begin(), slots.end(), std::mt19937(7));
  for (size_t i = 0; i < slots.size() / 2; ++i) pool.Release(slots[i]);
  EXPECT_LE(pool.BlockCount(), blocks);
  for (size_t i = slots.size() / 2; i < slots.size(); ++i) pool.Release(slots[i]);
  EXPECT_EQ(pool.BlockCount(), 0u);
  // A pool that emptied serves again.
  void* again = pool.Allocate();
  Fill(again, 1);
  EXPECT_EQ(pool.BlockCount(), 1u);
  pool.Release(again);
  EXPECT_EQ(pool.BlockCount(), 0u);
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer still sees a record used after it was deleted, though its slot stays allocated.
TEST(SlotPoolDeathTest, AReleasedSlotCannotBeRead) {
  SlotPool pool(kSlotSize);
  void* kept = pool.Allocate();
  void* released = pool.Allocate();
  pool.Release(released);
  EXPECT_DEATH(Holds(released, 0), "use-after-poison");
  pool.Release(kept);
}
#endif

}  // namespace
}  // namespace ts
