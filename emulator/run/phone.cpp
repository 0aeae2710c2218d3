#include "emulator/run/phone.h"

#include <type_traits>

#include "emulator/plugins/date_time_plugin.h"
#include "emulator/plugins/recent_programs_plugin.h"
#include "platform/clock.h"
#include "platform/com_runtime.h"
#include "platform/host/device.h"
#include "platform/host/provisioning.h"
#include "platform/host/shell.h"
#include "platform/host/windows.h"
#include "platform/provisioning.h"

namespace tsemu {

namespace {

constexpr COLORREF kPoweredOffColour = platform::graphics::Rgb(0, 0, 0);

// The phone's own plugins, creatable by class identifier like any installed one.
void RegisterStockPlugins() {
  RegisterDateTimePlugin();
  RegisterRecentProgramsPlugin();
}

}  // namespace

std::unique_ptr<Phone> Phone::Boot(const std::filesystem::path& device, std::string& error) {
  if (!platform::device::Open(device, &error)) return nullptr;
  platform::com::CoInitialize();
  RegisterStockPlugins();
  return std::unique_ptr<Phone>(new Phone);
}

Phone::Phone()
    : screen_(std::make_unique<platform::screen::Screen>()),
      launcher_(std::make_unique<ProgramLauncher>()) {
  platform::shell::SetSystemExitHandler(
      [this](platform::shell::SystemExit request) { return RequestExit(request); });
  home_ = std::make_unique<HomeScreen>(screen_->Width(), screen_->Height());
  platform::provisioning::SetHomeSettingsListener([this] { home_->NoteSettingsApplied(); });
  homeWindow_ = std::make_unique<HomeWindow>(*home_, screen_->Width(), screen_->Height());
  Idle();
}

Phone::~Phone() {
  platform::shell::SetSystemExitHandler(nullptr);
  platform::provisioning::SetHomeSettingsListener(nullptr);
  launcher_.reset();
  homeWindow_.reset();
  home_.reset();
  platform::com::CoFreeUnusedLibraries();
  platform::com::CoUninitialize();
  platform::device::Close();
}

void Phone::Run(const std::vector<KeyStroke>& keys, const std::function<void()>& keysDone) {
  size_t next = 0;
  Run(
      [&]() -> std::optional<KeyStroke> {
        if (next == keys.size()) return std::nullopt;
        return keys[next++];
      },
      keysDone);
}

void Phone::Run(const KeySource& keys, const std::function<void()>& keysDone) {
  BeginRun(keys, keysDone);
  TopLoop();
  EndRun();
}

bool Phone::RunAfterStarting(const std::u16string& file, const std::u16string& args,
                             const std::vector<KeyStroke>& keys,
                             const std::function<void()>& keysDone) {
  size_t next = 0;
  const KeySource source = [&]() -> std::optional<KeyStroke> {
    if (next == keys.size()) return std::nullopt;
    return keys[next++];
  };
  BeginRun(source, keysDone);
  const bool started = platform::shell::Execute(u"Open", file, args);
  if (started) {
    RunStartedPrograms();
    CarryOutRequests();
    TopLoop();
  } else {
    keysDone_ = nullptr;  // nothing ran, so nothing is reported
    // The command line says why; the phone's own message would wait for keys that never come.
    platform::shell::ClearFailedStarts();
  }
  EndRun();
  return started;
}

void Phone::BeginRun(const KeySource& keys, const std::function<void()>& keysDone) {
  keys_ = &keys;
  keysDone_ = &keysDone;
  platform::windows::SetIdleHook([this] { return FeedNextKey(); });
}

// The top loop: whatever a key sets off, a program's or a dialog's own loop included, has run to
// its end when DispatchInput returns, so requests noted meanwhile can be carried out here.
void Phone::TopLoop() {
  for (;;) {
    atTop_ = true;
    const std::optional<platform::windows::InputEvent> input = platform::windows::NextInput();
    atTop_ = false;
    if (!input) break;
    platform::windows::DispatchInput(*input);
    CarryOutRequests();
  }
}

void Phone::EndRun() {
  platform::windows::SetIdleHook(nullptr);
  CarryOutRequests();
  FinishKeys();
  keys_ = nullptr;
  Idle();
}

bool Phone::FeedNextKey() {
  RunStartedPrograms();
  if (atTop_) CarryOutRequests();
  Idle();
  std::optional<KeyStroke> key = keys_ ? (*keys_)() : std::nullopt;
  if (!key) {
    FinishKeys();
    return false;
  }
  Apply(*key);
  return true;
}

// Runs keysDone once, the first time the keys are found to be over.
void Phone::FinishKeys() {
  if (!keysDone_) return;
  const std::function<void()>* done = std::exchange(keysDone_, nullptr);
  if (atTop_) CarryOutRequests();
  Idle();
  if (*done) (*done)();
}

void Phone::Apply(const KeyStroke& key) {
  std::visit(
      [this](const auto& stroke) {
        using Stroke = std::decay_t<decltype(stroke)>;
        if constexpr (std::is_same_v<Stroke, PressKey>) {
          Press(stroke.key);
        } else if constexpr (std::is_same_v<Stroke, TypeText>) {
          // Typing is pressing keys: a phone that is off only wakes up.
          if (poweredOn_) {
            platform::windows::PostText(stroke.text);
          } else {
            PowerOn();
          }
        } else if constexpr (std::is_same_v<Stroke, SetClock>) {
          platform::clock::SetLocalTime(stroke.time);
          home_->InvalidateAll();
        } else if constexpr (std::is_same_v<Stroke, Wait>) {
          platform::clock::AdvanceSeconds(stroke.seconds);
          home_->InvalidateAll();
        } else if constexpr (std::is_same_v<Stroke, SetCard>) {
          platform::device::SetCardInserted(stroke.inserted);
          home_->InvalidateAll();
        } else if constexpr (std::is_same_v<Stroke, RestartHome>) {
          RequestRestart();
          if (atTop_) CarryOutRequests();
        } else if constexpr (std::is_same_v<Stroke, TogglePower>) {
          // Switching off ends nothing, so unlike a shell request it need not wait for the top.
          if (poweredOn_) {
            poweredOn_ = false;
          } else {
            PowerOn();
          }
        }
      },
      key);
}

// The key that wakes the phone does nothing else. Home is the phone's own: no program sees it.
void Phone::Press(uint16_t key) {
  if (!poweredOn_) {
    PowerOn();
  } else if (key == platform::windows::VK_THOME) {
    GoHome();
  } else {
    platform::windows::PostKey(key);
  }
}

void Phone::GoHome() {
  platform::windows::CancelModalWindows(platform::windows::kShellProgram);
  platform::windows::SetForegroundWindow(homeWindow_->Window());
}

bool Phone::RequestExit(platform::shell::SystemExit request) {
  if (request == platform::shell::SystemExit::Restart) RequestRestart();
  if (request == platform::shell::SystemExit::PowerOff) powerOffPending_ = true;
  return true;
}

void Phone::RequestRestart() {
  restartPending_ = true;
  platform::windows::CancelModalWindows(std::nullopt);
}

void Phone::CarryOutRequests() {
  if (std::exchange(restartPending_, false)) Reboot();
  if (std::exchange(powerOffPending_, false)) poweredOn_ = false;
}

void Phone::RunStartedPrograms() {
  const bool wasAtTop = std::exchange(atTop_, false);
  launcher_->RunStarted();
  platform::shell::ShowFailedStarts();
  atTop_ = wasAtTop;
}

// A restart ends every program; the home screen comes back from its caches.
void Phone::Reboot() {
  launcher_->CloseAll();
  platform::shell::ClearFailedStarts();
  home_->Restart();
}

void Phone::PowerOn() {
  poweredOn_ = true;
  blank_ = false;
  home_->InvalidateAll();
  platform::windows::InvalidateWindow(nullptr);
}

void Phone::Idle() {
  // The setting may change at any time (an installer applies a scheme); the home screen follows
  // it between keys, as the phone's does.
  home_->ReloadIfSchemeChanged();
  home_->Settle();
  platform::graphics::DeviceContext& dc = screen_->Context();
  if (!poweredOn_) {
    if (blank_) return;
    dc.ClearFrameLog();
    dc.SetClipRect(std::nullopt);
    dc.FillSolid({0, 0, dc.Width(), dc.Height()}, kPoweredOffColour);
    blank_ = true;
    ++framesDrawn_;
    return;
  }
  if (home_->NeedsPaint() || platform::windows::NeedsPaint()) {
    platform::windows::PaintScreen(dc);
    ++framesDrawn_;
  }
}

}  // namespace tsemu
