#include <gtest/gtest.h>

#include <filesystem>

#include "com_test_server.h"
#include "platform/host/com_runtime.h"
#include "platform/modules.h"
#include "platform/registry.h"
#include "support/temp_device.h"

namespace {

using namespace platform::com;
using platform::registry::Key;
using platform::registry::Root;

constexpr std::u16string_view kServerPath = u"\\Windows\\testserver.dll";
constexpr CLSID kUnservedClass = {
    0x5B1E2A41, 0x93C7, 0x4D1F, {0x8A, 0x20, 0x6E, 0x41, 0x0C, 0x7B, 0x95, 0xD3}};

class CoCreateInstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(TS_TEST_COM_SERVER, device_.Host(kServerPath));
    Register(kTestServerClass, kServerPath);
  }
  void TearDown() override { CoFreeUnusedLibraries(); }

  static void Register(const CLSID& clsid, std::u16string_view serverPath) {
    auto key = Key::Create(Root::ClassesRoot, u"CLSID\\" + FormatGuid(clsid) + u"\\InprocServer32");
    ASSERT_TRUE(key);
    ASSERT_EQ(key->SetString(u"", serverPath), platform::registry::Status::Ok);
  }

  static HRESULT Create(const CLSID& clsid, ComPtr<IUnknown>& object, IUnknown* outer = nullptr) {
    return CoCreateInstance(clsid, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                            reinterpret_cast<void**>(object.Put()));
  }

  static bool ServerLoaded() { return platform::modules::Find(kServerPath) != nullptr; }

  tstest::TempDevice device_;
};

TEST_F(CoCreateInstanceTest, CreatesAnObjectOfARegisteredServer) {
  ComPtr<IUnknown> object;
  ASSERT_EQ(Create(kTestServerClass, object), S_OK);
  ASSERT_TRUE(object);
  ComPtr<IUnknown> again;
  EXPECT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(again.Put())), S_OK);
  EXPECT_EQ(again.Get(), object.Get());
}

TEST_F(CoCreateInstanceTest, FailuresLeaveNoObject) {
  Register(kUnservedClass, kServerPath);
  const CLSID missingModule = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  Register(missingModule, u"\\Windows\\missing.dll");
  const CLSID emptyPath = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 12}};
  Register(emptyPath, u"");
  const CLSID withoutServerKey = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 13}};
  ASSERT_TRUE(Key::Create(Root::ClassesRoot, u"CLSID\\" + FormatGuid(withoutServerKey)));
  const CLSID unknown = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 14}};

  struct Case {
    const char* what;
    CLSID clsid;
    HRESULT expected;
  };
  for (const Case& c : {
           Case{"not registered", unknown, REGDB_E_CLASSNOTREG},
           Case{"no InprocServer32", withoutServerKey, REGDB_E_CLASSNOTREG},
           Case{"empty server path", emptyPath, REGDB_E_CLASSNOTREG},
           Case{"module missing", missingModule, CO_E_DLLNOTFOUND},
           Case{"class the server does not serve", kUnservedClass, CLASS_E_CLASSNOTAVAILABLE},
       }) {
    ComPtr<IUnknown> object;
    EXPECT_EQ(Create(c.clsid, object), c.expected) << c.what;
    EXPECT_FALSE(object) << c.what;
  }
}

TEST_F(CoCreateInstanceTest, ServerRefusalsPassThrough) {
  ComPtr<IUnknown> outer;
  ASSERT_EQ(Create(kTestServerClass, outer), S_OK);
  ComPtr<IUnknown> aggregated;
  EXPECT_EQ(Create(kTestServerClass, aggregated, outer.Get()), CLASS_E_NOAGGREGATION);
  EXPECT_FALSE(aggregated);

  void* factory = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kTestServerClass, nullptr, CLSCTX_INPROC_SERVER, IID_IClassFactory,
                             &factory),
            E_NOINTERFACE);
  EXPECT_EQ(factory, nullptr);
}

TEST_F(CoCreateInstanceTest, WithoutAnOutPointerCreatesNothing) {
  EXPECT_EQ(
      CoCreateInstance(kTestServerClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr),
      E_POINTER);
  EXPECT_FALSE(ServerLoaded());
}

TEST_F(CoCreateInstanceTest, ServerIsLoadedOnceAndFreedOnlyWhenUnused) {
  ComPtr<IUnknown> first, second;
  ASSERT_EQ(Create(kTestServerClass, first), S_OK);
  ASSERT_EQ(Create(kTestServerClass, second), S_OK);
  ASSERT_TRUE(ServerLoaded());

  CoFreeUnusedLibraries();
  EXPECT_TRUE(ServerLoaded()) << "objects of the server are alive";
  first.Reset();
  second.Reset();
  // A single free unloads it: the runtime held exactly one reference for both creations.
  CoFreeUnusedLibraries();
  EXPECT_FALSE(ServerLoaded());

  ComPtr<IUnknown> third;
  EXPECT_EQ(Create(kTestServerClass, third), S_OK) << "loads again after being freed";
}

TEST_F(CoCreateInstanceTest, BuiltinClassComesBeforeTheRegistry) {
  int created = 0;
  RegisterBuiltinClass(kTestServerClass, [&](IUnknown* outer, const IID& iid, void** out) {
    ++created;
    EXPECT_EQ(outer, nullptr);
    EXPECT_EQ(iid, IID_IUnknown);
    *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
  });
  ComPtr<IUnknown> object;
  EXPECT_EQ(Create(kTestServerClass, object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(created, 1);
  EXPECT_FALSE(ServerLoaded());

  RegisterBuiltinClass(kTestServerClass, nullptr);
  EXPECT_EQ(Create(kTestServerClass, object), S_OK);
  EXPECT_EQ(created, 1);
}

TEST(BuiltinClassTest, IsCreatableWithoutRegistration) {
  tstest::TempDevice device;
  const CLSID stockPlugin = {
      0x837FC251, 0xFE69, 0x43AD, {0x84, 0xE0, 0xEB, 0xCE, 0xDE, 0xBA, 0x08, 0x84}};
  void* const made = reinterpret_cast<void*>(0x1234);
  RegisterBuiltinClass(stockPlugin, [&](IUnknown*, const IID&, void** out) {
    *out = made;
    return S_OK;
  });
  void* out = nullptr;
  EXPECT_EQ(CoCreateInstance(stockPlugin, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, made);
  RegisterBuiltinClass(stockPlugin, nullptr);
  EXPECT_EQ(CoCreateInstance(stockPlugin, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
