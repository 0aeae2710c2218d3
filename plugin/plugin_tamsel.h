// The plugin object: the home screen creates one for each of the band's elements in its scheme.
// Each object draws one part of the band (the tab strip or one row of icons) of the group set it
// names; all objects of the process share the home data and keep each other up to date through
// its change notifications.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/home_notifier.h"
#include "model/tab.h"
#include "model/tab_set.h"
#include "platform/com.h"
#include "platform/com_boundary.h"
#include "platform/graphics.h"
#include "platform/home.h"
#include "platform/home_plugin_base.h"
#include "plugin/plugin_param.h"

namespace ts {

// What an object draws.
enum class PluginRole : int32_t { None = 0, TabStrip = 1, Row = 2 };

// The host's IPersistStream::Load and the model's CPersistent::Load share one signature; this step
// between keeps them apart, so that the object's model side still reads only its marker.
struct HostPersistStream : IPersistStream {
  HRESULT Load(IStream* stream) final {
    return platform::com::Boundary([&] { return LoadFromHost(stream); });
  }
  HRESULT Save(IStream* stream, int32_t clearDirty) final {
    return platform::com::Boundary([&] { return SaveToHost(stream, clearDirty); });
  }
  virtual HRESULT LoadFromHost(IStream* stream) = 0;
  virtual HRESULT SaveToHost(IStream* stream, int32_t clearDirty) = 0;

 protected:
  ~HostPersistStream() = default;
};

class PluginTamsel final
    : public CHomeNotifier,
      public platform::home::HomePluginBase<HostPersistStream, IHomePluginEnvironment2> {
 public:
  // A new object holding one reference, or null when memory is short.
  static IHomePlugin* Create();
  // The object behind the IHomePlugin interface of a plugin object of this library.
  static PluginTamsel* From(IHomePlugin* plugin) { return static_cast<PluginTamsel*>(plugin); }

  // Whatever else a hosted plugin asks its site for, the home screen answers.
  HRESULT QueryInterface(const IID& iid, void** out) override;

  // IObjectWithSite and IHomePlugin; losing the site also releases the hosted plugin.
  HRESULT SetSite(IUnknown* site) override;
  // Each of them stops any exception at the boundary (see ComputeHeight and the others below).
  HRESULT Initialize(uint32_t plugin, ISchemeElement* element, ISchemeElement* defaults) override {
    return platform::com::Boundary([&] { return InitializeFromScheme(plugin, element, defaults); });
  }
  HRESULT GetHeight(int32_t* height) override {
    return platform::com::Boundary([&] { return ComputeHeight(height); });
  }
  HRESULT GetSelectability(int32_t* selectable) override {
    return platform::com::Boundary([&] { return ComputeSelectability(selectable); });
  }
  HRESULT OnEvent(HomeEvent* event) override {
    return platform::com::Boundary([&] { return HandleEvent(event); });
  }

  // IPersistStream.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT GetSizeMax(uint64_t* size) override;
  HRESULT LoadFromHost(IStream* stream) override;
  HRESULT SaveToHost(IStream* stream, int32_t clearDirty) override;

  // IHomePluginEnvironment2, offered to the plugin this object hosts: every call goes on to the
  // home screen as if this object had made it.
  HRESULT InvalidatePlugin(uint32_t plugin, int32_t heightChanged) override;
  HRESULT SelectPlugin(uint32_t plugin) override;
  HRESULT GetColour(uint32_t plugin, BSTR text, COLORREF* colour) override;

  // Change notifications of the home data.
  void OnSelectionChange(CTabSet& set, uint32_t flag) override;
  void OnGroupChange(CTabSet& set, bool layoutChanged) override;
  void OnDataChange(CTabSet& set) override;

  // What the plugin interface does.
  HRESULT InitializeFromScheme(uint32_t plugin, ISchemeElement* element, ISchemeElement* defaults);
  HRESULT ComputeHeight(int32_t* height);
  HRESULT ComputeSelectability(int32_t* selectable);
  HRESULT HandleEvent(HomeEvent* event);

  // Layout.
  PluginRole GetRole() const;
  // The group a row shows: the current group in tabset mode, group number index in multiline mode.
  CTab* GetSliceGroup() const;
  // True for the lowest part of the band, which carries the bottom margin and border.
  bool IsBottomSlice() const;
  int32_t ScaleFontSize(int32_t size) const;

  // Painting.
  HRESULT PaintPlugin(const HomeEvent& event);
  void DrawTabStrip(platform::graphics::DeviceContext& dc, const platform::graphics::Rect& rect,
                    bool selected);
  void DrawRow(platform::graphics::DeviceContext& dc, const platform::graphics::Rect& rect,
               bool selected);

  // Navigation.
  void MoveSelection(HomeEvent& event, bool forward);
  void ActivateSelection(HomeEvent& event);

  // Turns the text of every colour of the process into a value through the home screen.
  void ResolveColours();
  // Asks the home screen to repaint this object; heightChanged makes it ask for the height again.
  void RequestRepaint(int32_t heightChanged);

  // The recently-used-programs plugin hosted in a row: created with this object as its site, then
  // initialised from the elements of MruDocument().
  bool NeedsMruHost() const;
  HRESULT CreateMruHost();
  void ReleaseMruHost();
  HRESULT InitMruHost();
  // The scheme document that configures the hosted plugin for this object's group set: the
  // screen's font size, the set's icon size, and the button count and caption placement of its
  // first recent group. The font texts of the parameters are escaped and cut to keep the
  // document within 511 characters.
  std::u16string MruDocument() const;

  const CPluginParam& Params() const { return *params_; }
  CTabSet* TabSet() const { return tabSet_; }
  int32_t NotifierIndex() const { return notifierIndex_; }
  uint32_t PluginHandle() const { return pluginHandle_; }
  IHomePlugin* HostedPlugin() const { return hosted_.Get(); }

 private:
  PluginTamsel();
  ~PluginTamsel() override;

  // Besides its own interfaces the object offers the environment to the plugin it hosts.
  void* InterfaceFor(const IID& iid) override;

  void PaintTabStrip(platform::graphics::DeviceContext& dc, const platform::graphics::Rect& rect,
                     bool selected);
  void PaintRow(platform::graphics::DeviceContext& dc, const platform::graphics::Rect& rect,
                bool selected);
  void PaintHostedRow(platform::graphics::DeviceContext& dc, const platform::graphics::Rect& rect,
                      bool selected);
  void PassToHosted(HomeEvent& event);
  // Forgets everything a failed stream may have brought.
  void BecomeInert();

  int32_t notifierIndex_ = 0;
  CTabSet* tabSet_ = nullptr;  // owned by the home data
  std::unique_ptr<CPluginParam> params_;
  uint32_t pluginHandle_ = 0;
  ComPtr<IHomePlugin> hosted_;
  // The tab strip's font, kept from one paint to the next while its description stays the same.
  std::unique_ptr<platform::graphics::Font> tabFont_;
};

}  // namespace ts
