// The band's class identifier: the one GUID under which the library registers its plugin class
// and which the installer writes into the schemes it generates.
#pragma once

#define TAMSEL_PLUGIN_CLSID_TEXT u"{5B9C1E36-7D2A-4F8B-9E61-3C0A7D4E2B19}"
