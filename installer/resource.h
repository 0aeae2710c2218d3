// Resource numbers of the installer.
#pragma once

#define IDI_TSCONFIG 101

#define IDS_TITLE 3001
#define IDS_APPLY 3002
#define IDS_CLOSE 3003
#define IDS_GENERATED 3004
#define IDS_GENERATION_FAILED 3005

// The soft-key bar and its menu share the number.
#define IDR_SOFTKEYS 3101
// The soft keys' commands are the dialog's accept and cancel commands.
#define IDM_APPLY 1
#define IDM_CLOSE 2

#define IDD_SCHEMES 3151
#define IDC_SCHEME_LIST 3152
