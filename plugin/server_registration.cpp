#include "plugin/server_registration.h"

#include <optional>
#include <string>

#include "contract/plugin_clsid.h"
#include "model/module_handle.h"
#include "platform/modules.h"
#include "platform/registry.h"

namespace ts {

namespace {

using platform::registry::Key;
using platform::registry::Root;
using platform::registry::Status;

constexpr std::u16string_view kClassName = u"TamselShortcut Plugin";

std::u16string ClassKeyPath() { return std::u16string(u"CLSID\\") + TAMSEL_PLUGIN_CLSID_TEXT; }

std::u16string ServerKeyPath() { return ClassKeyPath() + u"\\InprocServer32"; }

// The library's own device path, from the handle its entry point received.
std::optional<std::u16string> LibraryPath() {
  // A missing handle and an empty file name both end as no path, so RegisterServer does not store
  // an empty one.
  platform::modules::Module* module = PluginModule();
  if (!module) return std::nullopt;
  std::u16string path = platform::modules::FileName(module);
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace

HRESULT RegisterServer() {
  std::optional<Key> classKey = Key::Create(Root::ClassesRoot, ClassKeyPath());
  if (!classKey || classKey->SetString(u"", kClassName) != Status::Ok) return E_FAIL;
  std::optional<Key> serverKey = Key::Create(Root::ClassesRoot, ServerKeyPath());
  if (!serverKey) return E_FAIL;
  // The path is fetched only after both keys exist, so a failure here leaves them in place.
  const std::optional<std::u16string> path = LibraryPath();
  if (!path || serverKey->SetString(u"", *path) != Status::Ok) return E_FAIL;
  return S_OK;
}

HRESULT UnregisterServer() {
  // If the subkey cannot be deleted, the class key is not touched and the entry stays whole.
  if (platform::registry::DeleteKey(Root::ClassesRoot, ServerKeyPath()) != Status::Ok) {
    return E_FAIL;
  }
  if (platform::registry::DeleteKey(Root::ClassesRoot, ClassKeyPath()) != Status::Ok) {
    return E_FAIL;
  }
  return S_OK;
}

}  // namespace ts
