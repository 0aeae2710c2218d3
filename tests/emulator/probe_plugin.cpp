// A home-screen plugin for the emulator's tests, built as a device module. Its element sets what
// it reports ("height", "selectable", "grow" on each action), how it shows ("label", "color") and
// the yes-or-no question it asks in a message box on each action ("ask"), and the home-screen
// scheme each action makes the active one ("set-scheme"), as an installer would.
// It paints its area in its colour and writes "label:events" over it, the events being every call
// of the home screen it saw (paints aside), so the frame log tells a test what reached it; after a
// key or an action it asks for a repaint (with a new layout when it grows). Its
// stream carries all of that, so a restored probe goes on where the cached one stopped.
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/com_runtime.h"
#include "platform/graphics.h"
#include "platform/home.h"
#include "platform/home_plugin_base.h"
#include "platform/modules.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/windows.h"
#include "probe_plugin_ids.h"

namespace {

platform::modules::Module* self = nullptr;
int objects = 0;

CLSID ProbeClsid() { return *platform::com::ParseGuid(u"" PROBE_PLUGIN_CLSID); }

// The attribute's text; nullopt when the element has no such attribute.
std::optional<std::string> Attribute(ISchemeElement* element, const char16_t* name) {
  BSTR value = nullptr;
  if (!element || element->GetAttribute(name, &value) != S_OK) return std::nullopt;
  const platform::com::UniqueBstr text(value);
  return platform::text::ToUtf8({text.get(), platform::com::SysStringLen(text.get())});
}

// "1", "true", "yes" and the like.
bool IsYes(const std::string& text) {
  return !text.empty() && std::string_view("1tTyY").find(text[0]) != std::string_view::npos;
}

class ProbePlugin final : public platform::home::HomePluginBase<IPersistStream> {
 public:
  ProbePlugin() { ++objects; }

  HRESULT Initialize(uint32_t plugin, ISchemeElement* element, ISchemeElement*) override {
    handle_ = plugin;
    height_ = std::atoi(Attribute(element, u"height").value_or("30").c_str());
    grow_ = std::atoi(Attribute(element, u"grow").value_or("0").c_str());
    selectable_ = IsYes(Attribute(element, u"selectable").value_or("true"));
    label_ = Attribute(element, u"label").value_or("probe");
    colourText_ = Attribute(element, u"color").value_or("#808080");
    question_ = Attribute(element, u"ask").value_or("");
    const std::optional<std::string> scheme = Attribute(element, u"set-scheme");
    schemeOnAction_ = scheme ? std::string(kSchemeMark) + *scheme : "";
    Note("init");
    return S_OK;
  }
  HRESULT GetHeight(int32_t* height) override {
    *height = height_;
    return S_OK;
  }
  HRESULT GetSelectability(int32_t* selectable) override {
    *selectable = selectable_ ? 1 : 0;
    return S_OK;
  }
  HRESULT OnEvent(HomeEvent* event) override {
    switch (event->kind) {
      case kEventKey:
        Note("key" + std::to_string(event->key));
        Repaint();
        break;
      case kEventAction:
        Note("action");
        if (grow_ > 0) height_ += grow_;
        if (!question_.empty()) Ask();
        if (!schemeOnAction_.empty()) SetScheme();
        Repaint();
        break;
      case kEventPaint:
        Paint(*event);
        break;
      case kEventColours:
        Note("colours");
        ResolveColour();
        break;
      case kEventSelectionGained:
        Note("gained");
        break;
      case kEventSelectionLost:
        Note("lost");
        break;
      default:
        break;
    }
    return S_OK;
  }

  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = ProbeClsid();
    return S_OK;
  }
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Save(IStream* stream, int32_t) override {
    Note("saved");
    std::ostringstream out;
    out << handle_ << ' ' << height_ << ' ' << grow_ << ' ' << selectable_ << '\n'
        << label_ << '\n'
        << colourText_ << '\n'
        << question_ << '\n'
        << schemeOnAction_ << '\n'
        << log_;
    const std::string bytes = out.str();
    const auto size = static_cast<ULONG>(bytes.size());
    ULONG written = 0;
    if (FAILED(stream->Write(&size, sizeof size, &written)) || written != sizeof size)
      return E_FAIL;
    if (FAILED(stream->Write(bytes.data(), size, &written)) || written != size) return E_FAIL;
    return S_OK;
  }
  HRESULT Load(IStream* stream) override {
    ULONG size = 0;
    ULONG read = 0;
    if (FAILED(stream->Read(&size, sizeof size, &read)) || read != sizeof size) return E_FAIL;
    std::string bytes(size, '\0');
    if (FAILED(stream->Read(bytes.data(), size, &read)) || read != size) return E_FAIL;
    std::istringstream in(bytes);
    in >> handle_ >> height_ >> grow_ >> selectable_;
    in.ignore(1);
    std::getline(in, label_);
    std::getline(in, colourText_);
    std::getline(in, question_);
    std::getline(in, schemeOnAction_);
    std::getline(in, log_, '\0');
    Note("loaded");
    ResolveColour();
    return S_OK;
  }
  HRESULT GetSizeMax(uint64_t* size) override {
    *size = 0;
    return S_OK;
  }

