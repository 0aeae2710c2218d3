/*
 * Tests how XML provisioning documents are applied to the device's registry and what text is given
 * back. ProcessConfiguration takes a document, flags and a reply; the tests then read the registry
 * through StringValue or a Key to see what was really written. A document is applied whole or not
 * at all: success replies with the document itself, and a refusal marks the element at fault.
 * Documents for the Home provider also notify a listener when they are applied.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/provisioning.h"
#include "platform/provisioning.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "support/temp_device.h"

namespace {

namespace registry = platform::registry;
using platform::provisioning::kProcessDocument;
using platform::provisioning::ProcessConfiguration;

constexpr std::u16string_view kHomeKey = u"ControlPanel\\Home";

// The value goes into the XML as it stands, so a caller must escape it first, as the test of
// escaped text does.
std::u16string SchemeDocument(std::u16string_view value) {
  return u"<wap-provisioningdoc><characteristic type=\"Home\">"
         u"<characteristic type=\"HKCU\\ControlPanel\\Home\">"
         u"<parm name=\"Scheme\" value=\"" +
         std::u16string(value) +
         u"\" translation=\"install\"/></characteristic></characteristic></wap-provisioningdoc>";
}

class Provisioning : public ::testing::Test {
 protected:
  // The text of a value, or "<none>" when it is not there as a string.
  static std::u16string StringValue(std::u16string_view key, std::u16string_view name,
                                    registry::Root root = registry::Root::CurrentUser) {
    std::u16string text = u"<none>";
    if (auto k = registry::Key::Open(root, key)) k->GetString(name, text);
    return text;
  }

  tstest::TempDevice device_;
};

TEST_F(Provisioning, HomeDocumentSetsTheSchemeAndRepliesWithTheDocument) {
  std::u16string reply;
  const std::u16string document = SchemeDocument(u"\\Application Data\\Home\\TShortcut.home.xml");
  EXPECT_EQ(ProcessConfiguration(document, kProcessDocument, reply), S_OK);
  EXPECT_EQ(StringValue(kHomeKey, u"Scheme"), u"\\Application Data\\Home\\TShortcut.home.xml");
  EXPECT_EQ(reply, document);

  EXPECT_EQ(ProcessConfiguration(SchemeDocument(u""), kProcessDocument, reply), S_OK);
  EXPECT_EQ(StringValue(kHomeKey, u"Scheme"), u"") << "an empty value is a value too";
}

// The home screen hears of every home-screen document, also one that sets the value it already
// has; documents of other providers and refused ones are not its affair.
TEST_F(Provisioning, EveryAppliedHomeDocumentIsToldToTheHomeSettingsListener) {
  int told = 0;
  // The listener holds a reference to the local counter and outlives this call, so it has to be
  // removed before the test returns.
  platform::provisioning::SetHomeSettingsListener([&told] { ++told; });
  std::u16string reply;
  const std::u16string same = SchemeDocument(u"\\Windows\\Classic.home.xml");
  ASSERT_EQ(ProcessConfiguration(same, kProcessDocument, reply), S_OK);
  ASSERT_EQ(ProcessConfiguration(same, kProcessDocument, reply), S_OK);
  // The second document changes nothing in the registry and still counts, so the listener follows
  // applied documents rather than changed values.
  EXPECT_EQ(told, 2);
  ProcessConfiguration(
      u"<wap-provisioningdoc><characteristic type=\"Registry\">"
      u"<characteristic type=\"HKCU\\Software\"><parm name=\"A\" value=\"1\"/>"
      u"</characteristic></characteristic></wap-provisioningdoc>",
      kProcessDocument, reply);
  ProcessConfiguration(
      u"<wap-provisioningdoc><characteristic type=\"Home\">"
      u"<characteristic type=\"HKCU\\ControlPanel\\Home\"><parm name=\"Scheme\" "
      u"value=\"x\" datatype=\"float\"/></characteristic></characteristic>"
      u"</wap-provisioningdoc>",
      kProcessDocument, reply);
  ProcessConfiguration(same, 0, reply);
  // None of the three calls above may raise the count: the first goes to the Registry provider,
  // the second is refused for its float datatype, and the third lacks the process flag.
  EXPECT_EQ(told, 2);
  platform::provisioning::SetHomeSettingsListener(nullptr);
}

TEST_F(Provisioning, EscapedTextArrivesUnescaped) {
  std::u16string reply;
  ASSERT_EQ(ProcessConfiguration(SchemeDocument(u"\\A &amp; B\\&quot;x&lt;y&gt;.xml"),
                                 kProcessDocument, reply),
            S_OK);
  // The reader undoes the XML escapes once: &amp;amp; in the document would not be needed, as a
  // single &amp; already arrives as a plain ampersand.
  EXPECT_EQ(StringValue(kHomeKey, u"Scheme"), u"\\A & B\\\"x<y>.xml");
}

TEST_F(Provisioning, RegistryProviderWritesIntegersStringsAndNestedKeys) {
  std::u16string reply;
  // 4294967295 is the largest value of 32 bits. Text has digits but no datatype and is therefore
  // stored as a string. The inner characteristic names its key relative to the one around it, so
  // Sub\Deeper ends up below Software\Tamsel, with both levels created on the way.
  ASSERT_EQ(ProcessConfiguration(
                u"<wap-provisioningdoc>\n <characteristic type=\"Registry\">\n"
                u"  <characteristic type=\"HKEY_LOCAL_MACHINE\\Software\\Tamsel\">\n"
                u"   <parm name=\"Count\" value=\"4294967295\" datatype=\"integer\"/>\n"
                u"   <parm name=\"Text\" value=\"12\"/>\n"
                u"   <characteristic type=\"Sub\\Deeper\"><parm name=\"Flag\" value=\"0\" "
                u"datatype=\"integer\"/></characteristic>\n"
                u"  </characteristic>\n </characteristic>\n</wap-provisioningdoc>",
                kProcessDocument, reply),
            S_OK);
  const auto machine = registry::Root::LocalMachine;
  auto key = registry::Key::Open(machine, u"Software\\Tamsel");
  ASSERT_TRUE(key);
  uint32_t count = 0;
  EXPECT_EQ(key->GetDword(u"Count", count), registry::Status::Ok);
  EXPECT_EQ(count, 4294967295u);
  EXPECT_EQ(StringValue(u"Software\\Tamsel", u"Text", machine), u"12");
  // Starts at 1 so that reading 0 proves a stored value and not an untouched variable.
  uint32_t flag = 1;
  auto deeper = registry::Key::Open(machine, u"Software\\Tamsel\\Sub\\Deeper");
  ASSERT_TRUE(deeper);
  EXPECT_EQ(deeper->GetDword(u"Flag", flag), registry::Status::Ok);
  EXPECT_EQ(flag, 0u);
}

// Each document holds a good parm before the bad element, which must not be written either.
TEST_F(Provisioning, RefusesAWholeDocumentItCannotApplyAndPointsAtTheCulprit) {
  const std::u16string good = u"<parm name=\"Good\" value=\"written\"/>";
  // The three builders put the bad element at different depths: this one inside a registry key,
  // right after the good parm.
  const auto inHomeKey = [&](std::u16string_view bad) {
    return u"<wap-provisioningdoc><characteristic type=\"Registry\"><characteristic "
           u"type=\"HKCU\\ControlPanel\\Home\">" +
           good + std::u16string(bad) + u"</characteristic></characteristic></wap-provisioningdoc>";
  };
  // Here it follows the finished key but is still inside the Registry provider, where a key is
  // expected.
  const auto afterGoodKey = [&](std::u16string_view bad) {
    return u"<wap-provisioningdoc><characteristic type=\"Registry\"><characteristic "
           u"type=\"HKCU\\ControlPanel\\Home\">" +
           good + u"</characteristic>" + std::u16string(bad) +
           u"</characteristic></wap-provisioningdoc>";
  };
  // Here it follows the whole provider, at the top level, so even a completed provider must not
  // have been written.
  const auto afterGoodProvider = [&](std::u16string_view bad) {
    return u"<wap-provisioningdoc><characteristic type=\"Registry\"><characteristic "
           u"type=\"HKCU\\ControlPanel\\Home\">" +
           good + u"</characteristic></characteristic>" + std::u16string(bad) +
           u"</wap-provisioningdoc>";
  };
  // The marked text is what the reply must contain: the culprit's element name with -error added,
  // so a bad parm appears as parm-error with its attributes kept. The integer 4294967296 is one
  // more than 32 bits can hold.
  const struct {
    const char* what;
    std::u16string document;
    std::u16string_view marked;
  } cases[] = {
      {"unknown datatype", inHomeKey(u"<parm name=\"X\" value=\"1\" datatype=\"float\"/>"),
       u"<parm-error name=\"X\""},
      {"integer that is no number",
       inHomeKey(u"<parm name=\"X\" value=\"12a\" datatype=\"integer\"/>"), u"<parm-error"},
      {"integer beyond 32 bits",
       inHomeKey(u"<parm name=\"X\" value=\"4294967296\" datatype=\"integer\"/>"), u"<parm-error"},
      {"negative integer", inHomeKey(u"<parm name=\"X\" value=\"-1\" datatype=\"integer\"/>"),
       u"<parm-error"},
      {"unknown translation",
       inHomeKey(u"<parm name=\"X\" value=\"1\" translation=\"filesystem\"/>"), u"<parm-error"},
      {"parm without value", inHomeKey(u"<parm name=\"X\"/>"), u"<parm-error"},
      {"parm without name", inHomeKey(u"<parm value=\"1\"/>"), u"<parm-error"},
      {"unknown element in a key", inHomeKey(u"<nocharacteristic type=\"X\"/>"),
       u"<nocharacteristic-error"},
      {"subkey without a type",
       inHomeKey(u"<characteristic><parm name=\"X\" value=\"1\"/></characteristic>"),
       u"<characteristic-error>"},
      {"unknown root", afterGoodKey(u"<characteristic type=\"HKXX\\Software\"/>"),
       u"<characteristic-error type=\"HKXX"},
      {"parm directly in a provider", afterGoodKey(u"<parm name=\"X\" value=\"1\"/>"),
       u"<parm-error"},
      {"unknown provider", afterGoodProvider(u"<characteristic type=\"CertificateStore\"/>"),
       u"<characteristic-error type=\"CertificateStore\""},
      {"unknown top-level element", afterGoodProvider(u"<parm name=\"X\" value=\"1\"/>"),
       u"<parm-error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::u16string reply;
    EXPECT_EQ(ProcessConfiguration(c.document, kProcessDocument, reply), E_FAIL);
    EXPECT_NE(reply.find(c.marked), std::u16string::npos) << platform::text::ToUtf8(reply);
    // The cases share one device, so a good parm written by an earlier case would still be found
    // here.
    EXPECT_EQ(StringValue(kHomeKey, u"Good"), u"<none>");
  }
}

TEST_F(Provisioning, RefusesTextsThatAreNoProvisioningDocument) {
  // Text that does not parse gives E_INVALIDARG and an empty document as reply. Well-formed XML
  // with another root gives E_FAIL instead, and comes back with the root renamed to home-error and
  // its content unchanged.
  const struct {
    const char* what;
    std::u16string_view document;
    HRESULT status;
    std::u16string_view reply;
  } cases[] = {
      {"not well-formed", u"<wap-provisioningdoc><characteristic type=\"Home\">", E_INVALIDARG,
       u"<wap-provisioningdoc/>"},
      {"empty text", u"", E_INVALIDARG, u"<wap-provisioningdoc/>"},
      {"another document", u"<home><parm name=\"Scheme\" value=\"x\"/></home>", E_FAIL,
       u"<home-error><parm name=\"Scheme\" value=\"x\"/></home-error>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::u16string reply;
    EXPECT_EQ(ProcessConfiguration(c.document, kProcessDocument, reply), c.status);
    EXPECT_EQ(reply, c.reply);
  }
}

TEST_F(Provisioning, AppliesNothingWithoutTheProcessFlag) {
  std::u16string reply;
  // The document is the kind that succeeds elsewhere, so the missing flag alone causes the
  // refusal.
  EXPECT_EQ(ProcessConfiguration(SchemeDocument(u"\\x.xml"), 0, reply), E_INVALIDARG);
  EXPECT_EQ(StringValue(kHomeKey, u"Scheme"), u"<none>");
}

}  // namespace
