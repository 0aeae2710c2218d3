/*
 * Replaces the global array new and delete with versions on malloc and free, and can make one
 * chosen allocation throw.
 */
#include "failing_allocations.h"

#include <cstdlib>
#include <new>

namespace {
long allocationsUntilFailure = -1;
bool allocationFailed = false;
}  // namespace

namespace tstest {

void FailArrayAllocationAfter(long n) {
  allocationsUntilFailure = n;
  // Disarming keeps the flag, so it can still be read afterwards.
  if (n >= 0) allocationFailed = false;
}

bool ArrayAllocationFailed() { return allocationFailed; }

}  // namespace tstest

void* operator new[](std::size_t size) {
  // With n = 2 two allocations pass, the third throws and leaves -1, so later ones succeed.
  if (allocationsUntilFailure >= 0 && allocationsUntilFailure-- == 0) {
    allocationFailed = true;
    throw std::bad_alloc();
  }
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
