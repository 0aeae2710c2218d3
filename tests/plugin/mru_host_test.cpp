// The recently-used-programs plugin hosted in a row of the band: which object hosts it, the scheme
// document it is initialised from, and what reaches it while it is hosted.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "band_host.h"
#include "engine/refresh.h"
#include "platform/home.h"
#include "platform/host/com_runtime.h"
#include "platform/text.h"
#include "recent_programs_stand_in.h"

namespace ts {
namespace {

using tstest::BandHost;
using tstest::kFirst;
using tstest::kMiddle1;
using tstest::kSlotCount;

// The document as the hosted plugin expects it, with its six values in order.
std::string ExpectedDocument(const std::string& face, const std::string& size,
                             const std::string& weight, int iconSize, int maxButtons,
                             const std::string& caption) {
  // The result is compared as text, character for character, so the order of attributes and the
  // quoting matter as much as the values. The caption argument is a whole element, or empty where
  // the document has none.
  return "<?xml version=\"1.0\"?><home><default font-face=\"" + face + "\" font-size=\"" + size +
         "\" font-weight=\"" + weight +
         "\" padding-left=\"4\" padding-right=\"4\" padding-top=\"2\" bgcolor=\"transparent\" "
         "fgcolor=\"COLOR_HOMETEXT\"><format state=\"selected\" "
         "fgcolor=\"COLOR_HOMEHIGHLIGHTTEXT\"/></default><plugin "
         "clsid=\"{79EFB752-CB70-446d-B317-499723482B3D}\" name=\"startmru\"><background "
         "b-border-width=\"0\"/><mru icon-size=\"" +
         std::to_string(iconSize) + "\" x=\"0\" y=\"0\" max-buttons=\"" +
         std::to_string(maxButtons) + "\"/>" + caption + "</plugin></home>";
}

// Slot attributes that carry the texts as they are.
std::string FontAttributes(const std::string& face, const std::string& weight) {
  // The XML library builds the attributes, so quotes, "&" and "<" in the texts come out escaped
  // and survive being placed in a scheme document.
  pugi::xml_document holder;
  pugi::xml_node element = holder.append_child("x");
  element.append_attribute("font-face") = face.c_str();
  element.append_attribute("font-weight") = weight.c_str();
  std::ostringstream text;
  element.print(text, "", pugi::format_raw);
  const std::string xml = text.str();  // <x font-face="..." font-weight="..."/>
  // Drops the leading "<x " and the closing "/>", three and two characters: <x a="1"/> has 10
  // characters, and the 5 from position 3 are a="1". Raw format matters here, since indented
  // output would add a space and a line break.
  return xml.substr(3, xml.size() - 5);
}

std::string Xml(pugi::xml_node node) {
  std::ostringstream text;
  node.print(text, "", pugi::format_raw);
  return text.str();
}

// A null element or a failing GetXml gives an empty string, so a test sees a text that does not
// match instead of a crash. The UniqueBstr frees the returned string.
std::string Xml(ISchemeElement* element) {
  BSTR xml = nullptr;
  if (!element || element->GetXml(&xml) != S_OK) return {};
  const platform::com::UniqueBstr text(xml);
  return platform::text::ToUtf8(text.get());
}

// What the hosted plugin saw, in order.
struct HostedLog {
  // Tests clear this list after the setup and then compare it whole, so an extra call or a changed
  // order fails as surely as a missing one.
  std::vector<std::string> calls;
  // The number the plugin was initialised under, which must be that of the hosting row.
  uint32_t handle = 0;
  std::string plugin;  // the elements it was initialised with
  std::string defaults;
  std::vector<HomeEvent> events;
  // Raised by the constructor and lowered by the destructor. A value of 1 after a replacement
  // shows that the earlier plugin was not leaked.
  int live = 0;
  // A test can set this before the plugin is initialised to make that step fail.
  HRESULT initResult = S_OK;
  // This pointer owns no reference; the plugin's own site_ does. It becomes null when the site is
  // taken away.
  IHomePluginEnvironment2* site = nullptr;  // the site it holds, while it holds one
};

// Stands in for the platform's recently-used-programs plugin.
class FakeRecentPrograms final : public RefCounted<IHomePlugin> {
 public:
  // The plugin writes to the log right up to its destructor, so the log has to outlive every
  // plugin made with it.
  explicit FakeRecentPrograms(HostedLog& log) : log_(log) { ++log_.live; }

