#include "platform/home_plugin_base.h"

#include <gtest/gtest.h>

namespace {

using platform::home::CreateHomePlugin;
using platform::home::HomePluginBase;

int livePlugins = 0;

// Counts its objects, so that a test sees when one is deleted.
template <class... MoreInterfaces>
class CountedPlugin : public HomePluginBase<MoreInterfaces...> {
 public:
  CountedPlugin() { ++livePlugins; }

  HRESULT Initialize(uint32_t, ISchemeElement*, ISchemeElement*) override { return S_OK; }
  HRESULT GetHeight(int32_t*) override { return S_OK; }
  HRESULT GetSelectability(int32_t*) override { return S_OK; }
  HRESULT OnEvent(HomeEvent*) override { return S_OK; }
  IHomePluginEnvironment2* Site() const { return this->Environment(); }

 protected:
  ~CountedPlugin() override { --livePlugins; }
};

// The two kinds of plugin: one the home screen cannot cache and one it can.
using PlainPlugin = CountedPlugin<>;

class PersistingPlugin final : public CountedPlugin<IPersistStream> {
 public:
  HRESULT GetClassID(CLSID*) override { return S_OK; }
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(IStream*) override { return S_OK; }
  HRESULT Save(IStream*, int32_t) override { return S_OK; }
  HRESULT GetSizeMax(uint64_t*) override { return S_OK; }

 private:
  ~PersistingPlugin() override = default;
};

// A home screen's environment that counts the references plugins hold on it.
class CountingEnvironment final : public IHomePluginEnvironment2 {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override {
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IHomePluginEnvironment &&
        iid != IID_IHomePluginEnvironment2) {
      return E_NOINTERFACE;
    }
    *out = static_cast<IHomePluginEnvironment2*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  HRESULT InvalidatePlugin(uint32_t, int32_t) override { return S_OK; }
  HRESULT SelectPlugin(uint32_t) override { return S_OK; }
  HRESULT GetColour(uint32_t, BSTR, COLORREF*) override { return S_OK; }

  ULONG references = 0;
};

template <class Plugin>
ComPtr<IHomePlugin> Create() {
  ComPtr<IHomePlugin> plugin;
  EXPECT_EQ(
      CreateHomePlugin<Plugin>(nullptr, IID_IHomePlugin, reinterpret_cast<void**>(plugin.Put())),
      S_OK);
  return plugin;
}

// The interface asked for, or null; the pointer's identity is what counts.
void* Query(IUnknown* object, const IID& iid, HRESULT expected) {
  void* out = nullptr;
  EXPECT_EQ(object->QueryInterface(iid, &out), expected);
  if (out) static_cast<IUnknown*>(out)->Release();
  return out;
}

// A test that fails may leave objects behind; the next one counts afresh.
class HomePluginBaseTest : public testing::Test {
 protected:
  void SetUp() override { livePlugins = 0; }
};

TEST_F(HomePluginBaseTest, EveryPluginAnswersThePluginInterfacesWithOneIdentity) {
  for (const ComPtr<IHomePlugin>& plugin : {Create<PlainPlugin>(), Create<PersistingPlugin>()}) {
    void* unknown = Query(plugin.Get(), IID_IUnknown, S_OK);
    EXPECT_EQ(unknown, plugin.Get());
    EXPECT_EQ(Query(plugin.Get(), IID_IObjectWithSite, S_OK), unknown);
    EXPECT_EQ(Query(plugin.Get(), IID_IHomePlugin, S_OK), unknown);
    EXPECT_EQ(Query(plugin.Get(), IID_IClassFactory, E_NOINTERFACE), nullptr);
  }
}

TEST_F(HomePluginBaseTest, OnlyAPersistingPluginAnswersTheStreamInterfaces) {
  const ComPtr<IHomePlugin> plain = Create<PlainPlugin>();
  EXPECT_EQ(Query(plain.Get(), IID_IPersist, E_NOINTERFACE), nullptr);
  EXPECT_EQ(Query(plain.Get(), IID_IPersistStream, E_NOINTERFACE), nullptr);

  const ComPtr<IHomePlugin> persisting = Create<PersistingPlugin>();
  auto* stream = static_cast<IPersistStream*>(Query(persisting.Get(), IID_IPersistStream, S_OK));
  ASSERT_NE(stream, nullptr);
  EXPECT_NE(static_cast<void*>(stream), static_cast<void*>(persisting.Get()));
  EXPECT_EQ(Query(persisting.Get(), IID_IPersist, S_OK), stream);
  // Back from the stream interface to the same object.
  EXPECT_EQ(Query(stream, IID_IUnknown, S_OK), persisting.Get());
  EXPECT_EQ(Query(stream, IID_IHomePlugin, S_OK), persisting.Get());
}

TEST_F(HomePluginBaseTest, ThePluginLivesUntilItsLastReferenceGoes) {
  ComPtr<IHomePlugin> plugin = Create<PersistingPlugin>();
  ASSERT_EQ(livePlugins, 1);
  ComPtr<IPersistStream> stream;
  ASSERT_EQ(plugin->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(stream.Put())),
            S_OK);
  plugin.Reset();
  EXPECT_EQ(livePlugins, 1);
  EXPECT_EQ(stream->AddRef(), 2u);
  EXPECT_EQ(stream->Release(), 1u);
  stream.Reset();
  EXPECT_EQ(livePlugins, 0);
}

TEST_F(HomePluginBaseTest, CreationRefusesAggregationAndUnknownInterfacesWithoutAnObjectLeft) {
  CountingEnvironment outer;
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateHomePlugin<PlainPlugin>(&outer, IID_IHomePlugin, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  out = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateHomePlugin<PlainPlugin>(nullptr, IID_IPersistStream, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(CreateHomePlugin<PlainPlugin>(nullptr, IID_IHomePlugin, nullptr), E_POINTER);
  EXPECT_EQ(livePlugins, 0);
}

TEST_F(HomePluginBaseTest, TheSiteIsHeldFromSetSiteUntilSetSiteWithoutOne) {
  CountingEnvironment environment;
  ComPtr<IHomePlugin> plugin = Create<PlainPlugin>();
  const auto* shown = static_cast<PlainPlugin*>(plugin.Get());
  ASSERT_EQ(plugin->SetSite(&environment), S_OK);
  EXPECT_EQ(environment.references, 1u);
  EXPECT_EQ(shown->Site(), &environment);

  ComPtr<IUnknown> site;
  ASSERT_EQ(plugin->GetSite(IID_IUnknown, reinterpret_cast<void**>(site.Put())), S_OK);
  EXPECT_EQ(site.Get(), static_cast<IUnknown*>(&environment));
  site.Reset();

  EXPECT_EQ(plugin->SetSite(nullptr), S_OK);
  EXPECT_EQ(environment.references, 0u);
  EXPECT_EQ(shown->Site(), nullptr);
  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(plugin->GetSite(IID_IUnknown, &out), E_FAIL);
  EXPECT_EQ(out, nullptr);
}

// A plugin that is released while it still holds its site lets go of it.
TEST_F(HomePluginBaseTest, TheLastReleaseLetsGoOfTheSite) {
  CountingEnvironment environment;
  ComPtr<IHomePlugin> plugin = Create<PersistingPlugin>();
  ASSERT_EQ(plugin->SetSite(&environment), S_OK);
  plugin.Reset();
  EXPECT_EQ(environment.references, 0u);
  EXPECT_EQ(livePlugins, 0);
}

}  // namespace
