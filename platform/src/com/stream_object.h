// Reference counting and QueryInterface for the platform's own stream objects.
#pragma once

#include "platform/com.h"

namespace platform::streams {

// An IStream implementation counted from one; the last Release deletes it.
class StreamObject : public RefCounted<IStream> {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IStream) {
      *out = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

 protected:
  StreamObject() = default;
};

// Creates a stream object holding the one reference the caller receives.
template <class T, class... Args>
ComPtr<IStream> MakeStream(Args&&... args) {
  return ComPtr<IStream>::Attach(new T(std::forward<Args>(args)...));
}

}  // namespace platform::streams
