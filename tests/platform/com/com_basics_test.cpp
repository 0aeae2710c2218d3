#include <gtest/gtest.h>

#include "platform/com_runtime.h"
#include "platform/text.h"

namespace {

using namespace platform::com;

constexpr GUID kHomePlugin = {
    0x7F0C58E9, 0x4F30, 0x47BB, {0x96, 0x93, 0xD7, 0x78, 0xE9, 0x99, 0xC4, 0x33}};

TEST(GuidTest, RegistryFormRoundTripsInUpperCase) {
  EXPECT_EQ(FormatGuid(kHomePlugin), u"{7F0C58E9-4F30-47BB-9693-D778E999C433}");
  EXPECT_EQ(ParseGuid(FormatGuid(kHomePlugin)), kHomePlugin);
  const GUID allBits = {
      0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  EXPECT_EQ(ParseGuid(FormatGuid(allBits)), allBits);
}

TEST(GuidTest, ParsingIgnoresCase) {
  EXPECT_EQ(ParseGuid(u"{7f0c58e9-4f30-47bb-9693-d778e999c433}"), kHomePlugin);
  EXPECT_EQ(ParseGuid(u"{79EFB752-CB70-446d-B317-499723482B3D}"),
            (GUID{0x79EFB752, 0xCB70, 0x446D, {0xB3, 0x17, 0x49, 0x97, 0x23, 0x48, 0x2B, 0x3D}}));
}

TEST(GuidTest, RejectsOtherForms) {
  for (const char16_t* text : {
           u"",
           u"7F0C58E9-4F30-47BB-9693-D778E999C433",     // no braces
           u"{7F0C58E9-4F30-47BB-9693-D778E999C433",    // no closing brace
           u"(7F0C58E9-4F30-47BB-9693-D778E999C433)",   // other brackets
           u"{7F0C58E9-4F30-47BB-9693-D778E999C43}",    // a digit short
           u"{7F0C58E9-4F30-47BB-9693-D778E999C4333}",  // a digit too many
           u"{7F0C58E94-F30-47BB-9693-D778E999C433}",   // dash misplaced
           u"{7F0C58E9-4F30-47BB-9693+D778E999C433}",   // not a dash
           u"{7F0C58E9-4F30-47BB-9693-D778E999C43G}",   // not hex
           u"{ 7F0C58E9-4F30-47BB-9693-D778E999C43}",   // space
       }) {
    EXPECT_EQ(ParseGuid(text), std::nullopt) << platform::text::ToUtf8(text);
  }
}

TEST(BstrTest, KeepsItsLengthAndTerminator) {
  UniqueBstr text(SysAllocString(u"COLOR_HOMETEXT"));
  ASSERT_TRUE(text);
  EXPECT_EQ(SysStringLen(text.get()), 14u);
  EXPECT_EQ(std::u16string(text.get()), u"COLOR_HOMETEXT");
}

TEST(BstrTest, LengthFormCopiesEmbeddedZerosAndZeroFillsWithoutText) {
  UniqueBstr copied(SysAllocStringLen(u"a\0b", 3));
  EXPECT_EQ(SysStringLen(copied.get()), 3u);
  EXPECT_EQ(std::u16string(copied.get(), 3), std::u16string(u"a\0b", 3));
  EXPECT_EQ(copied.get()[3], u'\0');

  UniqueBstr blank(SysAllocStringLen(nullptr, 4));
  EXPECT_EQ(SysStringLen(blank.get()), 4u);
  EXPECT_EQ(std::u16string(blank.get(), 5), std::u16string(5, u'\0'));
}

TEST(BstrTest, EmptyAndNullStrings) {
  UniqueBstr empty(SysAllocString(u""));
  ASSERT_TRUE(empty);
  EXPECT_EQ(SysStringLen(empty.get()), 0u);
  EXPECT_EQ(empty.get()[0], u'\0');
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(CoInitializeTest, FirstCallOnAThreadSucceedsAndRepeatsAreCounted) {
  EXPECT_EQ(CoInitialize(), S_OK);
  EXPECT_EQ(CoInitialize(), S_FALSE);
  CoUninitialize();
  EXPECT_EQ(CoInitialize(), S_FALSE);
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(CoInitialize(), S_OK);
  CoUninitialize();
}

}  // namespace
