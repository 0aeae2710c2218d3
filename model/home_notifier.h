// What every plugin object hears about the group sets of the process. All plugin objects share the
// group sets, so a change made through one of them (a launch, a switch of group, an edit in the
// settings window) has to reach the others, which repaint or ask the home screen for a new height.
// Each notifier decides itself whether the set concerns it.
#pragma once

#include <cstdint>

#include "model/persistent.h"

namespace ts {

class CTabSet;

// OnSelectionChange's flag when an entry was started and its group re-sorted.
constexpr uint32_t kSelectionLaunched = 1;

class CHomeNotifier : public CPersistent {
 public:
  // The selection of the set moved, or its order changed after a launch.
  virtual void OnSelectionChange(CTabSet& set, uint32_t flag) = 0;
  // The set's current group changed or its entries were rebuilt; layoutChanged when the band's
  // rows or caption line changed, so that heights have to be asked for again.
  virtual void OnGroupChange(CTabSet& set, bool layoutChanged) = 0;
  // The set was edited in the settings window and saved.
  virtual void OnDataChange(CTabSet& set) = 0;
};

}  // namespace ts
