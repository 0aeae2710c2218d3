// The class of the probe plugin that the emulator tests put on a home screen.
#pragma once

#define PROBE_PLUGIN_CLSID "{6A3F2C41-1B7E-4D9A-8C55-0E2F4B7A9D13}"
