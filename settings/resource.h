// Resource numbers of the plugin library.
#pragma once

#define IDS_CONFIRM_LAUNCH 101
#define IDS_NEW_GROUP_CAPTION 104

#define IDS_CMD_OPTION 201
#define IDS_CMD_HELP 202
#define IDS_CMD_RESTART 203
#define IDS_CMD_SHUTDOWN 204

#define IDI_CMD_OPTION 901
#define IDI_CMD_HELP 902
#define IDI_CMD_RESTART 903
#define IDI_CMD_SHUTDOWN 904

#define IDS_KIND_NONE 451
#define IDS_KIND_FILE 452
#define IDS_KIND_FOLDER 453
#define IDS_KIND_COMMAND 454
