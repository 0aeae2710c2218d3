// Object creation by class identifier: built-in classes first, then in-process servers named by
// the registry. Server modules stay loaded for the process, as objects and factories handed out
// point into their code; only their own DllCanUnloadNow lets them go.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/host/com_runtime.h"
#include "platform/modules.h"
#include "platform/registry.h"

namespace platform::com {

namespace {

// Compares raw bytes, so the order means nothing as a number, but a GUID has no padding and two
// keys are equivalent exactly when all 16 bytes match.
struct GuidLess {
  bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

// Built on first use, so a class can be registered even during another file's static
// initialisation.
std::map<GUID, ObjectCreator, GuidLess>& BuiltinClasses() {
  static std::map<GUID, ObjectCreator, GuidLess> classes;
  return classes;
}

// The server modules this runtime loaded, each holding one reference of the module loader.
std::vector<modules::Module*>& Servers() {
  static std::vector<modules::Module*> servers;
  return servers;
}

bool IsServer(modules::Module* module) {
  return std::find(Servers().begin(), Servers().end(), module) != Servers().end();
}

modules::Module* LoadServer(std::u16string_view devicePath) {
  // A module found here may have been loaded by someone else. Only one already in Servers() is
  // reused as is; any other goes through Load, so that the list has its own reference for
  // CoFreeUnusedLibraries to give back.
  if (modules::Module* loaded = modules::Find(devicePath); loaded && IsServer(loaded)) {
    return loaded;
  }
  modules::Module* module = modules::Load(devicePath);
  if (module) Servers().push_back(module);
  return module;
}

std::optional<std::u16string> ServerPath(const CLSID& clsid) {
  auto key = registry::Key::Open(registry::Root::ClassesRoot,
                                 u"CLSID\\" + FormatGuid(clsid) + u"\\InprocServer32");
  std::u16string path;
  // A missing key, an unreadable default value and an empty path all count as an unregistered
  // class.
  if (!key || key->GetString(u"", path) != registry::Status::Ok || path.empty()) {
    return std::nullopt;
  }
  return path;
}

HRESULT CreateFromServer(const CLSID& clsid, IUnknown* outer, const IID& iid, void** out) {
  const auto path = ServerPath(clsid);
  if (!path) return REGDB_E_CLASSNOTREG;
  modules::Module* module = LoadServer(*path);
  if (!module) return CO_E_DLLNOTFOUND;
  auto getClassObject =
      reinterpret_cast<DllGetClassObjectFn>(modules::GetExport(module, "DllGetClassObject"));
  if (!getClassObject) return CO_E_ERRORINDLL;
  ComPtr<IClassFactory> factory;
  const HRESULT found =
      getClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory.Put()));
  if (FAILED(found)) return found;
  // Guards against a server that reports success but hands out no factory.
  if (!factory) return E_UNEXPECTED;
  return factory->CreateInstance(outer, iid, out);
}

}  // namespace

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t /*context*/, const IID& iid,
                         void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // A built-in creator's result is final: when it fails, the registry is not tried.
  if (auto builtin = BuiltinClasses().find(clsid); builtin != BuiltinClasses().end()) {
    return builtin->second(outer, iid, out);
  }
  return CreateFromServer(clsid, outer, iid, out);
}

void CoFreeUnusedLibraries() {
  std::erase_if(Servers(), [](modules::Module* module) {
    auto canUnloadNow =
        reinterpret_cast<DllCanUnloadNowFn>(modules::GetExport(module, "DllCanUnloadNow"));
    // Anything but S_OK, such as S_FALSE while objects are alive, keeps the module. Dropping the
    // entry together with its reference makes the next LoadServer load it afresh.
    if (!canUnloadNow || canUnloadNow() != S_OK) return false;
    modules::Free(module);
    return true;
  });
}

void RegisterBuiltinClass(const CLSID& clsid, ObjectCreator creator) {
  // The map never holds an empty creator, which CoCreateInstance would throw on calling.
  // Registering a class again replaces its creator.
  if (creator) {
    BuiltinClasses()[clsid] = std::move(creator);
  } else {
    BuiltinClasses().erase(clsid);
  }
}

}  // namespace platform::com
