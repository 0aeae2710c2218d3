// Resource numbers of the probe module that the module tests load.
#pragma once

#define IDS_PROBE_GREETING 1
#define IDS_PROBE_FAREWELL 2
#define IDS_PROBE_ACCENTED 300
#define IDR_PROBE_DATA 7
#define IDD_PROBE_DIALOG 200
