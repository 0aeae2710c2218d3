// Lists of the model that own their items. CList holds plain pointers and never deletes, so the
// owner hands each item over on the way in and takes it back on the way out; these helpers keep
// that hand-over in one place.
#pragma once

#include <memory>

#include "model/list.h"

namespace ts {

// Appends the item; the list's owner now owns it.
template <class T>
T& AdoptItem(CList<T>& list, std::unique_ptr<T> item) {
  list.Add(item.get());
  return *item.release();
}

// Takes the item at the index out of the list and gives its ownership back.
template <class T>
std::unique_ptr<T> TakeItem(CList<T>& list, int32_t index) {
  std::unique_ptr<T> item(list.Get(index));
  list.Delete(index);
  return item;
}

template <class T>
void DeleteItemsLastFirst(CList<T>& list) {
  while (list.Count() > 0) TakeItem(list, list.Count() - 1);
}

template <class T>
void DeleteItemsFirstToLast(CList<T>& list) {
  for (T* item : list) {
    std::unique_ptr<T> doomed(item);
  }
  list.Clear();
}

}  // namespace ts
