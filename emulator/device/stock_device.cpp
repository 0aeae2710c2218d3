/*
 * Assembles a whole device in a separate building folder and puts it in place only once each step
 * has succeeded. BuildStockDevice begins the replacement, opens the folder being built, fills it
 * and closes it; MakeStockDevice adds the commit. The steps stop at the first failure, so the
 * error text is that of the step that failed.
 */
#include "emulator/device/stock_device.h"

#include "emulator/device/active_scheme.h"
#include "emulator/device/band_setup.h"
#include "emulator/device/module_installer.h"
#include "emulator/device/stock_programs.h"
#include "emulator/device/stock_schemes.h"
#include "platform/files.h"
#include "platform/host/device.h"

namespace tsemu {

namespace {

constexpr std::u16string_view kUserSchemeFolder = u"\\Application Data\\Home";

// Everything of a new phone that is not a built module.
bool WriteStockContent(bool withBand, std::string& error) {
  platform::files::CreateDirectory(kUserSchemeFolder);
  platform::files::CreateDirectory(kBandFolder);
  if (!WriteStartMenu(error) || !WriteStockSchemes(error) || !WriteBandDefaultConfig(error)) {
    return false;
  }
  if (withBand && !WriteBandScheme(error)) return false;
  // Set last, once the scheme files are written, so that the setting does not name a file that is
  // still to come.
  if (!WriteActiveScheme(withBand ? kBandSchemePath : kDefaultSchemePath)) {
    error = "cannot set the active home-screen scheme";
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<platform::device::Replacement> BuildStockDevice(
    const std::filesystem::path& folder, const platform::device::Config& config, bool replace,
    bool withBand, std::string& error) {
  if (!replace && platform::device::HoldsDevice(folder)) {
    error = folder.string() + " already holds a device";
    return nullptr;
  }
  auto replacement = platform::device::Replacement::Begin(folder, config, &error);
  if (!replacement) return nullptr;
  std::vector<std::u16string> installed;
  // The order matters: nothing is written unless the new folder is the open device, and the
  // modules come after the folders and stock files.
  const bool built = platform::device::Open(replacement->Building(), &error) &&
                     WriteStockContent(withBand, error) &&
                     InstallModules(BuiltModuleFolder(), installed, error);
  // Asked before Close, while the last error still belongs to the build.
  if (!built && platform::files::LastError() == platform::files::kErrorDiskFull) {
    error += ": the disk is full";
  }
  platform::device::Close();
  // An operand of a conditional expression is not moved implicitly, and a unique_ptr cannot be
  // copied, hence the explicit move.
  return built ? std::move(replacement) : nullptr;
}

bool MakeStockDevice(const std::filesystem::path& folder, const platform::device::Config& config,
                     bool replace, bool withBand, std::string& error) {
  const auto replacement = BuildStockDevice(folder, config, replace, withBand, error);
  // A null replacement ends the expression before Commit, and the reason given by the build
  // stands.
  return replacement && replacement->Commit(&error);
}

}  // namespace tsemu
