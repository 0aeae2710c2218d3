#include "emulator/cli/commands.h"

#include <exception>
#include <system_error>

namespace tsemu {

namespace {

// The device folder a command works on; nullopt for init, which makes one, and for help.
struct ExistingDevice {
  std::optional<std::filesystem::path> operator()(const InstallCommand& c) { return c.device; }
  std::optional<std::filesystem::path> operator()(const RunCommand& c) { return c.device; }
  std::optional<std::filesystem::path> operator()(const ExecCommand& c) { return c.run.device; }
  std::optional<std::filesystem::path> operator()(const RegCommand& c) { return c.device; }
  std::optional<std::filesystem::path> operator()(const ServeCommand& c) { return c.device; }
  std::optional<std::filesystem::path> operator()(const ExportCommand& c) { return c.device; }
  std::optional<std::filesystem::path> operator()(const ImportCommand& c) { return c.device; }
  std::optional<std::filesystem::path> operator()(const PreviewCommand& c) { return c.device; }
  std::optional<std::filesystem::path> operator()(const auto&) { return std::nullopt; }
};

// One line that says what to do when the folder holds no device; empty when it holds one.
std::string NoDeviceIn(const std::filesystem::path& folder) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(folder / "device.json", ec)) return "";
  const std::string name = folder.string();
  if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec)) {
    return name + " is not a device folder but a file; a device folder holds device.json, " +
           "registry.db and fs/ (tsemu init DIR makes one)";
  }
  return "no device in " + name + ": run tsemu init " + name + " first";
}

int ReportUsageError(const UsageError& error, Console console) {
  if (error.reason == "no command given") {
    console.err << "tsemu: no command given\n" << UsageText();
    return kExitUsage;
  }
  const std::string help =
      error.command.empty() ? "tsemu --help" : "tsemu " + error.command + " --help";
  console.err << "tsemu: " << error.reason << " (" << help << " shows the usage)\n";
  return kExitUsage;
}

}  // namespace

int Execute(const HelpCommand& command, Console console) {
  console.out << UsageText(command.command);
  return kExitDone;
}

int Execute(const VersionCommand&, Console console) {
  console.out << "tsemu " << TSEMU_VERSION << "\n";
  return kExitDone;
}

int RunCommandLine(const std::vector<std::string>& args, Console console) {
  UsageError error;
  const auto command = ParseCommandLine(args, error);
  if (!command) return ReportUsageError(error, console);
  if (const auto device = std::visit(ExistingDevice{}, *command)) {
    if (const std::string missing = NoDeviceIn(*device); !missing.empty()) {
      console.err << "tsemu: " << missing << "\n";
      return kExitFailed;
    }
  }
  // The commands report what they can tell a person themselves; whatever else fails on the host
  // (memory, the host's file system) ends the command as failed with one line, not an abort.
  try {
    return std::visit([&](const auto& chosen) { return Execute(chosen, console); }, *command);
  } catch (const std::exception& failure) {
    console.err << "tsemu: " << failure.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace tsemu
