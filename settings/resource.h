// Resource numbers of the plugin library.
#pragma once

#include "model/command_resources.h"

// Messages.
#define IDS_CONFIRM_LAUNCH 101
#define IDS_CONFIRM_DELETE_GROUP 102
#define IDS_INVALID_DATA 103
#define IDS_NEW_GROUP_CAPTION 104
#define IDS_CONFIRM_RESET 105
#define IDS_NEED_SHORTCUT_GROUP 111
#define IDS_CONFIRM_DELETE_SHORTCUT 112
#define IDS_TOO_MANY_GROUPS 114
// Why an accepted settings window could not be saved.
#define IDS_SAVE_READ_ONLY 115
#define IDS_SAVE_STORAGE_FULL 116
#define IDS_SAVE_FOLDER 117
#define IDS_SAVE_BAD_NAME 118
#define IDS_SAVE_FAILED 119
#define IDS_SAVE_IO_ERROR 121
// Saved, but the storage did not confirm that the file is kept.
#define IDS_SAVE_NOT_CONFIRMED 122

// Soft-key labels.
#define IDS_SOFTKEY_ACTION 205
#define IDS_SOFTKEY_MENU 206
#define IDS_SOFTKEY_OK 207
#define IDS_SOFTKEY_CANCEL 208
#define IDS_SOFTKEY_CLOSE 210

// Dialog titles.
#define IDS_TITLE_SETTINGS 301
#define IDS_TITLE_FILE_BROWSER 302
#define IDS_TITLE_NEW_SHORTCUT 303
#define IDS_TITLE_EDIT_SHORTCUT 304
#define IDS_TITLE_SHORTCUTS 305
#define IDS_TITLE_NEW_GROUP 306
#define IDS_TITLE_EDIT_GROUP 307
#define IDS_TITLE_DEFAULT_SETTINGS 308
#define IDS_TITLE_ABOUT 309

// Column headers of the group list.
#define IDS_GROUP_COLUMN_NUMBER 401
#define IDS_GROUP_COLUMN_CAPTION 402
#define IDS_GROUP_COLUMN_TYPE 403
#define IDS_GROUP_COLUMN_SORT 404

// Spinner entries, each run in the order of the values it shows.
#define IDS_GROUP_SHORTCUT 411
#define IDS_GROUP_MRU 412
#define IDS_MODE_TABS 415
#define IDS_MODE_LIST 416
#define IDS_SORT_DEFAULT 421
#define IDS_SORT_NONE 422
#define IDS_SORT_RECENT 423
#define IDS_SORT_FREQUENCY 424
#define IDS_APPNAME_DEFAULT 431
#define IDS_APPNAME_HIDE 432
#define IDS_APPNAME_RIGHT 433
#define IDS_APPNAME_BOTTOM 434
#define IDS_FONT_SMALLEST 435
#define IDS_FONT_SMALLER 436
#define IDS_FONT_MEDIUM 437
#define IDS_FONT_LARGER 438
#define IDS_FONT_LARGEST 439
#define IDS_ICONS_DEFAULT 441
#define IDS_ICON_SMALL 442
#define IDS_ICON_LARGE 443

// Shortcut types, and the column headers of the shortcut list.
#define IDS_KIND_NONE 451
#define IDS_KIND_FILE 452
#define IDS_KIND_FOLDER 453
#define IDS_KIND_COMMAND 454
#define IDS_SHORTCUT_COLUMN_NUMBER 455
#define IDS_SHORTCUT_COLUMN_TYPE 456
#define IDS_SHORTCUT_COLUMN_VALUE 457

// Icons.
#define IDI_PLUGIN 120

// Soft-key bars, each with the menu of the same number.
#define IDR_OK_CANCEL 801
#define IDR_SETTINGS_BAR 802
#define IDR_GROUP_EDITOR_BAR 803
#define IDR_SHORTCUT_LIST_BAR 804
#define IDR_CLOSE_BAR 805

// Dialogs.
#define IDD_SETTINGS 1001
#define IDD_GROUP_EDITOR 1010
#define IDD_SHORTCUT_LIST 1021
#define IDD_SHORTCUT_EDITOR 1031
#define IDD_DEFAULT_SETTINGS 1070
#define IDD_FILE_BROWSER 1090
#define IDD_ABOUT 1092

// Controls of the settings window.
#define IDC_GROUP_LIST 1002

// Controls of the group editor.
#define IDC_GROUP_KIND 1011
#define IDC_GROUP_SORT 1012
#define IDC_GROUP_APPNAME 1013
#define IDC_GROUP_SHOWICONS 1014
#define IDC_GROUP_CAPTION 1015

// Controls of the shortcut list and the shortcut editor.
#define IDC_SHORTCUT_LIST 1022
#define IDC_SHORTCUT_TYPE 1032
#define IDC_SHORTCUT_CONFIRM 1033
#define IDC_FILE_LABEL 1041
#define IDC_FILE_TARGET 1042
#define IDC_FILE_BROWSE 1043
#define IDC_FILE_ARGS_LABEL 1044
#define IDC_FILE_ARGS 1045
#define IDC_FOLDER_LABEL 1051
#define IDC_FOLDER_TARGET 1052
#define IDC_FOLDER_BROWSE 1053
#define IDC_FOLDER_MASK_LABEL 1054
#define IDC_FOLDER_MASK 1055
#define IDC_FOLDER_INCSUB 1056
#define IDC_COMMAND_LABEL 1061
#define IDC_COMMAND 1062

// Controls of the default settings.
#define IDC_DEFAULT_MODE 1071
#define IDC_DEFAULT_SORT 1072
#define IDC_DEFAULT_APPNAME 1073
#define IDC_DEFAULT_SHOWICONS 1074
#define IDC_DEFAULT_FONT_SIZE 1075
#define IDC_DEFAULT_ICON_SIZE 1076
#define IDC_DEFAULT_MAXROWS 1077
#define IDC_DEFAULT_AUTOROW 1078
#define IDC_DEFAULT_COLOUR 1079
#define IDC_DEFAULT_TABS_BELOW 1080
#define IDC_DEFAULT_AUTOHIDE_TAB 1081

// The file browser's list.
#define IDC_FILE_LIST 1091

// A label that keeps the normal font among bold ones.
#define IDC_PLAIN_LABEL 32768

// Commands of the soft keys and menus; 1 accepts and 2 cancels in every dialog.
#define IDM_OK 1
#define IDM_CANCEL 2
#define IDM_NEW 40001
#define IDM_DELETE 40002
#define IDM_EDIT 40003
#define IDM_MOVE_UP 40004
#define IDM_MOVE_DOWN 40005
#define IDM_DEFAULT_SETTINGS 40006
#define IDM_HELP 40007
#define IDM_ABOUT 40008
#define IDM_RESET_ALL 40010
#define IDM_SHORTCUTS 40011
