#include "plugin/class_id.h"

#include "platform/com_runtime.h"

namespace ts {

const CLSID& PluginClassId() {
  // The text is a constant in registry form; the tests hold it to that.
  static const CLSID id = platform::com::ParseGuid(TAMSEL_PLUGIN_CLSID_TEXT).value_or(CLSID{});
  return id;
}

}  // namespace ts
