// The device's controls and their messages: static texts and icons, edit boxes, buttons and
// check boxes, list boxes (spinners when an up-down control is their buddy), up-down controls
// and report list views with rows that their dialog supplies.
#pragma once

#include <cstdint>

#include "platform/icons.h"
#include "platform/windows.h"

namespace platform::windows {

// Atoms of the standard classes in dialog templates.
constexpr uint16_t kAtomButton = 0x80;
constexpr uint16_t kAtomEdit = 0x81;
constexpr uint16_t kAtomStatic = 0x82;
constexpr uint16_t kAtomListBox = 0x83;

// ---- Static -----------------------------------------------------------------------------------
constexpr uint32_t SS_LEFT = 0x0;
constexpr uint32_t SS_CENTER = 0x1;
constexpr uint32_t SS_RIGHT = 0x2;
constexpr uint32_t SS_ICON = 0x3;  // the template's text is the number of an ICON resource
constexpr uint32_t SS_TYPEMASK = 0x1F;
constexpr uint32_t SS_NOPREFIX = 0x80;

// ---- Edit -------------------------------------------------------------------------------------
constexpr uint32_t ES_NUMBER = 0x2000;  // digits only
// wParam: start, lParam: end; -1 as the end means the end of the text, -1 as the start takes
// the selection away. The caret goes to the end of the selection.
constexpr uint32_t EM_GETSEL = 0x00B0;  // low 16 bits start, high 16 bits end
constexpr uint32_t EM_SETSEL = 0x00B1;
constexpr uint32_t EM_LIMITTEXT = 0x00C5;  // wParam: characters, 0 for no limit
constexpr uint32_t EM_GETINPUTMODE = 0x00DD;
constexpr uint32_t EM_SETINPUTMODE = 0x00DE;  // lParam: the mode; typing is not multi-tap
constexpr uint16_t EN_CHANGE = 0x0300;

// ---- Button -----------------------------------------------------------------------------------
constexpr uint32_t BS_PUSHBUTTON = 0x0;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x1;
constexpr uint32_t BS_CHECKBOX = 0x2;
constexpr uint32_t BS_AUTOCHECKBOX = 0x3;  // action toggles the check
constexpr uint32_t BS_GROUPBOX = 0x7;
constexpr uint32_t BS_TYPEMASK = 0xF;
constexpr uint32_t BM_GETCHECK = 0x00F0;
constexpr uint32_t BM_SETCHECK = 0x00F1;  // wParam: BST_CHECKED or BST_UNCHECKED
constexpr uint32_t BM_CLICK = 0x00F5;
constexpr intptr_t BST_UNCHECKED = 0;
constexpr intptr_t BST_CHECKED = 1;
constexpr uint16_t BN_CLICKED = 0;  // action on a button or check box

// ---- List box ---------------------------------------------------------------------------------
constexpr intptr_t LB_ERR = -1;
constexpr uint32_t LB_ADDSTRING = 0x0180;  // lParam: const char16_t*; gives the index
constexpr uint32_t LB_RESETCONTENT = 0x0184;
constexpr uint32_t LB_SETCURSEL = 0x0186;  // wParam: index, -1 for none; LB_ERR when outside
constexpr uint32_t LB_GETCURSEL = 0x0188;  // LB_ERR when none is selected
constexpr uint32_t LB_GETTEXT = 0x0189;    // wParam: index, lParam: char16_t* big enough
constexpr uint32_t LB_GETTEXTLEN = 0x018A;
constexpr uint32_t LB_GETCOUNT = 0x018B;
// Sent to the parent when the user changes the selection (spinners: left and right).
constexpr uint16_t LBN_SELCHANGE = 1;

// ---- Up-down ----------------------------------------------------------------------------------
constexpr uint32_t UDS_WRAP = 0x0001;  // a spinner wraps from its last entry to its first
constexpr uint32_t UDS_SETBUDDYINT = 0x0002;
constexpr uint32_t UDS_ALIGNRIGHT = 0x0004;
constexpr uint32_t UDS_ARROWKEYS = 0x0020;
constexpr uint32_t UDS_HORZ = 0x0040;
constexpr uint32_t UDS_EXPANDABLE = 0x0200;  // action opens the buddy's entries as a full list
constexpr uint32_t UDM_SETBUDDY = 0x0469;    // wParam: the buddy; gives the previous one
constexpr uint32_t UDM_GETBUDDY = 0x046A;

// ---- List view --------------------------------------------------------------------------------
constexpr uint32_t LVS_REPORT = 0x0001;
constexpr uint32_t LVS_SINGLESEL = 0x0004;
constexpr uint32_t LVS_SHAREIMAGELISTS = 0x0040;
constexpr uint32_t LVS_OWNERDATA = 0x1000;
constexpr uint32_t LVS_NOCOLUMNHEADER = 0x4000;
constexpr uint32_t LVS_EX_FULLROWSELECT = 0x00000020;
constexpr uint32_t LVS_EX_NOHSCROLL = 0x10000000;  // no horizontal scrolling
constexpr uint32_t LVS_EX_GRADIENT = 0x20000000;   // the older platforms' shaded background

constexpr uint32_t LVM_SETIMAGELIST = 0x1003;  // wParam: LVSIL_SMALL, lParam: ImageList*
constexpr uint32_t LVM_GETITEMCOUNT = 0x1004;
constexpr uint32_t LVM_GETNEXTITEM = 0x100C;    // wParam: start (-1: from the top), lParam: LVNI
constexpr uint32_t LVM_ENSUREVISIBLE = 0x1013;  // wParam: row, lParam: partly visible is enough
constexpr uint32_t LVM_REDRAWITEMS = 0x1015;    // wParam: first row, lParam: last row
constexpr uint32_t LVM_GETCOLUMNWIDTH = 0x101D;
constexpr uint32_t LVM_SETCOLUMNWIDTH = 0x101E;  // wParam: column, lParam: width
constexpr uint32_t LVM_GETTOPINDEX = 0x1027;
constexpr uint32_t LVM_GETCOUNTPERPAGE = 0x1028;  // rows fully visible
constexpr uint32_t LVM_UPDATE = 0x102A;           // wParam: row
constexpr uint32_t LVM_SETITEMSTATE = 0x102B;     // wParam: row (-1: every row), lParam: ListItem*
constexpr uint32_t LVM_GETITEMSTATE = 0x102C;     // wParam: row, lParam: state mask
constexpr uint32_t LVM_SETITEMCOUNT = 0x102F;     // wParam: rows
constexpr uint32_t LVM_SETEXTENDEDLISTVIEWSTYLE = 0x1036;  // wParam: mask (0: all), lParam: style
constexpr uint32_t LVM_GETEXTENDEDLISTVIEWSTYLE = 0x1037;
constexpr uint32_t LVM_SETCOLUMN = 0x1060;     // wParam: column, lParam: const ListColumn*
constexpr uint32_t LVM_INSERTCOLUMN = 0x1061;  // wParam: position, lParam: const ListColumn*

constexpr uintptr_t LVSIL_SMALL = 1;
constexpr intptr_t LVNI_ALL = 0x0;
constexpr intptr_t LVNI_FOCUSED = 0x1;
constexpr intptr_t LVNI_SELECTED = 0x2;
constexpr uint32_t LVIS_FOCUSED = 0x1;
constexpr uint32_t LVIS_SELECTED = 0x2;

constexpr uint32_t LVIF_TEXT = 0x1;
constexpr uint32_t LVIF_IMAGE = 0x2;
constexpr uint32_t LVIF_STATE = 0x8;

constexpr uint32_t LVCF_FMT = 0x1;
constexpr uint32_t LVCF_WIDTH = 0x2;
constexpr uint32_t LVCF_TEXT = 0x4;
constexpr uint32_t LVCF_IMAGE = 0x10;
constexpr int32_t LVCFMT_LEFT = 0x0;
constexpr int32_t LVCFMT_IMAGE = 0x800;

// Notifications (WM_NOTIFY to the parent).
constexpr int32_t LVN_ITEMCHANGED = -101;  // lParam: ListViewChange*
constexpr int32_t LVN_GETDISPINFO = -177;  // lParam: ListDisplayInfo*

struct NotifyHeader {
  Window* from = nullptr;
  uintptr_t id = 0;
  int32_t code = 0;
};

struct ListItem {
  uint32_t mask = 0;  // LVIF_
  int32_t item = 0;
  int32_t subItem = 0;
  uint32_t state = 0;
  uint32_t stateMask = 0;
  // Text requests: a buffer of textMax characters to copy into (cut to fit, zero-terminated), or
  // set `text` to a zero-terminated text of one's own that lives until the request returns.
  char16_t* text = nullptr;
  int32_t textMax = 0;
  int32_t image = -1;
  intptr_t param = 0;
};

// The list asks its parent for the text (and in the first column with a small image list the
// image) of one cell whenever it shows that cell.
struct ListDisplayInfo {
  NotifyHeader header;
  ListItem item;
};

struct ListViewChange {
  NotifyHeader header;
  int32_t item = -1;
  uint32_t newState = 0;
  uint32_t oldState = 0;
};

struct ListColumn {
  uint32_t mask = 0;  // LVCF_
  int32_t format = LVCFMT_LEFT;
  int32_t width = 0;
  const char16_t* text = nullptr;
  int32_t image = -1;
};

}  // namespace platform::windows
