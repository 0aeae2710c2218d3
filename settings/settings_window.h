// The settings window: the list of a group set's groups, where the user adds, edits, deletes and
// reorders groups and reaches the set-wide defaults. It edits a working copy; the set itself
// changes only when the user accepts the window and the copy was saved to the set's file, and then
// in one step.
#pragma once

#include "model/tab_set.h"

namespace ts {

// Name of the configuration that a reset starts again from.
inline constexpr std::u16string_view kDefaultConfigName = u"default";

// True when the user accepted the window, the edited state (with an "option" shortcut made sure
// of) is in the set's configuration file, and the set now holds it. False when the user
// cancelled, or when a settings window is open already: that one is brought to the front. A save
// that fails is told in a message box and keeps the window open.
bool ShowSettingsWindow(CTabSet& set);

}  // namespace ts
