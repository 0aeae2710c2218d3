// The window handles. A handle names an entry of the handle table and the generation of that
// entry: destroying a window retires its handle for good, and when the entry later holds another
// window it does so under a new generation, so that an old handle names nothing and never the new
// window.
#pragma once

#include "platform/windows.h"

namespace platform::windows {

struct WindowObject;

// A new handle naming the object; nullptr when every entry is taken.
Window* AddHandle(WindowObject* object);
// Retires the handle: from now on it names no window.
void RemoveHandle(Window* handle);
// The window the handle names, and the last error 0; nullptr, and the last error
// kErrorInvalidWindowHandle, for nullptr, a retired handle or one never given out.
WindowObject* Resolve(Window* handle);
// The same without touching the last error, for the window system's own look-ups.
WindowObject* Lookup(Window* handle);

}  // namespace platform::windows
