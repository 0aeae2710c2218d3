// The band's groups as they are now: those of each group set that a band on the home screen
// shows, in the band's order, as the set's configuration file holds them. The usage chart sorts
// the registry's figures by them, since the registry keeps the figures of every group there was.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tsemu {

struct BandGroup {
  std::string set;
  std::string caption;
  // What the band orders the group's shortcuts by: "last use", "starts" or "configuration".
  std::string order;

  bool operator==(const BandGroup&) const = default;
};

// The groups of the sets named by the band's plugins among the home screen's (the "plugins" of
// the --state report's "home"), each set once, in the order the home screen shows them.
std::vector<BandGroup> BandGroupsOf(const nlohmann::ordered_json& homePlugins);

}  // namespace tsemu
