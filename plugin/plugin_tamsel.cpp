/*
 * Handles the plugin object's lifetime, its interface lookups and the home screen's calls. The
 * constructor joins the object to the shared home data and the notifiers; InitializeFromScheme
 * then reads the parameters and picks the group set, and HandleEvent routes later events to
 * navigation, painting, colours or the hosted plugin. Towards that hosted plugin the object plays
 * the environment itself.
 */
#include "plugin/plugin_tamsel.h"

#include <new>

#include "engine/notifiers.h"
#include "engine/tab_sets.h"
#include "model/home_data.h"
#include "plugin/module_objects.h"
#include "plugin/scheme_element.h"

namespace ts {

IHomePlugin* PluginTamsel::Create() {
  PluginTamsel* plugin = new (std::nothrow) PluginTamsel;
  return plugin ? static_cast<IHomePlugin*>(plugin) : nullptr;
}

PluginTamsel::PluginTamsel() {
  AddModuleObject();
  // The home data is acquired before the object registers for its notifications, so it is
  // registered only while it holds that data.
  AcquireHomeData();
  notifierIndex_ = RegisterNotifier(*this);
  params_ = std::make_unique<CPluginParam>();
}

// The host drops the site before the last release, and with it the environment and any hosted
// plugin; a host that did not has them released with the members.
PluginTamsel::~PluginTamsel() {
  // Exact reverse of the constructor: notifications end before the home data is released.
  params_.reset();
  UnregisterNotifier(*this);
  ReleaseHomeData();
  RemoveModuleObject();
}

HRESULT PluginTamsel::QueryInterface(const IID& iid, void** out) {
  const HRESULT found = HomePluginBase::QueryInterface(iid, out);
  // Only E_NOINTERFACE is passed on; any other result is final. Without an environment the refusal
  // stands.
  if (found != E_NOINTERFACE || !Environment()) return found;
  return Environment()->QueryInterface(iid, out);
}

void* PluginTamsel::InterfaceFor(const IID& iid) {
  if (iid == IID_IHomePluginEnvironment || iid == IID_IHomePluginEnvironment2) {
    // One pointer serves both identifiers, the newer interface standing in for the older.
    return static_cast<IHomePluginEnvironment2*>(this);
  }
  return HomePluginBase::InterfaceFor(iid);
}

HRESULT PluginTamsel::SetSite(IUnknown* site) {
  const HRESULT result = HomePluginBase::SetSite(site);
  if (!site) ReleaseMruHost();
  return result;
}

HRESULT PluginTamsel::InitializeFromScheme(uint32_t plugin, ISchemeElement* element,
                                           ISchemeElement* defaults) {
  pluginHandle_ = plugin;
  const std::unique_ptr<XmlDocument> own = CopySchemeElement(element);
  // A missing or uncopyable default element becomes a null node, from which ReadFromXml reads
  // nothing.
  const std::unique_ptr<XmlDocument> shared = CopySchemeElement(defaults);
  const HRESULT read = params_->ReadFromXml(ElementOf(own), ElementOf(shared));
  if (FAILED(read)) return read;
  const int32_t pos = params_->block.pos;
  // With any other position no group set is looked up, and a new object's tabSet_ stays null.
  if (pos == kPosFirst || pos == kPosMiddle || pos == kPosLast) tabSet_ = GetTabSet(params_->name);
  return S_OK;
}

HRESULT PluginTamsel::HandleEvent(HomeEvent* event) {
  if (!event) return S_OK;
  switch (event->kind) {
    case kEventKey:
      if (event->key == kKeyLeft) {
        MoveSelection(*event, false);
      } else if (event->key == kKeyRight) {
        MoveSelection(*event, true);
      }
      break;
    case kEventAction:
      ActivateSelection(*event);
      break;
    case kEventPaint:
      PaintPlugin(*event);
      break;
    case kEventColours:
      ResolveColours();
      break;
    case kEventSelectionGained:
    case kEventSelectionLost:
      PassToHosted(*event);
      break;
    default:
      break;
  }
  // Unknown events and the results of the handlers are not reported; the caller gets S_OK either
  // way.
  return S_OK;
}

void PluginTamsel::PassToHosted(HomeEvent& event) {
  if (hosted_) hosted_->OnEvent(&event);
}

}  // namespace ts
