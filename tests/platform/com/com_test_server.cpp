// A tiny in-process server for the COM runtime's tests: one class whose objects are plain
// IUnknowns, counted so that DllCanUnloadNow tells the truth.
#include "com_test_server.h"

#include "platform/home.h"

namespace {

int liveObjects = 0;
int serverLocks = 0;

bool Answers(const IID& iid, const IID& own) { return iid == IID_IUnknown || iid == own; }

class TestObject : public RefCounted<IUnknown> {
 public:
  TestObject() { ++liveObjects; }
  ~TestObject() override { --liveObjects; }
  HRESULT QueryInterface(const IID& iid, void** out) override {
    *out = nullptr;
    if (!Answers(iid, IID_IUnknown)) return E_NOINTERFACE;
    *out = this;
    AddRef();
    return S_OK;
  }
};

class TestFactory : public RefCounted<IClassFactory> {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override {
    *out = nullptr;
    if (!Answers(iid, IID_IClassFactory)) return E_NOINTERFACE;
    *out = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* object = new TestObject;
    const HRESULT result = object->QueryInterface(iid, out);
    object->Release();
    return result;
  }
  HRESULT LockServer(int32_t lock) override {
    serverLocks += lock ? 1 : -1;
    return S_OK;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& clsid,
                                                                            const IID& iid,
                                                                            void** out) {
  *out = nullptr;
  if (!(clsid == kTestServerClass)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new TestFactory;
  const HRESULT result = factory->QueryInterface(iid, out);
  factory->Release();
  return result;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
  return liveObjects == 0 && serverLocks == 0 ? S_OK : S_FALSE;
}
