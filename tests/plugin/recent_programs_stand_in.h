// The platform's recently-used-programs plugin as the band's tests meet it on every phone: it
// takes every call a hosting row makes and shows nothing.
#pragma once

namespace tstest {

// Makes the stand-in creatable under the platform plugin's class; RemoveRecentProgramsStandIn
// takes the class away again (as on a phone without the plugin).
void RegisterRecentProgramsStandIn();
void RemoveRecentProgramsStandIn();

}  // namespace tstest
