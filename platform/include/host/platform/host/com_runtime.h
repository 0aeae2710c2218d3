// Classes built into the running program (the emulator's home screen and its stock plugins, test
// doubles), creatable through CoCreateInstance like the classes of in-process servers.
#pragma once

#include <functional>

#include "platform/com_runtime.h"

namespace platform::com {

// Creates an object of a built-in class, with the contract of IClassFactory::CreateInstance.
using ObjectCreator = std::function<HRESULT(IUnknown* outer, const IID& iid, void** out)>;
// Makes a class of the running program creatable through CoCreateInstance, ahead of anything the
// registry says; an empty creator removes the class again.
void RegisterBuiltinClass(const CLSID& clsid, ObjectCreator creator);

}  // namespace platform::com
