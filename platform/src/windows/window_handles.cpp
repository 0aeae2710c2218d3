#include "windows/window_handles.h"

#include <cstdint>
#include <vector>

namespace platform::windows {

namespace {

// A handle is generation << kIndexBits | index. Generations start at 1, so no handle is null.
constexpr unsigned kIndexBits = 24;
constexpr uintptr_t kIndexMask = (uintptr_t{1} << kIndexBits) - 1;
constexpr uintptr_t kLastGeneration = UINTPTR_MAX >> kIndexBits;

struct Entry {
  WindowObject* object = nullptr;
  uintptr_t generation = 0;
};

struct HandleTable {
  std::vector<Entry> entries;
  std::vector<uintptr_t> unused;  // indexes of entries free for another window
};

// Never destroyed, so that windows still open while the statics are torn down at exit can retire
// their handles.
HandleTable& Table() {
  static HandleTable& table = *new HandleTable;
  return table;
}

thread_local uint32_t lastError = 0;

Entry* EntryOf(Window* handle) {
  const auto value = reinterpret_cast<uintptr_t>(handle);
  std::vector<Entry>& entries = Table().entries;
  const uintptr_t index = value & kIndexMask;
  if (index >= entries.size()) return nullptr;
  Entry& entry = entries[index];
  return entry.object && entry.generation == value >> kIndexBits ? &entry : nullptr;
}

}  // namespace

uint32_t LastError() { return lastError; }

Window* AddHandle(WindowObject* object) {
  HandleTable& table = Table();
  uintptr_t index = 0;
  if (!table.unused.empty()) {
    index = table.unused.back();
    table.unused.pop_back();
  } else if (table.entries.size() <= kIndexMask) {
    index = table.entries.size();
    table.entries.emplace_back();
  } else {
    return nullptr;
  }
  Entry& entry = table.entries[index];
  entry.object = object;
  ++entry.generation;
  return reinterpret_cast<Window*>(entry.generation << kIndexBits | index);
}

void RemoveHandle(Window* handle) {
  Entry* entry = EntryOf(handle);
  if (!entry) return;
  entry->object = nullptr;
  // An entry whose generations are used up is never handed out again.
  if (entry->generation < kLastGeneration) {
    Table().unused.push_back(static_cast<uintptr_t>(entry - Table().entries.data()));
  }
}

WindowObject* Lookup(Window* handle) {
  const Entry* entry = EntryOf(handle);
  return entry ? entry->object : nullptr;
}

WindowObject* Resolve(Window* handle) {
  const Entry* entry = EntryOf(handle);
  lastError = entry ? 0 : kErrorInvalidWindowHandle;
  return entry ? entry->object : nullptr;
}

}  // namespace platform::windows
