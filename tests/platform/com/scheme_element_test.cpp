#include "platform/scheme_element.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/com_runtime.h"

namespace {

using platform::com::SysStringLen;
using platform::com::UniqueBstr;
using platform::home::LoadSchemeElement;

ComPtr<ISchemeElement> Load(std::u16string_view xml) {
  ComPtr<ISchemeElement> element;
  EXPECT_EQ(LoadSchemeElement(xml, element.Put()), S_OK);
  return element;
}

std::u16string Take(BSTR text) {
  const UniqueBstr held(text);
  return {held.get(), SysStringLen(held.get())};
}

std::u16string Name(ISchemeElement* element) {
  BSTR name = nullptr;
  EXPECT_EQ(element->GetName(&name), S_OK);
  return Take(name);
}

std::optional<std::u16string> Attribute(ISchemeElement* element, const char16_t* name) {
  BSTR value = nullptr;
  const HRESULT result = element->GetAttribute(name, &value);
  if (result == S_FALSE) {
    EXPECT_EQ(value, nullptr);
    return std::nullopt;
  }
  EXPECT_EQ(result, S_OK);
  return Take(value);
}

std::u16string Xml(ISchemeElement* element) {
  BSTR xml = nullptr;
  EXPECT_EQ(element->GetXml(&xml), S_OK);
  return Take(xml);
}

std::vector<std::u16string> ChildNames(ISchemeElement* parent) {
  std::vector<std::u16string> names;
  ComPtr<ISchemeElement> child;
  HRESULT step = parent->GetFirstChild(child.Put());
  while (step == S_OK) {
    names.push_back(Name(child.Get()));
    ComPtr<ISchemeElement> next;
    step = child->GetNextSibling(next.Put());
    child = next;
  }
  EXPECT_EQ(step, S_FALSE);
  EXPECT_FALSE(child);
  return names;
}

TEST(SchemeElement, AttributesReadExactlyByNameWithTheirTextDecoded) {
  const ComPtr<ISchemeElement> plugin = Load(
      u"<plugin height=\"30\" empty=\"\" label=\"a &amp; &lt;b&gt; &#x263A;\" "
      u"Face=\"\u00e9t\u00e9\"/>");
  EXPECT_EQ(Name(plugin.Get()), u"plugin");
  EXPECT_EQ(Attribute(plugin.Get(), u"height"), u"30");
  EXPECT_EQ(Attribute(plugin.Get(), u"empty"), u"");
  EXPECT_EQ(Attribute(plugin.Get(), u"label"), u"a & <b> \u263A");
  EXPECT_EQ(Attribute(plugin.Get(), u"Face"), u"\u00e9t\u00e9");
  EXPECT_EQ(Attribute(plugin.Get(), u"face"), std::nullopt) << "names match exactly";
  EXPECT_EQ(Attribute(plugin.Get(), u"width"), std::nullopt);
}

// The home screen hands over characters, already decoded from the scheme's file: a declaration
// in the text names the file's encoding, not the text's.
TEST(SchemeElement, ATextIsReadAsItsCharactersWhateverItsDeclarationNames) {
  for (const std::u16string_view declaration : {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
                                                u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"}) {
    const ComPtr<ISchemeElement> home =
        Load(std::u16string(declaration) + u"<home font-face=\"\u00C4rial \u65E5\"/>");
    EXPECT_EQ(Attribute(home.Get(), u"font-face"), u"\u00C4rial \u65E5");
  }
}

TEST(SchemeElement, ChildrenWalkVisitsElementsOnlyInDocumentOrder) {
  const ComPtr<ISchemeElement> home = Load(
      u"<?xml version=\"1.0\"?><!-- scheme --><home>text<default/><!-- note --><?pi data?>"
      u"<plugin><mru/></plugin> <plugin/></home>");
  EXPECT_EQ(Name(home.Get()), u"home");
  EXPECT_EQ(ChildNames(home.Get()),
            (std::vector<std::u16string>{u"default", u"plugin", u"plugin"}));
  ComPtr<ISchemeElement> defaults;
  ASSERT_EQ(home->GetFirstChild(defaults.Put()), S_OK);
  EXPECT_TRUE(ChildNames(defaults.Get()).empty());
}

TEST(SchemeElement, AChildStaysReadableAfterItsDocumentElementIsReleased) {
  ComPtr<ISchemeElement> home = Load(u"<home><plugin name=\"kept\"><mru/></plugin></home>");
  ComPtr<ISchemeElement> plugin;
  ASSERT_EQ(home->GetFirstChild(plugin.Put()), S_OK);
  home.Reset();
  EXPECT_EQ(Attribute(plugin.Get(), u"name"), u"kept");
  EXPECT_EQ(ChildNames(plugin.Get()), std::vector<std::u16string>{u"mru"});
}

TEST(SchemeElement, XmlTextIsTheElementWithAllInsideItAndLoadsAgainAsTheSame) {
  const std::u16string plugin =
      u"<plugin a=\"&quot;x&quot; &amp; y\"><background b=\"0\"/>  text &lt; more<![CDATA[<raw>]]>"
      u"<!--c--></plugin>";
  const ComPtr<ISchemeElement> home = Load(u"<home><default/>" + plugin + u"</home>");
  ComPtr<ISchemeElement> defaults;
  ComPtr<ISchemeElement> element;
  ASSERT_EQ(home->GetFirstChild(defaults.Put()), S_OK);
  ASSERT_EQ(defaults->GetNextSibling(element.Put()), S_OK);
  const std::u16string xml = Xml(element.Get());
  EXPECT_EQ(xml, plugin);
  EXPECT_EQ(Xml(Load(xml).Get()), xml);
}

TEST(SchemeElement, LoadRefusesTextsThatHoldNoElement) {
  for (const std::u16string_view text :
       {u"", u"<home>", u"<home></plugin>", u"plain text", u"<?xml version=\"1.0\"?><!-- -->"}) {
    ISchemeElement* element = reinterpret_cast<ISchemeElement*>(1);
    EXPECT_EQ(LoadSchemeElement(text, &element), E_INVALIDARG)
        << std::string(text.begin(), text.end());
    EXPECT_EQ(element, nullptr);
  }
  EXPECT_EQ(LoadSchemeElement(u"<home/>", nullptr), E_POINTER);
}

TEST(SchemeElement, NullArgumentsAreRefusedAndOutPointersCleared) {
  const ComPtr<ISchemeElement> element = Load(u"<plugin a=\"1\"/>");
  EXPECT_EQ(element->GetName(nullptr), E_POINTER);
  EXPECT_EQ(element->GetAttribute(u"a", nullptr), E_POINTER);
  EXPECT_EQ(element->GetFirstChild(nullptr), E_POINTER);
  EXPECT_EQ(element->GetNextSibling(nullptr), E_POINTER);
  EXPECT_EQ(element->GetXml(nullptr), E_POINTER);
  BSTR value = platform::com::SysAllocString(u"stale");
  BSTR stale = value;
  EXPECT_EQ(element->GetAttribute(nullptr, &value), E_INVALIDARG);
  EXPECT_EQ(value, nullptr);
  platform::com::SysFreeString(stale);

  ComPtr<IUnknown> unknown;
  EXPECT_EQ(element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(unknown.Put())), S_OK);
  EXPECT_EQ(static_cast<void*>(unknown.Get()), static_cast<void*>(element.Get()));
  void* other = nullptr;
  EXPECT_EQ(element->QueryInterface(IID_IStream, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
}

}  // namespace
