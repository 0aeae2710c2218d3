// The program's array allocation function, with a countdown that makes one allocation fail. Arrays
// are what the model's lists allocate their slots as; the standard library's own allocations stay
// untouched. Linked only into a test program of its own.
#pragma once

namespace tstest {

// The array allocation after n more fails with std::bad_alloc; a negative n fails none.
void FailArrayAllocationAfter(long n);
// Whether the countdown reached its allocation since it was last armed.
bool ArrayAllocationFailed();

}  // namespace tstest
