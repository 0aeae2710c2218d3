// Resource numbers every stock program has.
#pragma once

#define IDS_PROGRAM_NAME 1
#define IDS_PROGRAM_TEXT 2
#define IDS_DONE 3
#define IDS_CANNOT_OPEN 4

#define IDI_PROGRAM 1

#define IDR_PROGRAM_SOFTKEYS 100
#define IDM_DONE 1001