 private:
  ~ProbePlugin() override { --objects; }

  // The box runs its own loop until it is answered; the answer goes into the log.
  void Ask() {
    const int answer = platform::windows::MessageBox(nullptr, platform::text::FromUtf8(question_),
                                                     u"", platform::ui::MB_YESNO);
    Note("answer" + std::to_string(answer));
  }

  // What an installer does when it applies a scheme: the home screen is to follow on its own.
  void SetScheme() {
    auto key = platform::registry::Key::Create(platform::registry::Root::CurrentUser,
                                               u"ControlPanel\\Home");
    if (key) key->SetString(u"Scheme", platform::text::FromUtf8(schemeOnAction_.substr(1)));
  }

  void Note(const std::string& what) { log_ += (log_.empty() ? "" : " ") + what; }

  void ResolveColour() {
    if (!Environment()) return;
    const std::u16string text = platform::text::FromUtf8(colourText_);
    platform::com::UniqueBstr bstr(platform::com::SysAllocString(text.c_str()));
    Environment()->GetColour(handle_, bstr.get(), &colour_);
  }

  // A new height needs a new layout; anything else only a new paint.
  void Repaint() {
    if (Environment()) Environment()->InvalidatePlugin(handle_, grow_ > 0 ? 1 : 0);
  }

  void Paint(const HomeEvent& event) {
    const auto area = platform::graphics::Rect::From(event.rect);
    event.dc->FillSolid(area, colour_);
    const std::string text = label_ + (event.selected ? "*" : "") + ":" + log_;
    event.dc->DrawText(platform::text::FromUtf8(text), area,
                       platform::graphics::DT_SINGLELINE | platform::graphics::DT_NOPREFIX);
  }

  uint32_t handle_ = 0;
  int32_t height_ = 30;
  int32_t grow_ = 0;
  bool selectable_ = true;
  std::string label_;
  std::string colourText_;
  std::string question_;
  // The "Scheme" value an action writes, after kSchemeMark; empty when it writes none.
  static constexpr const char* kSchemeMark = ">";
  std::string schemeOnAction_;
  COLORREF colour_ = kNoColour;
  std::string log_;
};

class ProbeFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(const IID& iid, void** out) override {
    if (iid != IID_IUnknown && iid != IID_IClassFactory) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IClassFactory*>(this);
    return S_OK;
  }
  // The factory is a static object of the module and is never deleted.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** out) override {
    return platform::home::CreateHomePlugin<ProbePlugin>(outer, iid, out);
  }
  HRESULT LockServer(int32_t) override { return S_OK; }
};

ProbeFactory factory;

}  // namespace

extern "C" bool TsModuleEntry(platform::modules::Module* module, uint32_t reason) {
  if (reason == platform::modules::kProcessAttach) self = module;
  return true;
}

extern "C" HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** out) {
  if (clsid != ProbeClsid()) {
    *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  return factory.QueryInterface(iid, out);
}

extern "C" HRESULT DllCanUnloadNow() { return objects == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT DllRegisterServer() {
  auto key = platform::registry::Key::Create(platform::registry::Root::ClassesRoot,
                                             u"CLSID\\" PROBE_PLUGIN_CLSID u"\\InprocServer32");
  if (!key ||
      key->SetString(u"", platform::modules::FileName(self)) != platform::registry::Status::Ok) {
    return E_FAIL;
  }
  return S_OK;
}
