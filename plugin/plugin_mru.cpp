// The recently-used-programs plugin that a row hosts for groups of kind recent: which object hosts
// it, its creation with this object as its site, and the scheme document it is initialised from.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/row_layout.h"
#include "model/tab.h"
#include "platform/com_runtime.h"
#include "platform/home.h"
#include "platform/system.h"
#include "platform/text.h"
#include "plugin/plugin_tamsel.h"
#include "plugin/scheme_element.h"

namespace ts {

namespace {

// In-process server or local server.
constexpr uint32_t kServerContexts = 5;

// The placeholders in order: font-face, font-size, font-weight, the plugin's class, icon-size,
// max-buttons, and the caption element (or nothing).
constexpr std::u16string_view kDocumentTemplate =
    u"<?xml version=\"1.0\"?><home><default font-face=\"%s\" font-size=\"%s\" font-weight=\"%s\" "
    u"padding-left=\"4\" padding-right=\"4\" padding-top=\"2\" bgcolor=\"transparent\" "
    u"fgcolor=\"COLOR_HOMETEXT\"><format state=\"selected\" fgcolor=\"COLOR_HOMEHIGHLIGHTTEXT\"/>"
    u"</default><plugin clsid=\"%s\" name=\"startmru\">"
    u"<background b-border-width=\"0\"/><mru icon-size=\"%d\" x=\"0\" y=\"0\" max-buttons=\"%d\"/>"
    u"%s</plugin></home>";
// The document's buffer holds this many characters and its terminator.
constexpr size_t kMaxDocumentLength = 511;

constexpr int32_t kWideScreenWidth = 320;
constexpr int32_t kSmallIconSize = 16;
constexpr int32_t kLargeIconSize = 32;

// The template with each placeholder replaced by the next value, in order.
std::u16string FillTemplate(std::initializer_list<std::u16string_view> values) {
  std::u16string text;
  auto value = values.begin();
  for (size_t at = 0; at < kDocumentTemplate.size(); ++at) {
    const bool placeholder = kDocumentTemplate[at] == u'%' && at + 1 < kDocumentTemplate.size();
    if (placeholder && value != values.end()) {
      text += *value++;
      ++at;
    } else {
      text += kDocumentTemplate[at];
    }
  }
  return text;
}

std::u16string Decimal(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Characters XML cannot carry at all (most control characters, halves of surrogate pairs without
// their other half, the two non-characters) are left out rather than break the document.
bool IsXmlChar(char16_t c) {
  if (c < 0x20) return c == u'\t' || c == u'\n' || c == u'\r';
  return c != 0xFFFE && c != 0xFFFF;
}

std::u16string_view EntityOf(char16_t c) {
  switch (c) {
    case u'&':
      return u"&amp;";
    case u'<':
      return u"&lt;";
    case u'>':
      return u"&gt;";
    case u'"':
      return u"&quot;";
    default:
      return {};
  }
}

// The value as the text of a quoted attribute, so that no value can end the attribute or add
// markup. Only as much of it as fits in room characters once escaped; an escape or a surrogate
// pair is never cut in two.
std::u16string AttributeText(std::u16string_view value, size_t room) {
  std::u16string text;
  for (size_t at = 0; at < value.size(); ++at) {
    const char16_t c = value[at];
    std::u16string piece;
    if (platform::text::IsHighSurrogate(c) && at + 1 < value.size() &&
        platform::text::IsLowSurrogate(value[at + 1])) {
      piece = value.substr(at++, 2);
    } else if (platform::text::IsHighSurrogate(c) || platform::text::IsLowSurrogate(c) ||
               !IsXmlChar(c)) {
      continue;
    } else if (const std::u16string_view entity = EntityOf(c); !entity.empty()) {
      piece = entity;
    } else {
      piece = c;
    }
    if (text.size() + piece.size() > room) break;
    text += piece;
  }
  return text;
}

int32_t Scaled(int32_t value, bool wide) { return wide ? value * 240 / 320 : value; }

std::u16string CaptionElement(int32_t x, int32_t y) {
  return u"<appname x=\"" + Decimal(x) + u"\" y=\"" + Decimal(y) + u"\"/>";
}

const CTab* FirstRecentGroup(const CTabSet& set) {
  for (const CTab* group : set.groups) {
    if (group->kind == kTabRecent) return group;
  }
  return nullptr;
}

}  // namespace

// In tabset mode the first row always hosts the plugin, so that it is ready whenever a recent
// group becomes current; in multiline mode the row of a recent group does.
bool PluginTamsel::NeedsMruHost() const {
  if (!tabSet_ || GetRole() != PluginRole::Row) return false;
  if (tabSet_->settings.mode == kModeTabset) return params_->block.index == 1;
  const CTab* group = GetSliceGroup();
  return tabSet_->settings.mode == kModeMultiline && group && group->kind == kTabRecent;
}

HRESULT PluginTamsel::CreateMruHost() {
  ReleaseMruHost();
  const auto clsid = platform::com::ParseGuid(kRecentProgramsPluginClsid);
  if (!clsid) return E_FAIL;
  // Only whether an object came back counts; the creation's own result is not looked at.
  platform::com::CoCreateInstance(*clsid, nullptr, kServerContexts, IID_IHomePlugin,
                                  reinterpret_cast<void**>(hosted_.Put()));
  if (!hosted_) return E_FAIL;
  // The hosted plugin's site is this object, which passes its calls on to the home screen.
  ComPtr<IHomePluginEnvironment2> site;
  QueryInterface(IID_IHomePluginEnvironment2, reinterpret_cast<void**>(site.Put()));
  hosted_->SetSite(site.Get());
  site.Reset();
  return InitMruHost();
}

void PluginTamsel::ReleaseMruHost() {
  if (!hosted_) return;
  hosted_->SetSite(nullptr);
  hosted_.Reset();
}

HRESULT PluginTamsel::InitMruHost() {
  if (!hosted_ || !tabSet_) return E_FAIL;
  // A text that does not parse leaves no "home" element, which the walk below finds out.
  ComPtr<ISchemeElement> home;
  platform::home::LoadSchemeElement(MruDocument(), home.Put());
  if (!SchemeNameIs(home.Get(), u"home")) return E_FAIL;
  const ComPtr<ISchemeElement> defaults = LastSchemeChildNamed(home.Get(), u"default");
  const ComPtr<ISchemeElement> plugin = LastSchemeChildNamed(home.Get(), u"plugin");
  if (!defaults || !plugin) return E_FAIL;
  return hosted_->Initialize(pluginHandle_, plugin.Get(), defaults.Get());
}

std::u16string PluginTamsel::MruDocument() const {
  if (!tabSet_) return {};
  const CTabSet& set = *tabSet_;
  const bool wide =
      platform::system::GetMetric(platform::system::Metric::ScreenWidth) == kWideScreenWidth;
  const bool small = UsesSmallIcons(set);
  const int32_t iconSize = small ? kSmallIconSize : kLargeIconSize;

  const CTab* recent = FirstRecentGroup(set);
  const int32_t captionPosition = recent ? GetCaptionPosition(*recent) : kAppnameHide;
  const int32_t visible = recent ? GetVisibleIcons(*recent) : 0;
  int32_t maxButtons = 0;
  std::u16string caption;
  if (recent && visible != 0 && captionPosition == kAppnameRight) {
    caption = CaptionElement(Scaled((iconSize + 2) * visible, wide), 0);
    maxButtons = visible;
  } else {
    maxButtons = small ? (wide ? 12 : 9) : (wide ? 6 : 5);
    if (captionPosition == kAppnameBottom) caption = CaptionElement(0, Scaled(iconSize, wide));
  }

  const std::u16string fontSize = wide ? u"10.5" : u"14";
  const std::u16string icons = Decimal(iconSize);
  const std::u16string buttons = Decimal(maxButtons);
  // The font texts come from the scheme; they share what room the rest of the document leaves,
  // the face first, though never more than half of it while the weight needs the rest.
  const auto document = [&](std::u16string_view face, std::u16string_view weight) {
    return FillTemplate(
        {face, fontSize, weight, kRecentProgramsPluginClsid, icons, buttons, caption});
  };
  const size_t fixed = document(u"", u"").size();
  const size_t room = fixed < kMaxDocumentLength ? kMaxDocumentLength - fixed : 0;
  const size_t weightNeeds = AttributeText(params_->fontWeight, room).size();
  const size_t faceRoom = room - std::min(weightNeeds, room / 2);
  const std::u16string face = AttributeText(params_->fontFace, faceRoom);
  const std::u16string weight = AttributeText(params_->fontWeight, room - face.size());
  return document(face, weight);
}

}  // namespace ts
