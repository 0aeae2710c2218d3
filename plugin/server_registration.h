// The registry entries through which the home screen finds the plugin class:
// HKEY_CLASSES_ROOT\CLSID\{class identifier} names the class, its InprocServer32 subkey the
// library file.
#pragma once

#include "platform/com.h"

namespace ts {

// S_OK, or E_FAIL at the first step that fails; what was written before it stays.
HRESULT RegisterServer();
// Deletes the subkey, then the class key; E_FAIL as soon as one of them cannot be deleted.
HRESULT UnregisterServer();

}  // namespace ts