  HRESULT QueryInterface(const IID& iid, void** out) override {
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IObjectWithSite && iid != IID_IHomePlugin) {
      return E_NOINTERFACE;
    }
    *out = static_cast<IHomePlugin*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT SetSite(IUnknown* site) override {
    log_.calls.push_back(site ? "site" : "no site");
    // The old site is released before a new one is asked for. If the new one does not offer the
    // environment interface, site_ stays empty and the log shows a null site.
    site_.Reset();
    if (site) {
      site->QueryInterface(IID_IHomePluginEnvironment2, reinterpret_cast<void**>(site_.Put()));
    }
    log_.site = site_.Get();
    return S_OK;
  }
  HRESULT GetSite(const IID&, void**) override { return E_NOTIMPL; }
  HRESULT Initialize(uint32_t plugin, ISchemeElement* element, ISchemeElement* defaults) override {
    log_.calls.push_back("init");
    log_.handle = plugin;
    // The elements are turned into text at once, so the tests can examine them after the call
    // without holding on to the caller's objects.
    log_.plugin = Xml(element);
    log_.defaults = Xml(defaults);
    return log_.initResult;
  }
  HRESULT GetHeight(int32_t*) override {
    // Recorded although it is not supported, so that a band asking for the height would show up in
    // the compared call lists.
    log_.calls.push_back("height");
    return E_NOTIMPL;
  }
  HRESULT GetSelectability(int32_t*) override {
    log_.calls.push_back("selectability");
    return E_NOTIMPL;
  }
  HRESULT OnEvent(HomeEvent* event) override {
    // The kind's number becomes part of the entry: a paint event of kind 2 is listed as "event2".
    log_.calls.push_back("event" + std::to_string(event->kind));
    // The event is copied because the caller's may be a local variable that is gone by the time a
    // test looks at it.
    log_.events.push_back(*event);
    return S_OK;
  }

 private:
  // Its last Release ends it.
  ~FakeRecentPrograms() override {
    // The destructor is private, so the object can end only through its reference count. This
    // entry therefore marks the moment when the last holder let go.
    log_.calls.push_back("release");
    --log_.live;
  }

  HostedLog& log_;
  ComPtr<IHomePluginEnvironment2> site_;
};

// Makes the fake creatable under the platform plugin's class for the life of the test.
class RecentProgramsClass {
 public:
  explicit RecentProgramsClass(HostedLog& log)
      : clsid_(*platform::com::ParseGuid(kRecentProgramsPluginClsid)) {
    // The creator holds the log by reference, so it must be unregistered before the log goes away.
    // The local pointer gives up its reference on return, which leaves the caller with the one
    // from QueryInterface; if that query fails, the new plugin is destroyed.
    platform::com::RegisterBuiltinClass(clsid_, [&log](IUnknown*, const IID& iid, void** out) {
      ComPtr<IHomePlugin> plugin = ComPtr<IHomePlugin>::Attach(new FakeRecentPrograms(log));
      return plugin->QueryInterface(iid, out);
    });
  }
  // Registering a null creator removes the class again, so that no later lookup reaches a log that
  // no longer exists.
  ~RecentProgramsClass() { platform::com::RegisterBuiltinClass(clsid_, nullptr); }

