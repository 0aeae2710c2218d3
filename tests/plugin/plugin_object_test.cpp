/*
 * Drives one plugin object of a test band through its COM interfaces and checks what a host relies
 * on: pointer identity, reference counts, the site, colours, events and persistence. The fixture
 * starts a band whose fake home screen serves as the site and records the calls that reach it. A
 * test calls the object, then reads those records or the object's tab set. The last test creates
 * an object without the band, to see how it behaves when its position is not valid.
 */
#include <gtest/gtest.h>

#include <string>

#include "band_host.h"
#include "model/home_color.h"
#include "platform/com_runtime.h"
#include "platform/streams.h"
#include "plugin/class_id.h"

namespace ts {
namespace {

using tstest::BandHost;
using tstest::FakeHomeScreen;

// A site that offers no environment.
class BareSite final : public IUnknown {
 public:
  // Only IUnknown is answered, so a plugin that asks this site for an environment gets
  // E_NOINTERFACE and a null pointer.
  HRESULT QueryInterface(const IID& iid, void** out) override {
    *out = iid == IID_IUnknown ? this : nullptr;
    return *out ? S_OK : E_NOINTERFACE;
  }
  // The counts are constant because these sites live on the test's stack and must not be deleted
  // by a release.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
};

// Returns the interface without a reference, so the object must have another owner. T has to be
// the type that iid names, because the void pointer is cast without any adjustment.
template <class T>
T* Query(IUnknown* object, const IID& iid) {
  void* out = nullptr;
  EXPECT_EQ(object->QueryInterface(iid, &out), S_OK);
  object->Release();  // the pointer's identity is what counts; the host keeps its own reference
  return static_cast<T*>(out);
}

class PluginObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests dereference TabSet() and GetSliceGroup() unchecked, so they depend on this set-up
    // giving the object a tab set and a group.
    host_.CreateObjects();
    host_.AddFileGroup(u"Main", 3);
    host_.Initialize();
  }
  // Borrowed: no reference is added, and the host keeps the object alive.
  IHomePlugin* plugin() { return &host_.object(tstest::kMiddle1); }
  uint32_t handle() { return host_.slot(tstest::kMiddle1).handle; }

  BandHost host_;
};

// COM compares objects by their IUnknown pointer, so a query for it must give the same address
// from whichever interface it starts. The other interfaces may sit at different addresses, as the
// persistence group does here.
TEST_F(PluginObjectTest, InterfacesShareOneIdentityPerGroup) {
  IHomePlugin* home = plugin();
  EXPECT_EQ(Query<void>(home, IID_IUnknown), static_cast<void*>(home));
  EXPECT_EQ(Query<void>(home, IID_IObjectWithSite), static_cast<void*>(home));
  EXPECT_EQ(Query<void>(home, IID_IHomePlugin), static_cast<void*>(home));

  void* persist = Query<void>(home, IID_IPersist);
  EXPECT_EQ(Query<void>(home, IID_IPersistStream), persist);
  EXPECT_NE(persist, static_cast<void*>(home));
  void* environment = Query<void>(home, IID_IHomePluginEnvironment);
  EXPECT_EQ(Query<void>(home, IID_IHomePluginEnvironment2), environment);

  // From any interface the same answers come back.
  auto* stream = static_cast<IPersistStream*>(persist);
  EXPECT_EQ(Query<void>(stream, IID_IUnknown), static_cast<void*>(home));
}

TEST_F(PluginObjectTest, QueriesAddOneReferenceEach) {
  IHomePlugin* home = plugin();
  void* out = nullptr;
  ASSERT_EQ(home->QueryInterface(IID_IPersistStream, &out), S_OK);
  EXPECT_EQ(home->AddRef(), 3u);  // the host's, the query's and this one
  // The two releases undo this AddRef and the query, taking the count from 3 back to the host's 1.
  home->Release();
  static_cast<IPersistStream*>(out)->Release();
}

