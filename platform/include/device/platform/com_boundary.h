// No C++ exception may leave a COM method or an exported entry point: the caller may be another
// module, built with another runtime, or C. The body's exception becomes the method's failure.
#pragma once

#include <new>

#include "platform/com.h"

namespace platform::com {

template <class Body>
HRESULT Boundary(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace platform::com
