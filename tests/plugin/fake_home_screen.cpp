/*
 * Answers the plugin objects in place of a real home screen. Requests are appended to public lists
 * that the tests read, and colours come from the configuration copied at construction.
 */
#include "fake_home_screen.h"

#include <string>

#include "platform/graphics.h"
#include "platform/text.h"

namespace tstest {

const IID IID_ITestOnly = {0x1234ABCD, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

COLORREF ParseHexColour(const std::string& text) {
  // "#FF2222" gives 0xFF2222; each cast keeps the low byte, so the parts are 0xFF, 0x22 and 0x22.
  // Text without hex digits makes stoul throw.
  const auto value = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
  return platform::graphics::Rgb(static_cast<uint8_t>(value >> 16),
                                 static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value));
}

FakeHomeScreen::FakeHomeScreen(const platform::device::Config& config) : config_(config) {}

HRESULT FakeHomeScreen::QueryInterface(const IID& iid, void** out) {
  *out = nullptr;
  if (iid == IID_IUnknown || iid == IID_IHomePluginEnvironment ||
      iid == IID_IHomePluginEnvironment2) {
    *out = static_cast<IHomePluginEnvironment2*>(this);
    AddRef();
    return S_OK;
  }
  // Until a test sets testOnly, this interface is refused like an unknown one.
  if (iid == IID_ITestOnly && testOnly) {
    *out = testOnly;
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT FakeHomeScreen::InvalidatePlugin(uint32_t plugin, int32_t heightChanged) {
  repaints.push_back({plugin, heightChanged});
  return S_OK;
}

HRESULT FakeHomeScreen::SelectPlugin(uint32_t plugin) {
  selections.push_back(plugin);
  return S_OK;
}

HRESULT FakeHomeScreen::GetColour(uint32_t plugin, BSTR text, COLORREF* colour) {
  // A null text counts as an empty name and is refused below.
  const std::u16string name = text ? std::u16string(text) : std::u16string();
  // The query is recorded before the lookup, so refused names are listed as well.
  colourQueries.push_back({plugin, name});
  const std::string narrow = platform::text::ToUtf8(name);
  if (narrow == "COLOR_HOMETEXT") {
    *colour = ParseHexColour(config_.homeText);
  } else if (narrow == "COLOR_HOMEHIGHLIGHT") {
    *colour = ParseHexColour(config_.homeHighlight);
  } else if (narrow == "COLOR_HOMEHIGHLIGHTTEXT") {
    *colour = ParseHexColour(config_.homeHighlightText);
  } else if (narrow.size() == 7 && narrow[0] == '#') {
    *colour = ParseHexColour(narrow);
  } else {
    return E_INVALIDARG;
  }
  return S_OK;
}

}  // namespace tstest