TEST_F(PluginObjectTest, OtherInterfacesAreTheSitesToAnswer) {
  BareSite only;
  host_.screen().testOnly = &only;
  void* out = nullptr;
  EXPECT_EQ(plugin()->QueryInterface(tstest::IID_ITestOnly, &out), S_OK);
  EXPECT_EQ(out, &only);

  plugin()->SetSite(nullptr);
  // Starts non-null, so the null below proves that a failed query clears the output.
  out = &only;
  EXPECT_EQ(plugin()->QueryInterface(tstest::IID_ITestOnly, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

TEST_F(PluginObjectTest, TheSiteIsHeldOnceAndDroppedWithoutOne) {
  const ULONG before = host_.screen().references;
  void* site = nullptr;
  ASSERT_EQ(plugin()->GetSite(IID_IHomePluginEnvironment2, &site), S_OK);
  EXPECT_EQ(site, static_cast<IHomePluginEnvironment2*>(&host_.screen()));
  // Gives back the reference that GetSite added, so the count equals the earlier one again and the
  // drop below measures only the object's own hold.
  host_.screen().Release();

  EXPECT_EQ(plugin()->SetSite(nullptr), S_OK);
  EXPECT_EQ(host_.screen().references, before - 1);
  EXPECT_EQ(plugin()->GetSite(IID_IUnknown, &site), E_FAIL);
}

// The fixture's object already holds the home screen as its site. A refused site does not leave
// the old one in place: GetSite has nothing to return afterwards.
TEST_F(PluginObjectTest, ASiteWithoutTheEnvironmentIsRefused) {
  BareSite bare;
  EXPECT_EQ(plugin()->SetSite(&bare), E_NOINTERFACE);
  void* site = nullptr;
  EXPECT_EQ(plugin()->GetSite(IID_IUnknown, &site), E_FAIL);
}

// The calls pass 999 as the plugin handle, yet the home screen must see the object's real one. The
// object's environment therefore replaces the handle before it passes a call on.
TEST_F(PluginObjectTest, TheOfferedEnvironmentSpeaksWithTheObjectsOwnHandle) {
  auto* environment = Query<IHomePluginEnvironment2>(plugin(), IID_IHomePluginEnvironment2);
  FakeHomeScreen& screen = host_.screen();
  screen.colourQueries.clear();

  EXPECT_EQ(environment->InvalidatePlugin(999, 1), S_OK);
  EXPECT_EQ(environment->SelectPlugin(999), S_OK);
  const platform::com::UniqueBstr text(platform::com::SysAllocString(u"#102030"));
  // An arbitrary start value shows that the successful query writes the colour. The check at the
  // end also shows that the failed query leaves that result alone.
  COLORREF colour = 7;
  EXPECT_EQ(environment->GetColour(999, text.get(), &colour), S_OK);
  const platform::com::UniqueBstr unknown(platform::com::SysAllocString(u"no such colour"));
  EXPECT_EQ(environment->GetColour(999, unknown.get(), &colour), E_INVALIDARG);

  ASSERT_EQ(screen.repaints.size(), 1u);
  EXPECT_EQ(screen.repaints[0], (FakeHomeScreen::Repaint{handle(), 1}));
  EXPECT_EQ(screen.selections, std::vector<uint32_t>{handle()});
  ASSERT_EQ(screen.colourQueries.size(), 2u);
  EXPECT_EQ(screen.colourQueries[0].plugin, handle());
  EXPECT_EQ(colour, platform::graphics::Rgb(0x10, 0x20, 0x30));
}

// The colours event resolves the set's colour texts into values. "Transparent" is settled without
// asking the home screen, an empty text is passed over, and a text the home screen rejects leaves
// the old value standing.
TEST_F(PluginObjectTest, ColoursResolveThroughTheHomeScreen) {
  CTabSet& set = *host_.object(tstest::kMiddle1).TabSet();
  set.colours[kCurrentTabCaption].SetText(u"Transparent");
  set.colours[kCurrentTabFill].SetText(u"");
  set.colours[kCurrentTabFrame].SetText(u"not a colour");
  // A recognisable value, so that a failed lookup which overwrote it would show.
  set.colours[kCurrentTabFrame].value = 0x123456;
  host_.screen().colourQueries.clear();

  HomeEvent colours{};
  colours.kind = kEventColours;
  EXPECT_EQ(plugin()->OnEvent(&colours), S_OK);

  EXPECT_EQ(set.colours[kTabCaption].value, tstest::ParseHexColour(host_.config().homeText));
  EXPECT_EQ(set.colours[kIconHighlight].value,
            tstest::ParseHexColour(host_.config().homeHighlight));
  EXPECT_EQ(set.colours[kCurrentTabCaption].value, kNoColour);
  EXPECT_EQ(set.colours[kCurrentTabFill].value, kNoColour);   // empty: kept as it was
  EXPECT_EQ(set.colours[kCurrentTabFrame].value, 0x123456u);  // the host left it
  for (const auto& query : host_.screen().colourQueries) {
    EXPECT_EQ(query.plugin, handle());
    EXPECT_NE(query.text, u"Transparent");
  }
}

// Even "transparent", which needs no answer from the home screen, is not resolved once the site is
// gone, so the value set here must survive.
TEST_F(PluginObjectTest, WithoutAnEnvironmentNoColourIsResolved) {
  CTabSet& set = *host_.object(tstest::kMiddle1).TabSet();
  set.colours[kCurrentTabCaption].SetText(u"transparent");
  set.colours[kCurrentTabCaption].value = 0x445566;
  plugin()->SetSite(nullptr);
  host_.object(tstest::kMiddle1).ResolveColours();
  EXPECT_EQ(set.colours[kCurrentTabCaption].value, 0x445566u);
}

// Key events, selection events and an unknown kind all return S_OK but must not cause a repaint or
// move the selection.
TEST_F(PluginObjectTest, IgnoredEventsChangeNothing) {
  host_.Paint(tstest::kMiddle1);
  const CTab& group = *host_.object(tstest::kMiddle1).GetSliceGroup();
  const int32_t selected = group.selectedItem;
  for (const uint16_t key : {kKeyUp, kKeyDown, uint16_t{13}}) {
    HomeEvent event{};
    event.kind = kEventKey;
    event.key = key;
    EXPECT_EQ(plugin()->OnEvent(&event), S_OK);
  }
  for (const int32_t kind : {kEventSelectionGained, kEventSelectionLost, 42}) {
    HomeEvent event{};
    event.kind = kind;
    EXPECT_EQ(plugin()->OnEvent(&event), S_OK);
  }
  EXPECT_TRUE(host_.screen().repaints.empty());
  EXPECT_EQ(group.selectedItem, selected);
  EXPECT_EQ(group.column, 0);
}

TEST_F(PluginObjectTest, PersistenceAnswersForTheClassAndAlwaysWantsSaving) {
  auto* persist = Query<IPersistStream>(plugin(), IID_IPersistStream);
  CLSID clsid{};
  EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, PluginClassId());
  uint64_t size = 99;
  EXPECT_EQ(persist->GetSizeMax(&size), S_OK);
  EXPECT_EQ(size, 0u);
  ComPtr<IStream> stream = platform::streams::CreateMemoryStream();
  // The second argument asks for the dirty flag to be cleared. IsDirty still answers S_OK, which
  // means changed, so a host that asks first will save every time.
  ASSERT_EQ(persist->Save(stream.Get(), 1), S_OK);
  EXPECT_EQ(persist->IsDirty(), S_OK);
}

TEST_F(PluginObjectTest, AnObjectOutsideTheBandIsInert) {
  ComPtr<ISchemeElement> element;
  ASSERT_EQ(platform::home::LoadSchemeElement(u"<plugin pos='centre' index='1' height='12'/>",
                                              element.Put()),
            S_OK);
  // Attach takes over the reference that Create returns, so the object is freed at the end of the
  // test.
  const ComPtr<IHomePlugin> created = ComPtr<IHomePlugin>::Attach(PluginTamsel::Create());
  IHomePlugin* other = created.Get();
  ASSERT_EQ(other->Initialize(7, element.Get(), nullptr), S_OK);
  PluginTamsel& object = *PluginTamsel::From(other);
  // "centre" is not a known position, so the position stays at kPosNone and the object gets
  // neither a tab set nor a role, although the index is valid.
  EXPECT_EQ(object.Params().block.pos, kPosNone);
  EXPECT_EQ(object.TabSet(), nullptr);
  EXPECT_EQ(object.GetRole(), PluginRole::None);
  int32_t height = 0;
  EXPECT_EQ(other->GetHeight(&height), S_OK);
  EXPECT_EQ(height, 12);  // only a fixed height makes it take room
  // Starts at 1 so that the 0 below must have been written by the call.
  int32_t selectable = 1;
  EXPECT_EQ(other->GetSelectability(&selectable), S_OK);
  EXPECT_EQ(selectable, 0);
}

}  // namespace
}  // namespace ts
