// The band's class identifier: the one GUID under which the library registers its plugin class
// and which the installer writes into the schemes it generates. It is all that the installer and
// the phone need to know of the band, so it stands outside plugin/ and they reach it without
// reaching the band's code.
#pragma once

#define TAMSEL_PLUGIN_CLSID_TEXT u"{5B9C1E36-7D2A-4F8B-9E61-3C0A7D4E2B19}"
