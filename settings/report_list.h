// The report lists of the settings (group list, shortcut list, file list): virtual list views
// whose rows the dialog supplies when they are shown, with a key filter that hands the keys of
// the dialog's commands to the dialog.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/modules.h"
#include "platform/window_controls.h"
#include "platform/windows.h"

namespace ts {

// Full-row selection, without horizontal scrolling, on the shaded background.
constexpr uint32_t kReportListStyle = platform::windows::LVS_EX_FULLROWSELECT |
                                      platform::windows::LVS_EX_NOHSCROLL |
                                      platform::windows::LVS_EX_GRADIENT;

// A column: its header string and its width in pixels on each class of screen.
struct ReportColumn {
  uint32_t headerId;
  int32_t width240;  // 240 pixels wide
  int32_t width320;  // 320 pixels wide
  int32_t widthOther;
};

// The replacement procedure of every report list. The list wants all keys; key presses and
// releases of the digits, star, hash, Back, backspace, Enter, Left and Right go to its dialog
// instead of to the list, everything else to the list's own procedure.
intptr_t ListKeyFilter(platform::windows::Window* list, uint32_t message, uintptr_t wParam,
                       intptr_t lParam);
// Puts ListKeyFilter in place of the list's procedure.
void InstallListKeyFilter(platform::windows::Window* list);

// The list filling its dialog's client area, without repainting.
void FitListToDialog(platform::windows::Window* dialog, platform::windows::Window* list);
// Inserts the columns left-aligned, with the width of the screen the device has.
void InsertReportColumns(platform::modules::Module* instance, platform::windows::Window* list,
                         std::span<const ReportColumn> columns);
// Shows `count` rows; a list with rows and no focused row gets the first one focused.
void RefreshReportList(platform::windows::Window* list, int32_t count);

// The focused row, or -1.
int32_t GetFocusedRow(platform::windows::Window* list);
// Gives the row the focus and the selection and scrolls it wholly into view. A negative row
// (only ever asked for on an empty list) does nothing.
void SelectRow(platform::windows::Window* list, int32_t row);
void RedrawRow(platform::windows::Window* list, int32_t row);

// Greys what needs a focused row: Edit and Delete without one, Move Up on the first row, Move
// Down on the last.
void GreyRowCommands(platform::windows::Menu* menu, int32_t focusedRow, int32_t rowCount);

// The number a list shows for a row: the row index plus 1.
std::u16string RowNumberText(int32_t row);
// Answers a row text request with the text, cut to the list's buffer.
void AnswerCellText(platform::windows::ListDisplayInfo& info, std::u16string_view text);

}  // namespace ts