 private:
  CLSID clsid_;
};

// One group set on one screen, with the complete document expected from it.
struct DocumentCase {
  const char* name;
  tstest::Screen screen;
  std::string tabset;
  std::string expected;
};

class MruDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(MruDocumentTest, FillsTheTemplateFromTheScreenAndTheFirstRecentGroup) {
  BandHost host(GetParam().screen);
  host.StartWithConfig(GetParam().tabset);
  // The whole document is compared, so a value placed in the wrong attribute is noticed too.
  EXPECT_EQ(platform::text::ToUtf8(host.object(kMiddle1).MruDocument()), GetParam().expected);
}

// An ordinary group beside the recent one; where no recent group is given, it is the only one in
// the set.
const std::string kShortcutGroup =
    R"(<tab caption="Main"><shortcut cmd="cmd" target="help"/></tab>)";

// On screens 320 wide, text sizes and caption offsets are scaled by three quarters: 14 becomes
// 10.5 and 32 becomes 24. With captions on the right, max-buttons follows showicons, 4 in the
// second case. With showicons at 0, or with no recent group at all, the caption element is left
// out and the button count goes by icon size and screen: 9 or 12 small ones, for instance.
INSTANTIATE_TEST_SUITE_P(
    Cases, MruDocumentTest,
    ::testing::Values(
        DocumentCase{
            "LargeIconsCaptionsBottom240",
            {240, 320},
            R"(<tabset smallicon="false"><tab caption="R" kind="recent" appname="bottom"/>)" +
                kShortcutGroup + "</tabset>",
            ExpectedDocument("", "14", "", 32, 5, R"(<appname x="0" y="32"/>)")},
        DocumentCase{"SmallIconsCaptionsRightShowicons4Wide",
                     {320, 240},
                     R"(<tabset><tab caption="R" kind="recent" appname="right" showicons="4"/>)" +
                         kShortcutGroup + "</tabset>",
                     ExpectedDocument("", "10.5", "", 16, 4, R"(<appname x="54" y="0"/>)")},
        DocumentCase{"CaptionsRightWithoutVisibleIcons240",
                     {240, 320},
                     R"(<tabset showicons="0"><tab caption="R" kind="recent" appname="right"/>)" +
                         kShortcutGroup + "</tabset>",
                     ExpectedDocument("", "14", "", 16, 9, "")},
        DocumentCase{"CaptionsRightWithoutVisibleIconsWide",
                     {320, 240},
                     R"(<tabset showicons="0"><tab caption="R" kind="recent" appname="right"/>)" +
                         kShortcutGroup + "</tabset>",
                     ExpectedDocument("", "10.5", "", 16, 12, "")},
        DocumentCase{"CaptionsBottomWideScaleTheOffset",
                     {320, 240},
                     R"(<tabset smallicon="false" appname="bottom">)" + kShortcutGroup +
                         R"(<tab caption="R" kind="recent"/></tabset>)",
                     ExpectedDocument("", "10.5", "", 32, 6, R"(<appname x="0" y="24"/>)")},
        DocumentCase{
            "NoRecentGroupLargeIcons",
            {176, 220},
            R"(<tabset smallicon="false" appname="bottom">)" + kShortcutGroup + "</tabset>",
            ExpectedDocument("", "14", "", 32, 5, "")},
        DocumentCase{"NoRecentGroupSmallIconsWide",
                     {320, 240},
                     "<tabset>" + kShortcutGroup + "</tabset>",
                     ExpectedDocument("", "10.5", "", 16, 12, "")}),
    [](const auto& info) { return std::string(info.param.name); });

class MruHostTest : public ::testing::Test {
 protected:
  // The fake takes the class over from the band host's stand-in.
  MruHostTest() : recentClass_(log_) {}

  // The band with the group set given, the slot attributes on every object.
  void Start(const std::string& tabset, const std::string& slotAttributes = "") {
    // The file is written before any object exists, so it is there whenever the band first reads
    // it.
    host_.device().WriteFile(u"\\Program Files\\Tamsel\\data.xml", tabset);
    host_.CreateObjects();
    std::array<std::string, kSlotCount> attributes;
    // Every slot gets the same attributes, so a test need not know which object the document takes
    // its fonts from.
    attributes.fill(slotAttributes);
    host_.Initialize("", attributes);
  }
  // The hosted plugin comes with restoring the objects from their streams.
  void StartHosting(const std::string& tabset, const std::string& slotAttributes = "") {
    Start(tabset, slotAttributes);
    // Restart gives one result per slot. All of them must succeed, or the tests would go on with a
    // band that was only partly restored.
    const auto loaded = host_.Restart();
    for (HRESULT result : loaded) ASSERT_EQ(result, S_OK);
  }

