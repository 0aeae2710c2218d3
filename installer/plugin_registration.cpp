/*
 * Loads the plugin library just long enough to call its registration export.
 */
#include "installer/plugin_registration.h"

#include "platform/com.h"
#include "platform/modules.h"

namespace ts {

bool RegisterPlugin(std::u16string_view pluginPath) {
  namespace modules = platform::modules;
  modules::Module* library = modules::Load(pluginPath);
  if (!library) return false;
  using RegisterServer = HRESULT (*)();
  const auto registerServer =
      reinterpret_cast<RegisterServer>(modules::GetExport(library, "DllRegisterServer"));
  // The export's code is gone after Free, so the outcome is settled first; a missing export gives
  // false and still reaches Free.
  const bool registered = registerServer && SUCCEEDED(registerServer());
  modules::Free(library);
  return registered;
}

}  // namespace ts
