// A stand-in for the plugin library: its registration counts its calls in the registry, so that
// a test sees whether and how often the installer registered it.
#include <cstdint>

#include "platform/com.h"
#include "platform/registry.h"

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
  namespace registry = platform::registry;
  auto key = registry::Key::Create(registry::Root::ClassesRoot, u"RegistrationProbe");
  if (!key) return E_FAIL;
  uint32_t calls = 0;
  key->GetDword(u"Calls", calls);
  return key->SetDword(u"Calls", calls + 1) == registry::Status::Ok ? S_OK : E_FAIL;
}
