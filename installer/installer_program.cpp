/*
 * Runs one installer session from start to exit code. The named mutex comes first, so a second
 * copy leaves before COM or the dialog is touched. One InstallerRun then carries the module,
 * title, paths and schemes into the dialog.
 */
#include "installer/installer_program.h"

#include <cstddef>
#include <memory>
#include <string>

#include "installer/installer_run.h"
#include "installer/resource.h"
#include "installer/scheme_dialog.h"
#include "platform/com_runtime.h"
#include "platform/mutex.h"
#include "platform/windows.h"

namespace ts {

namespace {

constexpr size_t kTitleLimit = 99;

// The running copy's dialog carries the same title.
void BringRunningCopyToFront(const std::u16string& title) {
  if (platform::windows::Window* running = platform::windows::FindWindow(u"Dialog", title)) {
    platform::windows::SetForegroundWindow(running);
  }
}

}  // namespace

int RunInstaller(platform::modules::Module* instance) {
  auto run = std::make_unique<InstallerRun>();
  run->instance = instance;
  // Cut before both uses, because the search for a running copy must look for the same text that
  // the dialog shows.
  run->title = platform::modules::LoadString(instance, IDS_TITLE).substr(0, kTitleLimit);

  auto mutex = platform::mutex::NamedMutex::Create(kInstallerMutexName);
  if (!mutex) return 1;
  // Create also succeeds for a name already in use; the last error tells the copies apart.
  if (mutex->LastError() == platform::mutex::kErrorAlreadyExists) {
    BringRunningCopyToFront(run->title);
    return 1;
  }
  if (FAILED(platform::com::CoInitialize())) return -1;
  run->paths = MakeInstallerPaths(instance);
  const intptr_t result = RunSchemeDialog(*run);
  run.reset();  // the scheme list goes before COM does
  platform::com::CoUninitialize();
  return result < 0 ? 0 : 1;
}

}  // namespace ts
