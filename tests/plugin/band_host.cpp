/*
 * Plays the home screen's part for eleven plugin objects, kept in slots that match their order
 * from top to bottom. Objects come from the library's class factory and get the fake screen as
 * their site; after that they are set up either from scheme elements or from saved streams. Events
 * then go straight to a slot's object, and the repaints it asks for collect in the fake screen
 * until they are taken by slot number. The group set lives in home data outside the objects, so
 * releasing the objects and releasing that data are separate steps.
 */
#include "band_host.h"

#include <string>

#include "contract/plugin_clsid.h"
#include "engine/refresh.h"
#include "engine/tab_sets.h"
#include "model/home_data.h"
#include "model/module_handle.h"
#include "platform/home.h"
#include "platform/host/device.h"
#include "platform/host/modules.h"
#include "platform/streams.h"
#include "platform/text.h"
#include "plugin/class_id.h"
#include "recent_programs_stand_in.h"

extern "C" const unsigned char TsResourceData[];
extern "C" const uint32_t TsResourceSize;
extern "C" HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out);

namespace tstest {

namespace {

constexpr std::u16string_view kPluginPath = u"\\Program Files\\Tamsel\\TamselShortcut.dll";

// Slot 0 gives pos="first", slot 10 pos="last", and slot 3 pos="middle" index="3". The extra text
// is pasted in unescaped, so it must be complete, quoted attributes.
std::string SlotElement(int slot, const std::string& extra) {
  std::string element =
      "<plugin clsid=\"" + platform::text::ToUtf8(TAMSEL_PLUGIN_CLSID_TEXT) + "\"";
  if (slot == kFirst) {
    element += " pos=\"first\"";
  } else if (slot == kLast) {
    element += " pos=\"last\"";
  } else {
    element += " pos=\"middle\" index=\"" + std::to_string(slot) + "\"";
  }
  return element + " " + extra + "/>";
}

}  // namespace

// The device and the screen are built from config_, which therefore has to stay declared before
// them in the class.
BandHost::BandHost(Screen screen)
    : config_(platform::device::StockConfig(screen.width, screen.height)),
      device_(config_),
      screen_(config_) {
  ts::SetPluginModule(
      platform::modules::RegisterBuiltin(kPluginPath, {TsResourceData, TsResourceSize}));
  RegisterRecentProgramsStandIn();
}

// Plugins go first, while the module and home data they were created with still exist. The release
// is repeated until HomeData() returns null, so none of it outlives this host.
BandHost::~BandHost() {
  ReleasePlugins();
  while (ts::HomeData()) ts::ReleaseHomeData();
  ts::SetPluginModule(nullptr);
  RemoveRecentProgramsStandIn();
}

// Empty slots are skipped, so this also works after a creation that stopped halfway, or when
// called twice. The site is taken away while the slot's reference still keeps the object alive.
// Handle, rectangle and last frame stay in the slot.
void BandHost::ReleasePlugins() {
  for (BandSlot& slot : slots_) {
    if (!slot.object) continue;
    slot.object->SetSite(nullptr);
    static_cast<IHomePlugin*>(slot.object)->Release();
    slot.object = nullptr;
  }
}

void BandHost::CreateObjects() {
  CreatePlugins();
  ASSERT_NE(ts::GetTabSet(u"data"), nullptr);
}

// A failed ASSERT returns from this function only; slots not yet reached keep a null object.
void BandHost::CreatePlugins() {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(DllGetClassObject(ts::PluginClassId(), IID_IClassFactory,
                              reinterpret_cast<void**>(factory.Put())),
            S_OK);
  for (int i = 0; i < kSlotCount; ++i) {
    IHomePlugin* plugin = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IHomePlugin, reinterpret_cast<void**>(&plugin)),
              S_OK);
    // The slot takes over the reference that CreateInstance returned; ReleasePlugins gives it
    // back.
    slots_[i].object = ts::PluginTamsel::From(plugin);
    // Handles run from 100 to 110, so a slot number passed by mistake as a handle matches no slot.
    slots_[i].handle = 100 + static_cast<uint32_t>(i);
    ASSERT_EQ(plugin->SetSite(static_cast<IHomePluginEnvironment2*>(&screen_)), S_OK);
  }
}

