/*
 * Compares the plugin classes named by the active scheme with those the phone can create: the
 * built-in ones and those registered under CLSID in the registry. What is left over becomes
 * warnings on the error stream, in the scheme's order. Scheme and registry are both read from the
 * device that is open at that moment.
 */
#include "emulator/cli/plugin_check.h"

#include <algorithm>

#include "contract/plugin_clsid.h"
#include "emulator/device/active_scheme.h"
#include "emulator/home/scheme.h"
#include "platform/com_runtime.h"
#include "platform/home.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace tsemu {

namespace {

// The phone's own plugins are built into tsemu and need no registration.
bool IsStockPlugin(const GUID& clsid) {
  // Compared as GUID values and not as text, so the scheme need not spell them as the constants
  // do.
  for (std::u16string_view stock : {kRecentProgramsPluginClsid, kDateTimePluginClsid}) {
    if (platform::com::ParseGuid(stock) == clsid) return true;
  }
  return false;
}

bool IsRegistered(const GUID& clsid) {
  using platform::registry::Key;
  // The key's presence is the whole test; the library path stored in it is not read.
  return Key::Open(platform::registry::Root::ClassesRoot,
                   u"CLSID\\" + platform::com::FormatGuid(clsid) + u"\\InprocServer32")
      .has_value();
}

}  // namespace

std::vector<std::string> UnregisteredPluginClasses() {
  const std::optional<Scheme> scheme = Scheme::FromFile(ReadActiveScheme());
  // Without a readable scheme there is nothing to compare, so the caller prints no warnings.
  if (!scheme) return {};
  std::vector<std::string> missing;
  for (const pugi::xml_node& element : scheme->PluginElements()) {
    const std::string text = element.attribute("clsid").as_string();
    const std::optional<GUID> clsid = platform::com::ParseGuid(platform::text::FromUtf8(text));
    if (!clsid || IsStockPlugin(*clsid) || IsRegistered(*clsid)) continue;
    // One entry per spelling: the band's scheme names its class in eleven elements and still gives
    // a single warning.
    if (std::find(missing.begin(), missing.end(), text) == missing.end()) missing.push_back(text);
  }
  return missing;
}

void WarnOfUnregisteredPlugins(const std::filesystem::path& device, std::ostream& err) {
  const std::optional<GUID> band = platform::com::ParseGuid(TAMSEL_PLUGIN_CLSID_TEXT);
  for (const std::string& clsid : UnregisteredPluginClasses()) {
    err << "tsemu: warning: the home screen's scheme names the plugin class " << clsid
        << ", which is not registered on this device";
    // Installing helps only for the class that a module of this build registers: the band's.
    if (platform::com::ParseGuid(platform::text::FromUtf8(clsid)) == band) {
      err << "; tsemu install " << device.string() << " installs and registers the built band\n";
    } else {
      err << " and that no module of this build provides, so the home screen leaves it out\n";
    }
  }
}

}  // namespace tsemu
