// Storage for objects of one size that a group set makes and deletes by the thousand. The general
// allocator files every freed chunk of a record's size into its sorted bins and merges it with its
// neighbours, which cost more than reading the record from its file; a pool hands out slots from
// blocks of many and takes them back onto a list inside their block. Like the rest of the model, a
// pool is used on the home screen's user-interface thread only and takes no lock.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ts {

struct SlotBlock;

class SlotPool {
 public:
  explicit SlotPool(size_t slotSize);
  // Goes only once every slot is back, when it holds no block.
  ~SlotPool() = default;
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;

  // A slot of at least the pool's size, aligned for any object; std::bad_alloc when no block can
  // be had.
  void* Allocate();
  // Takes back a slot that Allocate gave. A block whose slots are all back returns to the heap,
  // so that a pool with nothing lent out holds no memory.
  void Release(void* slot) noexcept;

  size_t BlockCount() const { return blocks_; }

 private:
  SlotBlock* NewBlock();
  void* SlotOf(SlotBlock& block, uint32_t index) const;
  void LinkWithRoom(SlotBlock& block);
  void UnlinkWithRoom(SlotBlock& block);

  const size_t slotSize_;
  const uint32_t slotsPerBlock_;
  SlotBlock* withRoom_ = nullptr;  // the blocks with a free slot, doubly linked
  size_t blocks_ = 0;
};

}  // namespace ts