namespace {

// The returned pointer carries no reference: callers must not release it or use it after
// ReleasePlugins.
IPersistStream* PersistOf(ts::PluginTamsel& object) {
  void* out = nullptr;
  static_cast<IHomePlugin&>(object).QueryInterface(IID_IPersistStream, &out);
  auto* persist = static_cast<IPersistStream*>(out);
  persist->Release();  // the host's reference keeps the object
  return persist;
}

}  // namespace

std::vector<uint8_t> BandHost::SaveSlot(int slot) {
  ComPtr<IStream> stream = platform::streams::CreateMemoryStream();
  EXPECT_EQ(PersistOf(*slots_[slot].object)->Save(stream.Get(), 1), S_OK);
  return platform::streams::MemoryStreamBytes(stream.Get());
}

HRESULT BandHost::LoadSlot(int slot, std::vector<uint8_t> bytes) {
  ComPtr<IStream> stream = platform::streams::CreateMemoryStream(std::move(bytes));
  return PersistOf(*slots_[slot].object)->Load(stream.Get());
}

std::array<HRESULT, kSlotCount> BandHost::Restart() {
  std::array<std::vector<uint8_t>, kSlotCount> saved;
  // Every object is saved before the first is released, so all streams describe the same running
  // band.
  for (int i = 0; i < kSlotCount; ++i) saved[i] = SaveSlot(i);
  ReleasePlugins();
  CreatePlugins();
  std::array<HRESULT, kSlotCount> loaded{};
  // Loading takes the place of Initialize here; a failed load is recorded and the remaining slots
  // still load.
  for (int i = 0; i < kSlotCount; ++i) loaded[i] = LoadSlot(i, std::move(saved[i]));
  screen_.repaints.clear();
  return loaded;
}

ts::CTabSet& BandHost::Set() { return *ts::GetTabSet(u"data"); }

// Numbers have two digits: i = 12 appends '1' and '2', giving "Doc12.txt" for the caption "Doc".
// This holds up to n = 99. With n = 0 no file is written, so the caption may then contain
// characters a file name can't.
ts::CTab& BandHost::AddFileGroup(std::u16string_view caption, int n) {
  ts::CTab& group = Set().AddGroup();
  group.caption = caption;
  for (int i = 1; i <= n; ++i) {
    std::u16string name(caption);
    name += static_cast<char16_t>(u'0' + i / 10);
    name += static_cast<char16_t>(u'0' + i % 10);
    const std::u16string path = u"\\My Documents\\" + name + u".txt";
    device_.WriteFile(path, "text");
    group.AddRecord().target = path;
  }
  return group;
}

void BandHost::Initialize(std::string_view defaultAttributes,
                          const std::array<std::string, kSlotCount>& slotAttributes) {
  if (ts::CTabSet* set = ts::HomeData()->FindTabSet(u"data")) ts::RefreshGroupSet(*set);
  std::string text = "<home><default " + std::string(defaultAttributes) + "/>";
  // The elements follow the default element in slot order, which lets the loop below pair them
  // with slots by stepping through siblings.
  for (int i = 0; i < kSlotCount; ++i) text += SlotElement(i, slotAttributes[i]);
  text += "</home>";
  ComPtr<ISchemeElement> home;
  ASSERT_EQ(platform::home::LoadSchemeElement(platform::text::FromUtf8(text), home.Put()), S_OK);
  ComPtr<ISchemeElement> defaults;
  ASSERT_EQ(home->GetFirstChild(defaults.Put()), S_OK);
  ComPtr<ISchemeElement> element;
  ASSERT_EQ(defaults->GetNextSibling(element.Put()), S_OK);
  for (int i = 0; i < kSlotCount; ++i) {
    ASSERT_TRUE(element);
    ASSERT_EQ(slots_[i].object->Initialize(slots_[i].handle, element.Get(), defaults.Get()), S_OK);
    ComPtr<ISchemeElement> next;
    element->GetNextSibling(next.Put());
    element = std::move(next);
  }
  HomeEvent colours{};
  colours.kind = kEventColours;
  slots_[0].object->OnEvent(&colours);
  // Repaints asked for during setup are dropped, so a test's first TakeRepaints shows only what
  // the test caused.
  screen_.repaints.clear();
}

