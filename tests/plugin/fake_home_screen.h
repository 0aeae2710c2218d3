// A home screen as the plugin objects see it: the site and environment they are given. It keeps
// every repaint request and colour query, so that tests can see what an object asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com.h"
#include "platform/device.h"
#include "platform/home.h"
#include "platform/host/device.h"

namespace tstest {

// An interface only this home screen answers, to see queries passed on to the site.
extern const IID IID_ITestOnly;

class FakeHomeScreen final : public IHomePluginEnvironment2 {
 public:
  struct Repaint {
    uint32_t plugin;
    int32_t heightChanged;
    friend bool operator==(const Repaint&, const Repaint&) = default;
  };
  struct ColourQuery {
    uint32_t plugin;
    std::u16string text;
  };

  // Scheme colours come from the device's configuration.
  explicit FakeHomeScreen(const platform::device::Config& config);

  HRESULT QueryInterface(const IID& iid, void** out) override;
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  HRESULT InvalidatePlugin(uint32_t plugin, int32_t heightChanged) override;
  HRESULT SelectPlugin(uint32_t plugin) override;
  HRESULT GetColour(uint32_t plugin, BSTR text, COLORREF* colour) override;

  // The object handed out for IID_ITestOnly.
  IUnknown* testOnly = nullptr;
  ULONG references = 0;  // the home screen itself lives on the test's stack
  std::vector<Repaint> repaints;
  std::vector<uint32_t> selections;
  std::vector<ColourQuery> colourQueries;

 private:
  platform::device::Config config_;
};

// "#RRGGBB" as a colour reference.
COLORREF ParseHexColour(const std::string& text);

}  // namespace tstest
