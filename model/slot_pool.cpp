/*
 * Hands out equal slots cut from 16384-byte blocks, each with its bookkeeping at its head. Blocks
 * with a free slot form the list that Allocate draws on; a full block is in no list and is found
 * again through the address of a slot being released. Free slots stay poisoned under
 * AddressSanitizer until they are handed out.
 */
#include "model/slot_pool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TS_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define TS_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define TS_POISON(address, size) ((void)(address), (void)(size))
#define TS_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace ts {

namespace {

// A block is aligned to its size, so a slot finds its block by rounding its address down.
constexpr size_t kBlockBytes = 16384;
constexpr size_t kSlotAlignment = alignof(std::max_align_t);

constexpr size_t RoundUp(size_t size, size_t unit) { return (size + unit - 1) / unit * unit; }

}  // namespace

struct SlotBlock {
  SlotBlock* previous = nullptr;
  SlotBlock* next = nullptr;
  void* freeSlots = nullptr;  // each free slot begins with the address of the next
  uint32_t live = 0;
  uint32_t used = 0;  // slots from the first on that were ever handed out
};

namespace {

constexpr size_t kFirstSlotOffset = RoundUp(sizeof(SlotBlock), kSlotAlignment);

}  // namespace

// With a 32-byte header and 16-byte alignment, a request for 100 bytes gives slots of 112 bytes,
// (16384 - 32) / 112 = 146 to a block. slotSize_ must stay declared before slotsPerBlock_, which
// is computed from it.
SlotPool::SlotPool(size_t slotSize)
    : slotSize_(RoundUp(slotSize, kSlotAlignment)),
      slotsPerBlock_(static_cast<uint32_t>((kBlockBytes - kFirstSlotOffset) / slotSize_)) {
  if (slotsPerBlock_ == 0) throw std::bad_alloc();
}

void* SlotPool::Allocate() {
  if (!withRoom_) LinkWithRoom(*NewBlock());
  SlotBlock& block = *withRoom_;
  void* slot;
  if (block.freeSlots) {
    slot = block.freeSlots;
    // The link to the next free slot lies inside this slot, so unpoisoning has to come before the
    // read.
    TS_UNPOISON(slot, slotSize_);
    block.freeSlots = *static_cast<void**>(slot);
  } else {
    slot = SlotOf(block, block.used++);
    TS_UNPOISON(slot, slotSize_);
  }
  if (++block.live == slotsPerBlock_) UnlinkWithRoom(block);
  return slot;
}

void SlotPool::Release(void* slot) noexcept {
  if (!slot) return;
  // For a slot at 0x14070 the mask clears the low 14 bits and gives the block at 0x14000.
  auto* block =
      reinterpret_cast<SlotBlock*>(reinterpret_cast<uintptr_t>(slot) & ~(kBlockBytes - 1));
  // Tested before the count drops: a full block is unlisted and must be linked again, even if it
  // empties at once and is unlinked below.
  if (block->live == slotsPerBlock_) LinkWithRoom(*block);
  *static_cast<void**>(slot) = block->freeSlots;
  block->freeSlots = slot;
  TS_POISON(slot, slotSize_);
  if (--block->live > 0) return;
  UnlinkWithRoom(*block);
  block->~SlotBlock();
  ::operator delete (block, std::align_val_t{kBlockBytes});
  --blocks_;
}

SlotBlock* SlotPool::NewBlock() {
  void* memory = ::operator new (kBlockBytes, std::align_val_t{kBlockBytes});
  SlotBlock* block = new (memory) SlotBlock();
  TS_POISON(SlotOf(*block, 0), slotSize_ * slotsPerBlock_);
  ++blocks_;
  return block;
}

void* SlotPool::SlotOf(SlotBlock& block, uint32_t index) const {
  return reinterpret_cast<std::byte*>(&block) + kFirstSlotOffset + index * slotSize_;
}

void SlotPool::LinkWithRoom(SlotBlock& block) {
  block.previous = nullptr;
  block.next = withRoom_;
  if (withRoom_) withRoom_->previous = &block;
  withRoom_ = &block;
}

void SlotPool::UnlinkWithRoom(SlotBlock& block) {
  if (block.previous) block.previous->next = block.next;
  if (block.next) block.next->previous = block.previous;
  if (withRoom_ == &block) withRoom_ = block.next;
  // A full block keeps no links to neighbours that may be freed before it is listed again.
  block.previous = block.next = nullptr;
}

}  // namespace ts