void BandHost::StartWithConfig(std::string_view tabsetXml) {
  // The file has to exist before CreateObjects asks for the set. The XML declaration is added
  // here, so the text passed in starts at its root element.
  device_.WriteFile(u"\\Program Files\\Tamsel\\data.xml",
                    "<?xml version='1.0'?>" + std::string(tabsetXml));
  CreateObjects();
  Initialize();
}

void BandHost::Layout() {
  int32_t top = 0;
  for (BandSlot& slot : slots_) {
    slot.object->GetHeight(&slot.height);
    int32_t selectable = 0;
    slot.object->GetSelectability(&selectable);
    slot.selectable = selectable != 0;
    // Each row starts where the previous one ended: heights 22, 48 and 27 give tops 0, 22 and 70.
    // A height of 0 leaves an empty rectangle and moves nothing below it.
    slot.rect = {0, top, config_.screenWidth, top + slot.height};
    top += slot.height;
  }
}

// Heights are asked for again first, so the rectangles match the current group. The default of -1
// equals no slot, which paints a frame without a selection.
void BandHost::Paint(int selectedSlot) {
  Layout();
  platform::graphics::DeviceContext dc(config_.screenWidth, config_.screenHeight);
  for (int i = 0; i < kSlotCount; ++i) {
    BandSlot& slot = slots_[i];
    // All slots draw through one device context; clearing its log before each keeps the earlier
    // slots' operations out of this slot's frame.
    dc.ClearFrameLog();
    HomeEvent paint{};
    paint.kind = kEventPaint;
    paint.dc = &dc;
    paint.selected = i == selectedSlot ? 1 : 0;
    paint.rect = {slot.rect.left, slot.rect.top, slot.rect.right, slot.rect.bottom};
    slot.object->OnEvent(&paint);
    slot.frame = dc.FrameLog();
  }
}

// Nothing is painted or laid out afterwards; a test that needs the new frame calls Paint itself.
void BandHost::Key(int slot, uint16_t key) {
  HomeEvent event{};
  event.kind = kEventKey;
  event.key = key;
  slots_[slot].object->OnEvent(&event);
}

void BandHost::Action(int slot) {
  HomeEvent event{};
  event.kind = kEventAction;
  slots_[slot].object->OnEvent(&event);
}

// Reads the frame stored by the last Paint, so keys or actions sent since then don't show.
std::vector<platform::graphics::FrameOp> BandHost::Ops(int slot,
                                                       platform::graphics::FrameOp::Kind kind) {
  std::vector<platform::graphics::FrameOp> ops;
  for (const auto& op : slots_[slot].frame) {
    if (op.kind == kind) ops.push_back(op);
  }
  return ops;
}

// A slot that asked twice is listed twice, and a handle belonging to no slot appears as -1.
std::vector<int> BandHost::TakeRepaints() {
  std::vector<int> asked;
  for (const auto& repaint : screen_.repaints) asked.push_back(SlotOfHandle(repaint.plugin));
  screen_.repaints.clear();
  return asked;
}

int BandHost::SlotOfHandle(uint32_t handle) const {
  for (int i = 0; i < kSlotCount; ++i) {
    if (slots_[i].handle == handle) return i;
  }
  return -1;
}

}  // namespace tstest