  // The order of these members matters. The log comes first and is therefore destroyed last, since
  // plugins still write to it while the host lets them go. The class comes after the host, because
  // its registration has to replace the one the host made.
  HostedLog log_;
  BandHost host_;
  RecentProgramsClass recentClass_;
};

// The recent group comes first and is therefore current at the start, so the first row shows the
// hosted plugin. Large icons and captions below make the expected values 32, 5 and an offset of
// 32.
const std::string kRecentFirst = R"(<tabset smallicon="false"><tab caption="R" kind="recent" )"
                                 R"(appname="bottom"/>)" +
                                 kShortcutGroup + "</tabset>";

TEST_F(MruHostTest, OnlyTheFirstRowHostsAndOnlyOnceRestoredFromItsStream) {
  Start(kRecentFirst);
  EXPECT_TRUE(log_.calls.empty()) << "initialising from the scheme creates no hosted plugin";
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // The need for a host is already known after initialisation, although none has been created
    // yet.
    EXPECT_EQ(host_.object(slot).NeedsMruHost(), slot == kMiddle1) << slot;
  }

  host_.Restart();
  EXPECT_EQ(log_.live, 1);
  EXPECT_NE(host_.object(kMiddle1).HostedPlugin(), nullptr);
  // The site is set before the plugin is initialised, so the plugin can already reach its
  // environment during Initialize.
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"site", "init"}));
  EXPECT_EQ(log_.handle, host_.slot(kMiddle1).handle);
  EXPECT_EQ(log_.plugin, R"(<plugin clsid="{79EFB752-CB70-446d-B317-499723482B3D}" )"
                         R"(name="startmru"><background b-border-width="0"/><mru icon-size="32" )"
                         R"(x="0" y="0" max-buttons="5"/><appname x="0" y="32"/></plugin>)");
  EXPECT_NE(log_.defaults.find(R"(<default font-face="" font-size="14" font-weight="")"),
            std::string::npos)
      << log_.defaults;
  // Its site is the hosting object, which asks the home screen under its own handle.
  ASSERT_NE(log_.site, nullptr);
  // The number passed here belongs to no row. The hosting object must put its own handle in its
  // place, or the home screen would be asked about a plugin it does not know.
  log_.site->InvalidatePlugin(12345, 1);
  log_.site->SelectPlugin(12345);
  EXPECT_EQ(host_.TakeRepaints(), std::vector<int>{kMiddle1});
  EXPECT_EQ(host_.screen().selections, std::vector<uint32_t>{host_.slot(kMiddle1).handle});
}

TEST_F(MruHostTest, PassesPaintKeysActionAndSelectionEventsOnAndNeverAsksForHeight) {
  StartHosting(kRecentFirst);
  // The calls made while hosting began are dropped, so the lists below hold only what each step
  // causes.
  log_.calls.clear();
  host_.Paint(kMiddle1);
  // The test has to stop here if no event arrived, because back() needs a list that is not empty.
  ASSERT_EQ(log_.calls, std::vector<std::string>{"event2"});
  const HomeEvent& paint = log_.events.back();
  const auto& row = host_.slot(kMiddle1).rect;
  const int32_t margin = host_.Set().rowMargin;
  const int32_t top = row.top + 2;  // the default padding-top
  EXPECT_EQ(paint.selected, 1);
  // The plugin gets the icon area grown by one pixel to the left and upwards. For a row with left
  // 0 and top 20 and a margin of 5, the icons start at 5, 22 and the rectangle at 4, 21; it ends
  // at 22 + 32 = 54.
  EXPECT_EQ(paint.rect.left, row.left + margin - 1);
  EXPECT_EQ(paint.rect.top, top - 1);
  EXPECT_EQ(paint.rect.right, row.right - margin);
  EXPECT_EQ(paint.rect.bottom, top + 32);

  log_.calls.clear();
  host_.Key(kMiddle1, kKeyLeft);
  host_.Key(kMiddle1, kKeyUp);
  host_.Key(kMiddle1, kKeyRight);
  host_.Action(kMiddle1);
  for (int32_t kind : {kEventSelectionGained, kEventSelectionLost}) {
    HomeEvent event{};
    event.kind = kind;
    host_.object(kMiddle1).OnEvent(&event);
  }
  // Six inputs give five entries: the up key stays with the band, while left, right, the action
  // and both selection changes are passed on.
  EXPECT_EQ(log_.calls,
            (std::vector<std::string>{"event0", "event0", "event1", "event4", "event5"}));
  // Only the call names were cleared, not the events, so index 0 is still the paint event and the
  // keys follow at 1 and 2.
  EXPECT_EQ(log_.events[1].key, kKeyLeft);
  EXPECT_EQ(log_.events[2].key, kKeyRight);
}

