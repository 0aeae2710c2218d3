// The plugin classes that the active home-screen scheme names but nobody provides: an older device
// folder, or a module removed since. The home screen leaves such plugins out silently, as the
// phone does, so the emulator says why the band is missing.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tsemu {

// The class identifiers as the scheme spells them; needs the device open.
std::vector<std::string> UnregisteredPluginClasses();

// One warning line per class; it names tsemu install only for the band's class, which the built
// modules register.
void WarnOfUnregisteredPlugins(const std::filesystem::path& device, std::ostream& err);

}  // namespace tsemu
