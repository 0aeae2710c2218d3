// The one container of the configuration model: an ordered, growable array of item pointers.
// It never owns its items; whoever holds the list deletes them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>

namespace ts {

// Raised on an index, capacity or count out of range. These are programming errors: callers keep
// their indices in range, and the list is left exactly as it was.
class ListError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

enum class ListNotification : int32_t { Added = 0, Extracted = 1, Deleted = 2 };

template <class T>
class CList {
 public:
  static constexpr int32_t kMaxCapacity = 134217727;  // 2^27 - 1

  CList() = default;
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;
  // A derived list that wants Deleted notifications for the items still held calls Clear() in its
  // own destructor: by the time this one runs, the derived Notify is gone.
  virtual ~CList() = default;

  // Returns the index the item was stored at.
  int32_t Add(T* item) {
    if (count_ == capacity_) Grow();
    const int32_t index = count_;
    items_[count_++] = item;
    if (item) Notify(item, ListNotification::Added);
    return index;
  }

  int32_t IndexOf(const T* item) const {
    for (int32_t i = 0; i < count_; ++i) {
      if (items_[i] == item) return i;
    }
    return -1;
  }

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }

  T* Get(int32_t index) const {
    CheckIndex(index);
    return items_[index];
  }
  T* Last() const { return Get(count_ - 1); }

  void Exchange(int32_t index1, int32_t index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(items_[index1], items_[index2]);
  }

  void Delete(int32_t index) {
    CheckIndex(index);
    T* item = items_[index];
    for (int32_t i = index; i + 1 < count_; ++i) items_[i] = items_[i + 1];
    --count_;
    if (item) Notify(item, ListNotification::Deleted);
  }

  // Returns the index the item had, -1 when it was not in the list.
  int32_t Remove(const T* item) {
    const int32_t index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
  }

  // Takes the item out without it counting as deleted; null when it was not in the list.
  T* Extract(const T* item) {
    const int32_t index = IndexOf(item);
    if (index < 0) return nullptr;
    T* found = items_[index];
    items_[index] = nullptr;
    Delete(index);
    Notify(found, ListNotification::Extracted);
    return found;
  }

  // compare(a, b) is negative when a goes before b, positive when after, 0 when equal. The scanned
  // item is always the first argument and the pivot the second. Not stable.
  template <class Compare>
  void Sort(Compare compare) {
    if (!items_ || count_ == 0) return;
    QuickSort(0, count_ - 1, compare);
  }

  void SetCapacity(int32_t capacity) {
    if (capacity < count_ || capacity > kMaxCapacity) Fail("List capacity out of bounds", capacity);
    if (capacity == capacity_) return;
    std::unique_ptr<T*[]> items;
    if (capacity > 0) {
      items = std::make_unique<T*[]>(capacity);
      std::copy_n(items_.get(), std::min(capacity, capacity_), items.get());
    }
    items_ = std::move(items);
    capacity_ = capacity;
  }

  void SetCount(int32_t count) {
    if (static_cast<uint32_t>(count) > static_cast<uint32_t>(kMaxCapacity)) {
      Fail("List count out of bounds", count);
    }
    if (count > capacity_) SetCapacity(count);
    if (count > count_) {
      for (int32_t i = count_; i < count; ++i) items_[i] = nullptr;
    } else {
      for (int32_t i = count_ - 1; i >= count; --i) Delete(i);
    }
    count_ = count;
  }

  virtual void Clear() {
    SetCount(0);
    SetCapacity(0);
  }

  virtual void Grow() {
    int32_t delta = 4;
    if (capacity_ > 64) {
      delta = capacity_ / 4;
    } else if (capacity_ > 8) {
      delta = 16;
    }
    SetCapacity(capacity_ + delta);
  }

  // Range-for over the slots in index order.
  T* const* begin() const { return items_.get(); }
  T* const* end() const { return items_.get() + count_; }

 protected:
  // Called after an item entered or left the list. Null items are never notified.
  virtual void Notify(T* /*item*/, ListNotification /*action*/) {}

 private:
  void CheckIndex(int32_t index) const {
    if (index < 0 || index >= count_) Fail("List index out of bounds", index);
  }

  [[noreturn]] static void Fail(const char* what, int32_t value) {
    char message[64];
    std::snprintf(message, sizeof message, "%s (%d)", what, static_cast<int>(value));
    throw ListError(message);
  }

  // Iterative on the right part, recursive on the left.
  template <class Compare>
  void QuickSort(int32_t left, int32_t right, Compare& compare) {
    int32_t i;
    do {
      i = left;
      int32_t j = right;
      T* pivot = items_[(left + right) / 2];
      do {
        while (compare(items_[i], pivot) < 0) ++i;
        while (compare(items_[j], pivot) > 0) --j;
        if (i <= j) {
          std::swap(items_[i], items_[j]);
          ++i;
          --j;
        }
      } while (i <= j);
      if (left < j) QuickSort(left, j, compare);
      left = i;
    } while (i < right);
  }

  std::unique_ptr<T*[]> items_;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
};

}  // namespace ts