TEST_F(MruHostTest, AShortcutGroupInTheFirstRowKeepsItsKeysAndThePluginUnpainted) {
  // The set has a recent group, so the plugin is hosted, but the shortcut group is current and the
  // row belongs to the band.
  StartHosting("<tabset>" + kShortcutGroup + R"(<tab caption="R" kind="recent"/></tabset>)");
  ASSERT_NE(host_.object(kMiddle1).HostedPlugin(), nullptr);
  log_.calls.clear();
  host_.Paint(kMiddle1);
  host_.Key(kMiddle1, kKeyRight);
  host_.Action(kMiddle1);
  // Not even the paint event may arrive, or the plugin would draw over the shortcut icons.
  EXPECT_TRUE(log_.calls.empty());
}

TEST_F(MruHostTest, HostileFontTextsLeaveTheDocumentsStructureAlone) {
  // Short enough to fit whole: each would close its attribute and add markup if it were not
  // escaped.
  const std::string face = R"(x"/><plugin a=")";
  // This text holds a complete font-size attribute, which must remain part of the weight's value.
  const std::string weight = R"(b" font-size="9" &<)";
  StartHosting(kRecentFirst, FontAttributes(face, weight));

  const std::string document = platform::text::ToUtf8(host_.object(kMiddle1).MruDocument());
  pugi::xml_document parsed;
  ASSERT_TRUE(parsed.load_string(document.c_str())) << document;
  std::vector<std::string> children;
  for (pugi::xml_node child : parsed.child("home").children()) children.push_back(child.name());
  // A third child, or a different order, would mean that part of a font text had been read as
  // markup.
  EXPECT_EQ(children, (std::vector<std::string>{"default", "plugin"}));
  const pugi::xml_node defaults = parsed.child("home").child("default");
  // Parsing undoes the escaping, so getting the exact texts back shows that nothing was lost or
  // escaped twice.
  EXPECT_EQ(defaults.attribute("font-face").value(), face);
  EXPECT_EQ(defaults.attribute("font-weight").value(), weight);
  // The size is still the document's own 14 and not the 9 written inside the weight text.
  EXPECT_STREQ(defaults.attribute("font-size").value(), "14");
  const std::string plugin = Xml(parsed.child("home").child("plugin"));
  EXPECT_EQ(plugin,
            R"(<plugin clsid="{79EFB752-CB70-446d-B317-499723482B3D}" name="startmru">)"
            R"(<background b-border-width="0"/><mru icon-size="32" x="0" y="0" max-buttons="5"/>)"
            R"(<appname x="0" y="32"/></plugin>)");
  EXPECT_EQ(log_.plugin, plugin) << "the hosted plugin got the same element";
}

TEST(MruDocumentLength, OverLongFontTextsAreCutSoThatTheDocumentFitsItsBuffer) {
  struct Case {
    std::string face;
    std::string weight;
  };
  // The cases cover both texts too long, only the face, a face made of characters that grow when
  // escaped, and only the weight. An "&" becomes the five characters "&amp;", so 400 of them would
  // need 2000.
  for (const Case& texts :
       {Case{std::string(600, 'F'), std::string(300, 'w')}, Case{std::string(600, 'F'), "bold"},
        Case{std::string(400, '&'), "bold"}, Case{std::string(40, 'F'), std::string(600, 'w')}}) {
    // Each case gets a new host, so no font text is carried over from the case before.
    BandHost host;
    host.device().WriteFile(u"\\Program Files\\Tamsel\\data.xml", kRecentFirst);
    host.CreateObjects();
    std::array<std::string, kSlotCount> attributes;
    attributes.fill(FontAttributes(texts.face, texts.weight));
    host.Initialize("", attributes);

    const std::u16string document = host.object(kMiddle1).MruDocument();
    EXPECT_LE(document.size(), 511u);
    pugi::xml_document parsed;
    const std::string utf8 = platform::text::ToUtf8(document);
    // Parsing succeeds only if the cut fell neither inside an escape nor across the markup that
    // follows the fonts.
    ASSERT_TRUE(parsed.load_string(utf8.c_str())) << utf8;
    const pugi::xml_node defaults = parsed.child("home").child("default");
    const std::string face = defaults.attribute("font-face").value();
    const std::string weight = defaults.attribute("font-weight").value();
    EXPECT_FALSE(face.empty());
    // The face read back must be the beginning of the one given: after a cut to 100 characters,
    // the first 100 of the original.
    EXPECT_EQ(texts.face.compare(0, face.size(), face), 0) << "a cut keeps the start";
    EXPECT_EQ(texts.weight.compare(0, weight.size(), weight), 0);
    // With four characters left, another "&amp;" would no longer fit, so a document of 507
    // characters can still be full.
    EXPECT_GE(document.size(), 511u - 4u) << "no more room is left over than one escape needs";
    if (texts.weight.size() <= 4) {
      EXPECT_EQ(weight, texts.weight) << "a short weight stays whole";
    }
    // For a weight of 600 characters at least 30 must remain; for "bold" the limit is its own
    // length of 4.
    EXPECT_GE(weight.size(), std::min<size_t>(texts.weight.size(), 30))
        << "the face takes no more than half the room while the weight needs the rest";
    // This element comes after the fonts, so reading its value shows that the end of the document
    // was not pushed out.
    EXPECT_EQ(parsed.child("home").child("plugin").child("mru").attribute("max-buttons").as_int(),
              5);
  }
}

