// The phone's home screen: it shows the plugins of the active scheme stacked top to bottom between
// its status bar and its soft-key bar, keeps its own selection on one of them, and passes keys,
// actions, paints and colours to them as the plugin interfaces describe.
//
// Plugins call back at any time (repaint, new height, selection); the home screen only notes those
// requests and carries them out when it settles, so no plugin is re-entered from its own call.
// While a key or action is still with a plugin (a dialog or program it started runs its own loop
// meanwhile), the home screen neither settles nor paints its plugins.
//
// The plugins run from their cached form: at start the home screen initialises each from the
// scheme, caches it and restores it from that cache, the way every restart does, so that a plugin
// shows from the first frame what it will show after any restart.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "emulator/home/home_palette.h"
#include "emulator/home/plugin_site.h"
#include "emulator/home/scheme.h"
#include "platform/graphics.h"
#include "platform/home.h"
#include "platform/host/windows.h"

namespace tsemu {

struct HostedPlugin {
  uint32_t handle = 0;  // given at Initialize; kept across a restart
  pugi::xml_node element;
  CLSID clsid{};
  std::string clsidText;  // as the scheme writes it
  std::string pos;
  int index = 0;
  ComPtr<IHomePlugin> object;
  int32_t height = 0;
  bool selectable = false;
  platform::graphics::Rect rect;
};

class HomeScreen final : private PluginHost {
 public:
  // Reads the scheme that HKEY_CURRENT_USER\ControlPanel\Home "Scheme" names (the default scheme
  // when it names none or one that cannot be read), starts its plugins and brings them back from
  // their caches.
  HomeScreen(int screenWidth, int screenHeight);
  ~HomeScreen();
  HomeScreen(const HomeScreen&) = delete;
  HomeScreen& operator=(const HomeScreen&) = delete;

  // A key by its code. Up and down move the selection over the selectable plugins; left, right and
  // action go to the selected plugin. The home screen has no use for the other keys.
  void Press(uint16_t key);
  // Caches every plugin through its stream, releases them all, creates them again and restores
  // them from those streams. A plugin without a usable stream starts from its element again.
  void Restart();
  // Loads the plugins again from the scheme that HKEY_CURRENT_USER\ControlPanel\Home "Scheme"
  // names when that value is no longer the one they were loaded from, or when the home screen's
  // settings were applied since (the same scheme applied again may have been written anew).
  // Waits while a plugin holds a key or action.
  void ReloadIfSchemeChanged();
  // The configuration manager applied home-screen settings.
  void NoteSettingsApplied() { settingsApplied_ = true; }
  // Something every plugin may show changed (the time, a volume): the whole screen is drawn again.
  void InvalidateAll() { repaintPending_ = true; }

  // Carries out the layout and selection requests that came in.
  void Settle();
  bool NeedsPaint() const { return repaintPending_ || layoutPending_; }
  // Draws the whole screen into the frame the window system is painting.
  void Paint(platform::graphics::DeviceContext& dc);
  // A key or action is still with one of the plugins.
  bool Busy() const { return busy_ > 0; }

  // The scheme file shown; empty for the built-in default.
  const std::u16string& SchemePath() const { return schemePath_; }
  const std::vector<HostedPlugin>& Plugins() const { return plugins_; }
  // The handle of the selected plugin; 0 when none is selected.
  uint32_t SelectedPlugin() const { return selected_; }
  std::vector<std::u16string> SoftKeys() const;

 private:
  void LoadScheme();
  bool Start(HostedPlugin& plugin);
  bool Revive(HostedPlugin& plugin, const std::optional<std::vector<uint8_t>>& cache);
  void ReviveFromCaches();
  void Stop(HostedPlugin& plugin);
  std::optional<std::vector<uint8_t>> SaveState(HostedPlugin& plugin);

  void Layout();
  void KeepSelection();
  void ChangeSelection(uint32_t handle);
  void MoveSelection(int step);
  void SendToSelected(HomeEvent event);
  void PaintPlugin(platform::graphics::DeviceContext& dc, HostedPlugin& plugin);

  HostedPlugin* Find(uint32_t handle);
  bool IsSelectable(uint32_t handle);
  platform::graphics::Rect ContentArea() const;

  HRESULT InvalidatePlugin(uint32_t plugin, bool heightChanged) override;
  HRESULT SelectPlugin(uint32_t plugin) override;
  HRESULT GetColour(uint32_t plugin, std::u16string_view text, COLORREF& colour) override;

  int width_;
  int height_;
  std::u16string schemeSetting_;  // the "Scheme" value the plugins were loaded from
  std::u16string schemePath_;
  std::optional<Scheme> scheme_;
  HomePalette palette_;
  std::unique_ptr<platform::graphics::Font> font_;
  ComPtr<PluginSite> site_;
  std::vector<HostedPlugin> plugins_;
  uint32_t selected_ = 0;
  uint32_t requestedSelection_ = 0;
  bool layoutPending_ = true;
  bool repaintPending_ = true;
  bool settingsApplied_ = false;
  int busy_ = 0;
};

}  // namespace tsemu
