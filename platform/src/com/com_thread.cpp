// Thread initialisation. The device's objects need no apartment, so only the balance of calls is
// kept, which tells a first call from a repeated one.
#include "platform/com_runtime.h"

namespace platform::com {

namespace {
thread_local int initializations = 0;
}

HRESULT CoInitialize() { return initializations++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (initializations > 0) --initializations;
}

}  // namespace platform::com