TEST_F(MruHostTest, ADataChangeReplacesTheHostedPluginWithOneForTheNewSettings) {
  StartHosting(kRecentFirst);
  log_.calls.clear();
  // The change is made directly in the set, and the hosted plugin learns of it only through the
  // broadcast that follows.
  host_.Set().settings.smallicon = true;
  BroadcastDataChange(host_.Set());
  // The old plugin loses its site and is destroyed before its successor receives one, so the two
  // never share the row's site.
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"no site", "release", "site", "init"}));
  EXPECT_EQ(log_.live, 1);
  // The icon size in the new element went from 32 to 16, so the document was built again and not
  // reused.
  EXPECT_NE(log_.plugin.find(R"(icon-size="16")"), std::string::npos) << log_.plugin;
}

TEST_F(MruHostTest, DroppingTheSiteReleasesTheHostedPluginAndLaterEventsStayWithTheBand) {
  StartHosting(kRecentFirst);
  log_.calls.clear();
  host_.object(kMiddle1).SetSite(nullptr);
  // The site is taken from the plugin before its last reference goes, so it does not still hold
  // the environment when it is destroyed.
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"no site", "release"}));
  EXPECT_EQ(log_.live, 0);
  EXPECT_EQ(host_.object(kMiddle1).HostedPlugin(), nullptr);
  HomeEvent gained{};
  gained.kind = kEventSelectionGained;
  // The event still succeeds with no plugin to pass it to, and the unchanged call count shows that
  // nobody else received it.
  EXPECT_EQ(host_.object(kMiddle1).OnEvent(&gained), S_OK);
  EXPECT_EQ(log_.calls.size(), 2u);
}

TEST_F(MruHostTest, AFailingHostedInitialisationFailsTheLoadButStaysAttached) {
  Start(kRecentFirst);
  // This can be set after Start, because no plugin is created until the explicit call below.
  log_.initResult = E_INVALIDARG;
  // Called directly, creation returns the plugin's own error and keeps the object. During a load
  // the same failure is reported as E_FAIL.
  EXPECT_EQ(host_.object(kMiddle1).CreateMruHost(), E_INVALIDARG);
  EXPECT_NE(host_.object(kMiddle1).HostedPlugin(), nullptr);

  const auto loaded = host_.Restart();
  EXPECT_EQ(loaded[kMiddle1], E_FAIL);
  // The failure is limited to the hosting row; the tab strip is restored as usual.
  EXPECT_EQ(loaded[kFirst], S_OK);
  EXPECT_EQ(host_.object(kMiddle1).TabSet(), nullptr) << "the failed load leaves it inert";
}

TEST(MruHostWithoutThePlatformPlugin, CreationFailsWhenNoObjectComesBack) {
  BandHost host;
  tstest::RemoveRecentProgramsStandIn();
  host.StartWithConfig(kRecentFirst);
  EXPECT_EQ(host.object(kMiddle1).CreateMruHost(), E_FAIL);
  EXPECT_EQ(host.object(kMiddle1).HostedPlugin(), nullptr);
}

}  // namespace
}  // namespace ts
