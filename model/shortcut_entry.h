// One icon of the band, built from a shortcut record: the record's file, one found file of its
// folder, or its plugin command. The record owns its entries; its group's entry list, which holds
// the entries of every record in display order, only refers to them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/icons.h"

namespace ts {

class CTab;
class CShortcutInfo;

struct CShortcutEntry {
  explicit CShortcutEntry(CShortcutInfo& record);

  // Entries come and go by the thousand with their groups, from a pool of their own (see
  // SlotPool).
  static void* operator new(size_t size);
  static void operator delete(void* entry) noexcept;

  bool iconTried = false;
  bool named = false;      // name looked up (EntryName)
  uint32_t lastQuery = 0;  // tick count of the last system-icon query; 0 = never asked
  CTab* group;
  CShortcutInfo* record;
  std::u16string name;
  std::u16string path;         // what is started: a full file path, or a command name
  platform::icons::Icon icon;  // a custom or command icon; owned
  const platform::icons::ImageList* imageList = nullptr;  // the shell's system list; not owned
  int32_t imageIndex = -1;                                // in imageList; -1 = none
  int32_t clickCount = 0;
  uint32_t lastUse = 0;  // usage time of the last launch; 0 = never
  int32_t expansionIndex = 0;
};

// Every entry of the record leaves the record's list and its group's entry list and is freed; the
// record then counts as unbuilt, so the next refresh builds it again.
void ClearEntries(CShortcutInfo& record);

}  // namespace ts
