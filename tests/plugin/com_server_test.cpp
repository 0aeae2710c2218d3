#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "band_host.h"
#include "contract/plugin_clsid.h"
#include "engine/commands.h"
#include "model/home_data.h"
#include "model/module_handle.h"
#include "platform/com_runtime.h"
#include "platform/host/modules.h"
#include "platform/registry.h"
#include "plugin/class_id.h"
#include "plugin/module_objects.h"
#include "settings/option_command.h"

// These declarations repeat the exported signatures by hand. C linkage leaves parameter types out
// of the symbol names, so the linker would not notice a mismatch and both sides must be changed
// together.
extern "C" HRESULT DllCanUnloadNow();
extern "C" HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out);
extern "C" HRESULT DllRegisterServer();
extern "C" HRESULT DllUnregisterServer();
extern "C" bool TsModuleEntry(platform::modules::Module* self, uint32_t reason);

namespace ts {
namespace {

using platform::registry::Key;
using platform::registry::Root;
using platform::registry::Status;

// kServerKey is built from this string, so this definition has to stay first: within one source
// file such objects are initialised in order of definition.
const std::u16string kClassKey = std::u16string(u"CLSID\\") + TAMSEL_PLUGIN_CLSID_TEXT;
const std::u16string kServerKey = kClassKey + u"\\InprocServer32";

// A missing key and a default value that cannot be read both give nullopt, so the registration
// tests can compare against it directly.
std::optional<std::u16string> DefaultValue(const std::u16string& path) {
  std::optional<Key> key = Key::Open(Root::ClassesRoot, path);
  std::u16string value;
  if (!key || key->GetString(u"", value) != Status::Ok) return std::nullopt;
  return value;
}

// ASSERT macros need a function returning void, so a failure is only recorded here and the caller
// goes on with whatever pointer it got.
ComPtr<IClassFactory> GetFactory() {
  ComPtr<IClassFactory> factory;
  EXPECT_EQ(DllGetClassObject(PluginClassId(), IID_IClassFactory,
                              reinterpret_cast<void**>(factory.Put())),
            S_OK);
  return factory;
}

class ComServerTest : public ::testing::Test {
 protected:
  tstest::BandHost host_;
};

TEST_F(ComServerTest, ClassIdentifierIsTheSharedTextInRegistryForm) {
  EXPECT_EQ(platform::com::FormatGuid(PluginClassId()), TAMSEL_PLUGIN_CLSID_TEXT);
}

TEST_F(ComServerTest, AnotherClassIsNotAvailableAndCreatesNothing) {
  CLSID other = PluginClassId();
  // Flipping one bit gives an identifier that differs from the plugin's as little as possible.
  other.Data1 ^= 1;
  void* out = &other;  // what the caller's pointer held before is cleared
  EXPECT_EQ(DllGetClassObject(other, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(ModuleObjectCount(), 0);
}

TEST_F(ComServerTest, FactoryAnswersOnlyItsTwoInterfaces) {
  // The value 1 is only a non-null marker and is never dereferenced; it shows that a failing call
  // clears the pointer.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(DllGetClassObject(PluginClassId(), IID_IHomePlugin, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);

  ComPtr<IUnknown> unknown;
  ASSERT_EQ(
      DllGetClassObject(PluginClassId(), IID_IUnknown, reinterpret_cast<void**>(unknown.Put())),
      S_OK);
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(unknown->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(factory.Put())),
            S_OK);
  // The cast to the base makes no query of its own, so this compares object identity: both
  // interfaces must belong to the same factory.
  EXPECT_EQ(static_cast<IUnknown*>(factory.Get()), unknown.Get());
}

TEST_F(ComServerTest, AggregationIsRefusedWithANullObject) {
  ComPtr<IClassFactory> factory = GetFactory();
  // Any object with IUnknown will do as the outer one. This one lives on the stack, and its
  // Release only counts.
  tstest::FakeHomeScreen outer(host_.config());
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IHomePlugin, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(ModuleObjectCount(), 0);
}

TEST_F(ComServerTest, AnUnknownInterfaceDestroysTheNewObject) {
  ComPtr<IClassFactory> factory = GetFactory();
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  // The interface is refused by an object that has already been created, so a count of zero shows
  // that it was destroyed again and not leaked.
  EXPECT_EQ(ModuleObjectCount(), 0);
}

TEST_F(ComServerTest, ObjectsAndLocksKeepTheLibraryLoaded) {
  ComPtr<IClassFactory> factory = GetFactory();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);  // factories do not count

  // Locks must be balanced like references. One left over would keep the library loaded with no
  // object alive.
  EXPECT_EQ(factory->LockServer(1), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->LockServer(0), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);

  ComPtr<IHomePlugin> plugin;
  ASSERT_EQ(
      factory->CreateInstance(nullptr, IID_IHomePlugin, reinterpret_cast<void**>(plugin.Put())),
      S_OK);
  EXPECT_EQ(ModuleObjectCount(), 1);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  // This is the only reference, so dropping it destroys the object and allows unloading again.
  plugin.Reset();
  EXPECT_EQ(ModuleObjectCount(), 0);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ComServerTest, RegisteringTwiceSucceedsWithTheSameTwoValues) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  // The second call finds the keys already there and must write the same values without failing.
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(DefaultValue(kClassKey), u"TamselShortcut Plugin");
  EXPECT_EQ(DefaultValue(kServerKey), u"\\Program Files\\Tamsel\\TamselShortcut.dll");
  std::optional<Key> server = Key::Open(Root::ClassesRoot, kServerKey);
  ASSERT_TRUE(server);
  EXPECT_EQ(server->ValueNames().size(), 1u);  // no threading model or anything else
}

TEST_F(ComServerTest, UnregisteringRemovesBothKeys) {
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_FALSE(Key::Open(Root::ClassesRoot, kClassKey));
}

TEST_F(ComServerTest, UnregisteringFailsWhenAKeyIsMissing) {
  EXPECT_EQ(DllUnregisterServer(), E_FAIL);
  // Only the class key: the missing subkey makes the whole operation fail and keeps the class key.
  ASSERT_TRUE(Key::Create(Root::ClassesRoot, kClassKey));
  EXPECT_EQ(DllUnregisterServer(), E_FAIL);
  EXPECT_TRUE(Key::Open(Root::ClassesRoot, kClassKey));
}

TEST_F(ComServerTest, RegisteringWithoutAModuleHandleFailsAfterTheClassKey) {
  // The handle is kept so that it can be put back at the end; later tests in this process need it.
  platform::modules::Module* module = PluginModule();
  SetPluginModule(nullptr);
  EXPECT_EQ(DllRegisterServer(), E_FAIL);
  EXPECT_EQ(DefaultValue(kClassKey), u"TamselShortcut Plugin");
  // The class key is written before the step that needs the handle, so a failed registration
  // leaves that key behind and nothing under the server key.
  EXPECT_EQ(DefaultValue(kServerKey), std::nullopt);
  SetPluginModule(module);
}

TEST_F(ComServerTest, TheLibraryInstallsTheHandlerOfTheOptionCommandWhenItIsLoaded) {
  // Clearing the handler first means that only the entry call can have installed the one found
  // below. It is installed before the home data is acquired and must still be in place afterwards.
  InstallCommandHandler(kOptionCommand, nullptr);
  EXPECT_TRUE(TsModuleEntry(PluginModule(), platform::modules::kProcessAttach));
  AcquireHomeData();
  ASSERT_NE(FindCommand(u"OPTION"), nullptr);
  EXPECT_EQ(FindCommand(u"OPTION")->handler, RunOptionCommand);
}

TEST_F(ComServerTest, TheFirstEntryCallKeepsItsHandle) {
  platform::modules::Module* module = PluginModule();
  // With the handle cleared, the first call has one to store. The second also reports success but
  // leaves it alone, which restores the original handle for later tests.
  SetPluginModule(nullptr);
  platform::modules::Module* other =
      platform::modules::RegisterBuiltin(u"\\Windows\\other.dll", {});
  EXPECT_TRUE(TsModuleEntry(module, platform::modules::kProcessAttach));
  EXPECT_TRUE(TsModuleEntry(other, platform::modules::kProcessAttach));
  EXPECT_EQ(PluginModule(), module);
}

}  // namespace
}  // namespace ts
