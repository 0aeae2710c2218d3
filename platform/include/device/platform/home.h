// The home screen's plugin interfaces: the binary contract between the home screen and the plugins
// it hosts (and between a plugin and a plugin it hosts in turn). Slot order matters.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/com.h"
#include "platform/scheme_element.h"

namespace platform::graphics {
class DeviceContext;
}

using COLORREF = uint32_t;  // red in the low byte
// No colour: a setting with this value paints nothing.
constexpr COLORREF kNoColour = 0xFFFFFFFF;

// Class identifiers of the home-screen plugins that come with the phone.
inline constexpr std::u16string_view kRecentProgramsPluginClsid =
    u"{79EFB752-CB70-446d-B317-499723482B3D}";
inline constexpr std::u16string_view kDateTimePluginClsid =
    u"{837FC251-FE69-43ad-84E0-EBCEDEBA0884}";

constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);

struct PluginRect {
  int32_t left, top, right, bottom;
};

// Event kinds of IHomePlugin::OnEvent.
constexpr int32_t kEventKey = 0;
constexpr int32_t kEventAction = 1;
constexpr int32_t kEventPaint = 2;
constexpr int32_t kEventColours = 3;  // the scheme's colours may have changed
constexpr int32_t kEventSelectionGained = 4;
constexpr int32_t kEventSelectionLost = 5;

// Key codes of key events.
constexpr uint16_t kKeyLeft = 37;
constexpr uint16_t kKeyUp = 38;
constexpr uint16_t kKeyRight = 39;
constexpr uint16_t kKeyDown = 40;

struct HomeEvent {
  int32_t kind;
  uint16_t key;                           // key events
  platform::graphics::DeviceContext* dc;  // paint events
  int32_t selected;                       // paint events: the home screen's selection is here
  PluginRect rect;                        // paint events: the plugin's area
};

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) = 0;
  virtual HRESULT LockServer(int32_t lock) = 0;

 protected:
  ~IClassFactory() = default;
};

struct IObjectWithSite : IUnknown {
  virtual HRESULT SetSite(IUnknown* site) = 0;
  virtual HRESULT GetSite(const IID& iid, void** out) = 0;

 protected:
  ~IObjectWithSite() = default;
};

struct IHomePlugin : IObjectWithSite {
  // The plugin's own element of the scheme and the scheme's default element; either may be null.
  // The caller releases them after the call; a plugin that reads them later keeps a reference.
  virtual HRESULT Initialize(uint32_t plugin, ISchemeElement* element,
                             ISchemeElement* defaults) = 0;
  virtual HRESULT GetHeight(int32_t* height) = 0;
  virtual HRESULT GetSelectability(int32_t* selectable) = 0;
  virtual HRESULT OnEvent(HomeEvent* event) = 0;

 protected:
  ~IHomePlugin() = default;
};

struct IPersist : IUnknown {
  virtual HRESULT GetClassID(CLSID* clsid) = 0;

 protected:
  ~IPersist() = default;
};

struct IPersistStream : IPersist {
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, int32_t clearDirty) = 0;
  virtual HRESULT GetSizeMax(uint64_t* size) = 0;

 protected:
  ~IPersistStream() = default;
};

// What the home screen offers its plugins; `plugin` is the handle given at Initialize.
struct IHomePluginEnvironment : IUnknown {
  // Repaint the plugin; heightChanged asks the home screen to query its height again.
  virtual HRESULT InvalidatePlugin(uint32_t plugin, int32_t heightChanged) = 0;
  // Move the home screen's selection onto the plugin.
  virtual HRESULT SelectPlugin(uint32_t plugin) = 0;

 protected:
  ~IHomePluginEnvironment() = default;
};

struct IHomePluginEnvironment2 : IHomePluginEnvironment {
  // Turns a colour text ("COLOR_HOMETEXT", "#RRGGBB") into a colour value; *colour holds the
  // current value on entry and is left unchanged for a text it does not know.
  virtual HRESULT GetColour(uint32_t plugin, BSTR text, COLORREF* colour) = 0;

 protected:
  ~IHomePluginEnvironment2() = default;
};

extern const IID IID_IClassFactory;
extern const IID IID_IObjectWithSite;
extern const IID IID_IHomePlugin;
extern const IID IID_IPersist;
extern const IID IID_IPersistStream;
extern const IID IID_IHomePluginEnvironment;
extern const IID IID_IHomePluginEnvironment2;

// Entry points of an in-process COM server module.
using DllGetClassObjectFn = HRESULT (*)(const CLSID& clsid, const IID& iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
