// What the object asks of the home screen (repaints, colour values), and the environment it offers
// a plugin it hosts, which passes every call on under this object's own plugin handle.
#include "model/home_color.h"
#include "model/strings.h"
#include "platform/com_runtime.h"
#include "plugin/plugin_tamsel.h"

namespace ts {

HRESULT PluginTamsel::InvalidatePlugin(uint32_t /*plugin*/, int32_t heightChanged) {
  if (!Environment()) return E_FAIL;
  return Environment()->InvalidatePlugin(pluginHandle_, heightChanged);
}

HRESULT PluginTamsel::SelectPlugin(uint32_t /*plugin*/) {
  if (!Environment()) return E_FAIL;
  return Environment()->SelectPlugin(pluginHandle_);
}

HRESULT PluginTamsel::GetColour(uint32_t /*plugin*/, BSTR text, COLORREF* colour) {
  if (!Environment()) return E_FAIL;
  return Environment()->GetColour(pluginHandle_, text, colour);
}

void PluginTamsel::RequestRepaint(int32_t heightChanged) {
  if (Environment()) Environment()->InvalidatePlugin(pluginHandle_, heightChanged);
}

void PluginTamsel::ResolveColours() {
  if (!Environment()) return;
  for (int32_t i = 0; i < CHomeColor::ColourCount(); ++i) {
    CHomeColor& colour = *CHomeColor::ColourAt(i);
    if (colour.text.empty()) continue;
    if (EqualNoCase(colour.text, u"transparent")) {
      colour.value = kNoColour;
      continue;
    }
    const platform::com::UniqueBstr text(platform::com::SysAllocString(colour.text.c_str()));
    COLORREF value = colour.value;
    // The home screen leaves the value as it was for a text it does not know; whatever it
    // leaves is taken, whatever it reports.
    Environment()->GetColour(pluginHandle_, text.get(), &value);
    colour.value = value;
  }
}

}  // namespace ts
