#include "emulator/serve/band_groups.h"

#include <strings.h>

#include <algorithm>

#include "contract/plugin_clsid.h"
#include "emulator/workbench/set_groups.h"
#include "platform/text.h"

namespace tsemu {

namespace {

// A band plugin that names no set shows the band's own.
constexpr const char* kDefaultSet = "data";

std::string OrderText(GroupOrder order) {
  switch (order) {
    case GroupOrder::LastUse:
      return "last use";
    case GroupOrder::Starts:
      return "starts";
    case GroupOrder::Configuration:
      break;
  }
  return "configuration";
}

void AddGroupsOfSet(const std::string& set, std::vector<BandGroup>& groups) {
  for (const SetGroup& group : ReadSetGroups(platform::text::FromUtf8(set))) {
    groups.push_back({set, platform::text::ToUtf8(group.caption), OrderText(group.order)});
  }
}

std::vector<std::string> BandSetsOf(const nlohmann::ordered_json& homePlugins) {
  const std::string bandClsid = platform::text::ToUtf8(TAMSEL_PLUGIN_CLSID_TEXT);
  std::vector<std::string> sets;
  for (const auto& plugin : homePlugins) {
    if (strcasecmp(plugin.value("clsid", "").c_str(), bandClsid.c_str()) != 0) continue;
    std::string set = plugin.value("name", "");
    if (set.empty()) set = kDefaultSet;
    if (std::find(sets.begin(), sets.end(), set) == sets.end()) sets.push_back(std::move(set));
  }
  return sets;
}

}  // namespace

std::vector<BandGroup> BandGroupsOf(const nlohmann::ordered_json& homePlugins) {
  std::vector<BandGroup> groups;
  for (const std::string& set : BandSetsOf(homePlugins)) AddGroupsOfSet(set, groups);
  return groups;
}

}  // namespace tsemu
