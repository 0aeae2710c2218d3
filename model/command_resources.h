// Resource numbers of the plugin commands' captions and icons in the plugin library: the model
// loads them into its command table, the library's resource script defines them. The resource
// compiler reads this file too, so it holds nothing but definitions.
#pragma once

// Captions of the plugin commands.
#define IDS_CMD_OPTION 201
#define IDS_CMD_HELP 202
#define IDS_CMD_RESTART 203
#define IDS_CMD_SHUTDOWN 204

// Icons of the plugin commands.
#define IDI_CMD_OPTION 901
#define IDI_CMD_HELP 902
#define IDI_CMD_RESTART 903
#define IDI_CMD_SHUTDOWN 904
