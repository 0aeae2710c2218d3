/*
 * Parses dialog templates from the test module's resources and compares captions, fonts, styles
 * and controls with the expected values. Parse finds the resource and hands its bytes to
 * ParseDialogTemplate, and each test then reads the resulting structure. No dialog is opened; the
 * last test checks the step from dialog units to pixels by itself.
 */
#include "platform/host/dialog_template.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "platform/window_controls.h"
#include "tests/platform/windows/window_fixture.h"
#include "tests/platform/windows/window_test_ids.h"

namespace wintest {
namespace {

using platform::graphics::Rect;
using platform::modules::ResourceType;
using windows::DialogTemplate;

class DialogTemplateTest : public WindowTest {
 protected:
  // Gives nullopt both for an absent resource and for data the parser refuses, so callers assert
  // the result before using it.
  std::optional<DialogTemplate> Parse(uint32_t id) {
    const auto data = platform::modules::FindResource(module_, ResourceType::Dialog, id);
    if (!data) return std::nullopt;
    return windows::ParseDialogTemplate(*data);
  }
};

TEST_F(DialogTemplateTest, ClassicTemplateGivesCaptionFontAndEveryControlInOrder) {
  const std::optional<DialogTemplate> dialog = Parse(IDD_EDITOR);
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->extended);
  EXPECT_EQ(dialog->caption, u"Editor");
  EXPECT_EQ(dialog->units, (Rect{0, 0, 118, 106}));
  ASSERT_TRUE(dialog->font);
  EXPECT_EQ(dialog->font->face, u"Tahoma");
  EXPECT_EQ(dialog->font->height, 8);

  struct Expected {
    int id;
    // The atom is 0 where the template gives the class by name, as for IDC_HIDDEN; the class name
    // is filled in either way. Names are compared without regard to case.
    uint16_t atom;
    std::u16string_view className;
    std::u16string_view text;
    Rect units;
  };
  const Expected expected[] = {
      {0xFFFF, windows::kAtomStatic, u"Static", u"Caption", {4, 2, 114, 12}},
      {IDC_CAPTION, windows::kAtomEdit, u"Edit", u"", {4, 12, 114, 22}},
      {0xFFFF, windows::kAtomStatic, u"Static", u"Type", {4, 24, 114, 34}},
      {IDC_TYPE, windows::kAtomListBox, u"ListBox", u"", {4, 34, 114, 44}},
      {IDC_HIDDEN, 0, u"Edit", u"", {4, 46, 114, 56}},
      {IDC_CONFIRM, windows::kAtomButton, u"Button", u"Confirm before execute", {4, 58, 114, 68}},
      {IDC_BROWSE, windows::kAtomButton, u"Button", u"...", {102, 70, 114, 80}},
      {IDC_PLAIN_LABEL, windows::kAtomStatic, u"Static", u"lines", {4, 82, 44, 92}},
  };
  ASSERT_EQ(dialog->items.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const windows::DialogItemTemplate& item = dialog->items[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(item.id, expected[i].id);
    EXPECT_EQ(item.classAtom, expected[i].atom);
    EXPECT_TRUE(platform::text::EqualNoCase(item.className, expected[i].className));
    EXPECT_EQ(item.text, expected[i].text);
    EXPECT_EQ(item.units, expected[i].units);
  }
  // The indexes follow the table above: 5 is IDC_CONFIRM, 4 is IDC_HIDDEN. The mask leaves only
  // the button type, as other style bits share the value.
  EXPECT_EQ(dialog->items[5].style & windows::BS_TYPEMASK, windows::BS_AUTOCHECKBOX);
  EXPECT_EQ(dialog->items[4].style, windows::WS_CHILD | TEST_HIDDEN_EDIT_STYLE);
}

TEST_F(DialogTemplateTest, ExtendedTemplateGivesStylesFontWeightAndClassNames) {
  const std::optional<DialogTemplate> dialog = Parse(IDD_EXTENDED);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(dialog->extended);
  EXPECT_EQ(dialog->caption, u"Extended");
  // The last two numbers are the right and bottom edges, not a size: from (2, 3) to (120, 53) is
  // 118 by 50 units.
  EXPECT_EQ(dialog->units, (Rect{2, 3, 120, 53}));
  ASSERT_TRUE(dialog->font);
  EXPECT_EQ(dialog->font->height, 9);
  EXPECT_EQ(dialog->font->weight, 700);
  ASSERT_EQ(dialog->items.size(), 2u);
  EXPECT_EQ(dialog->items[0].id, IDC_SPIN);
  EXPECT_TRUE(platform::text::EqualNoCase(dialog->items[0].className, u"msctls_updown32"));
  EXPECT_EQ(dialog->items[0].style, windows::WS_CHILD | TEST_UPDOWN_STYLE);
  EXPECT_EQ(dialog->items[0].units, (Rect{0, 0, 0, 0}));
  EXPECT_EQ(dialog->items[1].id, IDC_CHECK_EX);
  EXPECT_EQ(dialog->items[1].classAtom, windows::kAtomButton);
}

TEST_F(DialogTemplateTest, ReportListAndIconControlsKeepTheirClassAndNumber) {
  const std::optional<DialogTemplate> list = Parse(IDD_LIST);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->items.size(), 1u);
  EXPECT_TRUE(platform::text::EqualNoCase(list->items[0].className, u"SysListView32"));
  EXPECT_EQ(list->items[0].style, uint32_t{TEST_LISTVIEW_STYLE});
  // A template that names no font gives an empty optional instead of a default font.
  EXPECT_FALSE(list->font);

  const std::optional<DialogTemplate> about = Parse(IDD_ABOUT);
  ASSERT_TRUE(about);
  ASSERT_EQ(about->items.size(), 2u);
  EXPECT_EQ(about->items[0].style & windows::SS_TYPEMASK, windows::SS_ICON);
  // An icon control refers to its icon by number, which is kept in textNumber, apart from the
  // text.
  EXPECT_EQ(about->items[0].textNumber, std::optional<uint16_t>(IDI_ABOUT));
}

TEST_F(DialogTemplateTest, DataCutShortAnywhereIsRefused) {
  const auto data = platform::modules::FindResource(module_, ResourceType::Dialog, IDD_EDITOR);
  ASSERT_TRUE(data);
  // Tries lengths 0, 7, 14 and so on, always short of the full size, so the cuts fall in different
  // fields.
  for (size_t length = 0; length < data->size(); length += 7) {
    EXPECT_FALSE(windows::ParseDialogTemplate(data->first(length))) << length;
  }
}

TEST_F(DialogTemplateTest, DialogUnitsBecomePixelsWithTheFixedBase) {
  // Both axes grow by one half: 118 units become 177 pixels and 106 become 159.
  EXPECT_EQ(windows::DialogUnitsToPixels({0, 0, 118, 106}), (Rect{0, 0, 177, 159}));
  EXPECT_EQ(windows::DialogUnitsToPixels({4, 12, 114, 22}), (Rect{6, 18, 171, 33}));
}

}  // namespace
}  // namespace wintest
