/*
 * Makes a new stock device in a folder and reports the outcome in one line. A folder that already
 * holds a device is turned down first, so that the message can point to --force; MakeStockDevice
 * then does the work and makes a check of its own.
 */
#include <cstdio>
#include <system_error>

#include "emulator/cli/commands.h"
#include "emulator/device/stock_device.h"
#include "platform/host/device.h"

namespace tsemu {

int Execute(const InitCommand& command, Console console) {
  std::error_code ec;
  // With an error_code, exists gives false instead of throwing when the path cannot be examined,
  // so such a folder goes on to MakeStockDevice.
  if (!command.force && std::filesystem::exists(command.device / "device.json", ec)) {
    console.err << "tsemu: " << command.device.string() << " already holds a device; tsemu init "
                << command.device.string() << " --force replaces it\n";
    return kExitFailed;
  }
  const auto config =
      platform::device::StockConfig(command.screenWidth, command.screenHeight, command.language);
  std::string error;
  if (MakeStockDevice(command.device, config, command.force, command.band, error)) {
    // Four hex digits with leading zeros: 1033 prints as 0x0409, which takes seven of the eight
    // bytes with the terminator.
    char language[8];
    std::snprintf(language, sizeof language, "0x%04X", command.language);
    console.out << "made a device in " << command.device.string() << " (" << command.screenWidth
                << "x" << command.screenHeight << ", language " << language << ")"
                << (command.band ? " with the band on its home screen" : "") << "\n";
    return kExitDone;
  }
  console.err << "tsemu: " << error << "\n";
  return kExitFailed;
}

}  // namespace tsemu
