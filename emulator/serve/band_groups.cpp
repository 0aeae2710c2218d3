#include "emulator/serve/band_groups.h"

#include <strings.h>

#include <algorithm>
#include <pugixml.hpp>

#include "contract/plugin_clsid.h"
#include "emulator/device/band_setup.h"
#include "platform/files.h"
#include "platform/text.h"

namespace tsemu {

namespace {

// A band plugin that names no set shows the band's own.
constexpr const char* kDefaultSet = "data";

enum SortMode { kSortDefault = 0, kSortNone = 1, kSortRecent = 2, kSortFrequency = 3 };

// The band reads the words of "sort" without regard to case and keeps its default for others.
int SortModeOf(const pugi::xml_node& element, int fallback) {
  const char* word = element.attribute("sort").value();
  constexpr const char* kWords[] = {"default", "none", "recent", "frequency"};
  for (int mode = kSortDefault; mode <= kSortFrequency; ++mode) {
    if (strcasecmp(word, kWords[mode]) == 0) return mode;
  }
  return fallback;
}

std::string OrderText(int mode) {
  switch (mode) {
    case kSortRecent:
      return "last use";
    case kSortFrequency:
      return "starts";
  }
  return "configuration";
}

// The set's own file, or the band's default configuration while the set has none of its own.
bool LoadSetFile(const std::string& set, pugi::xml_document& document) {
  const std::u16string folder = std::u16string(kBandFolder) + u"\\";
  std::string bytes;
  if (!platform::files::ReadFile(folder + platform::text::FromUtf8(set) + u".xml", bytes) &&
      !platform::files::ReadFile(folder + u"default.xml", bytes)) {
    return false;
  }
  return static_cast<bool>(document.load_buffer(bytes.data(), bytes.size()));
}

void AddGroupsOfSet(const std::string& set, std::vector<BandGroup>& groups) {
  pugi::xml_document document;
  if (!LoadSetFile(set, document)) return;
  const pugi::xml_node tabset = document.child("tabset");
  // A new set orders by last use; on the set, "default" means configuration order.
  const int setMode = SortModeOf(tabset, kSortRecent);
  for (const pugi::xml_node tab : tabset.children("tab")) {
    const int mode = SortModeOf(tab, kSortDefault);
    groups.push_back(
        {set, tab.attribute("caption").value(), OrderText(mode == kSortDefault ? setMode : mode)});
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
