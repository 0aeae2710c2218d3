// The phone's recently-used-programs plugin: the icons of the programs started last, newest first,
// from the shell's launch history. Left and right move its selection, which wraps; the action key
// starts the selected program again through the shell. It runs as a plugin of a scheme of its own
// and hosted inside another plugin, which passes it the same calls.
#pragma once

namespace tsemu {

// Makes the plugin creatable under its class identifier for as long as the program runs.
void RegisterRecentProgramsPlugin();

}  // namespace tsemu
