// Resource numbers and styles of the window tests' module.
#pragma once

#define IDD_EDITOR 100
#define IDD_EXTENDED 101
#define IDD_LIST 110
#define IDD_TALL 120
#define IDD_ABOUT 130
#define IDD_BROKEN 140

#define IDC_CAPTION 1015
#define IDC_TYPE 1011
#define IDC_CONFIRM 1033
#define IDC_BROWSE 1043
#define IDC_HIDDEN 1050
#define IDC_PLAIN_LABEL 32768
#define IDC_SPIN 1060
#define IDC_CHECK_EX 1061
#define IDC_LIST 1002
#define IDC_FIELD1 1101
#define IDC_FIELD2 1102
#define IDC_FIELD3 1103
#define IDC_FIELD4 1104
#define IDI_ABOUT 120

#define IDR_OK_CANCEL 801
#define IDR_ACTION_MENU 802
#define IDR_BROKEN_BAR 809

#define IDS_ACTION 205
#define IDS_MENU 206
#define IDS_OK 207
#define IDS_CANCEL 208

#define ID_NEW 40001
#define ID_DELETE 40002
#define ID_EDIT 40003
#define ID_MOVE_UP 40004
#define ID_HELP 40007

// Styles by value: the resource compiler runs without the platform's headers.
// The resource compiler adds "child" and "visible" to every CONTROL; NOT takes a style away.
#define TEST_LISTVIEW_STYLE 0x50001005    /* child, visible, owner data, single selection, report */
#define TEST_UPDOWN_STYLE 0x10000267      /* visible, wrap, horizontal, arrow keys, ... */
#define TEST_HIDDEN_EDIT_STYLE 0x00800080 /* border, auto-scroll */
#define TEST_NOT_VISIBLE NOT 0x10000000
