// A scheme in another encoding than UTF-8: the home screen reads it as its byte-order mark or its
// declaration says, and one applied with TSConfig shows the band in the scheme's own font face.
#include <gtest/gtest.h>

#include <fstream>

#include "emulator/home/scheme.h"
#include "phone_state.h"
#include "platform/com_runtime.h"
#include "support/encoded_text.h"

namespace {

using nlohmann::json;
using tstest::Encoding;

// U+00C4 is outside ASCII but inside ISO-8859-1, so each encoding used here can carry it, and its
// bytes differ between them: C4 in ISO-8859-1, C3 84 in UTF-8, C4 00 in UTF-16 with the little end
// first. A scheme read in the wrong encoding therefore gives another face.
constexpr char16_t kFace[] = u"\u00C4rial";

// Builds the text in UTF-16 whatever the declaration claims; Encode turns it into the bytes
// afterwards. The label goes in unescaped, so it must hold no quote, ampersand or angle bracket.
std::u16string SchemeText(std::u16string_view declaration, std::u16string_view label) {
  return std::u16string(declaration) + u"<home><default font-face=\"" + kFace +
         u"\" font-size=\"14\"/><plugin clsid=\"{A}\" label=\"" + std::u16string(label) +
         u"\"/></home>";
}

std::u16string Label(ISchemeElement* element) {
  BSTR value = nullptr;
  if (element->GetAttribute(u"label", &value) != S_OK) return u"<none>";
  const platform::com::UniqueBstr held(value);
  return {held.get(), platform::com::SysStringLen(held.get())};
}

TEST(SchemeEncoding, TheHomeScreenReadsASchemeAsItsMarkOrItsDeclarationSays) {
  // The labels go beyond what kFace needs: Japanese where the encoding has it, and U+00FF, the
  // last character of ISO-8859-1, where it does not. The UTF-8 case with a mark names no encoding
  // in its declaration, while the UTF-16 case without a mark has nothing but its declaration.
  const struct {
    const char* what;
    Encoding encoding;
    std::u16string_view declaration;
    std::u16string_view label;
  } cases[] = {
      {"UTF-8", Encoding::Utf8, u"<?xml version=\"1.0\" encoding=\"utf-8\"?>", u"Caf\u00E9 日本"},
      {"UTF-8 with a mark", Encoding::Utf8WithMark, u"<?xml version=\"1.0\"?>", u"Caf\u00E9 日本"},
      {"UTF-16 little end first", Encoding::Utf16LeWithMark,
       u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", u"Caf\u00E9 日本"},
      {"UTF-16 big end first", Encoding::Utf16BeWithMark,
       u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>", u"Caf\u00E9 日本"},
      {"UTF-16 without a mark", Encoding::Utf16Le, u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
       u"Caf\u00E9 日本"},
      {"ISO-8859-1", Encoding::Latin1, u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
       u"Caf\u00E9 \u00FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<tsemu::Scheme> scheme =
        tsemu::Scheme::FromText(tstest::Encode(SchemeText(c.declaration, c.label), c.encoding));
    ASSERT_TRUE(scheme);
    EXPECT_EQ(platform::text::FromUtf8(scheme->Defaults().attribute("font-face").value()), kFace);
    ASSERT_EQ(scheme->PluginElements().size(), 1u);
    // The plugin hears its element through the device's DOM with the same characters.
    const ComPtr<ISchemeElement> element = tsemu::SchemeElementOf(scheme->PluginElements()[0]);
    ASSERT_TRUE(element);
    EXPECT_EQ(Label(element.Get()), c.label);
  }
}

// The band's tab strip draws in the scheme's face: the face comes through TSConfig's copy and the
// home screen whole.
TEST(SchemeEncoding, ALatin1AndAUtf16SchemeAppliedWithTSConfigShowTheBandInTheirFace) {
  // Plain ASCII, so the face is the only text in the scheme that the choice of encoding can spoil.
  const std::u16string_view band =
      u"<plugin clsid=\"{837FC251-FE69-43ad-84E0-EBCEDEBA0884}\" name=\"clock\"/>"
      u"<plugin clsid=\"{79EFB752-CB70-446d-B317-499723482B3D}\" name=\"startmru\"/>";
  for (const char* screen : {"176x220", "240x320", "320x240"}) {
    for (const Encoding encoding : {Encoding::Latin1, Encoding::Utf16LeWithMark}) {
      const bool latin1 = encoding == Encoding::Latin1;
      SCOPED_TRACE(std::string(screen) + (latin1 ? " ISO-8859-1" : " UTF-16"));
      tstest::PhoneFolder phone({"--screen", screen});
      ASSERT_EQ(phone.init().exit, 0) << phone.init().err;
      // The choice between two literals of different lengths leaves a plain pointer, so the next
      // piece has to be a std::u16string for the + to join text.
      const std::u16string text = (latin1 ? u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                          : u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>") +
                                  std::u16string(u"<home><default font-face=\"") + kFace +
                                  u"\" font-size=\"14\"/>" + std::u16string(band) + u"</home>";
      // The stream is a temporary: it closes, and so flushes, at the end of this statement, before
      // the scheme is made the active one and TSConfig reads it.
      std::ofstream(phone.device() / "fs" / "Windows" / "Encoded.home.xml", std::ios::binary)
          << tstest::Encode(text, encoding);
      phone.OnDevice([] { tstest::PhoneFolder::SetSchemeValue(u"\\Windows\\Encoded.home.xml"); });
      // TSConfig preselects the active scheme; Apply puts the band on a copy of it.
      const tstest::ProcessResult apply =
          tstest::RunTsemu({"exec", phone.device().string(),
                            "\\Program Files\\Tamsel\\TSConfig.exe", "--keys", "soft1"});
      ASSERT_EQ(apply.exit, 0) << apply.err;

      const json state = phone.Run("");
      // This is the copy's path, not Encoded.home.xml, so the faces checked below have passed
      // through TSConfig's writing as well as the home screen's reading.
      ASSERT_EQ(state["home"]["scheme"], "\\Application Data\\Home\\TShortcut.home.xml");
      const json strip = tstest::PluginRect(state, "first");
      ASSERT_FALSE(strip.is_null());
      int tabs = 0;
      for (const json& op : state["frame"]) {
        if (op["op"] != "text" || !tstest::Inside(op, strip)) continue;
        EXPECT_EQ(op["font"]["face"], platform::text::ToUtf8(kFace)) << op["text"];
        ++tabs;
      }
      // Without this a strip that drew no text at all would pass, as the loop would have compared
      // nothing.
      EXPECT_GE(tabs, 2);
    }
  }
}

}  // namespace
