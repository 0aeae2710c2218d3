// A booted phone: the open device, its screen, its home screen at the bottom of the device's
// windows and the programs over it, driven by a sequence of keys.
//
// Each key is applied once the phone is idle. Programs and dialogs that wait for input in loops
// of their own take the next keys too, so a key sequence reaches whatever is in front, as a person
// pressing the keys would.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "emulator/home/home_screen.h"
#include "emulator/home/home_window.h"
#include "emulator/programs/program_launcher.h"
#include "emulator/run/keys.h"
#include "platform/host/screen.h"
#include "platform/shell.h"
#include "platform/windows.h"

namespace tsemu {

// The next key to apply; nullopt when no more will come.
using KeySource = std::function<std::optional<KeyStroke>()>;

class Phone {
 public:
  // Opens the device folder and starts its home screen; nullptr, with the reason, when the folder
  // holds no device.
  static std::unique_ptr<Phone> Boot(const std::filesystem::path& device, std::string& error);
  ~Phone();
  Phone(const Phone&) = delete;
  Phone& operator=(const Phone&) = delete;

  // Applies the keys until the source has no more. Then, once the phone is idle, keysDone runs
  // while everything the keys opened is still open (a dialog waiting for its next key, say); after
  // it the waiting loops end, for no more input will come.
  void Run(const KeySource& keys, const std::function<void()>& keysDone = {});
  void Run(const std::vector<KeyStroke>& keys, const std::function<void()>& keysDone = {});
  // Starts a device file through the shell as the first thing the keys meet, then runs the keys
  // as Run does. A program with a loop of its own takes the keys from the start. False, with no
  // key applied, when the shell cannot start the file.
  bool RunAfterStarting(const std::u16string& file, const std::u16string& args,
                        const std::vector<KeyStroke>& keys,
                        const std::function<void()>& keysDone = {});
  // What the phone does between keys: it carries out pending requests and draws what changed.
  void Idle();

  platform::screen::Screen& Screen() { return *screen_; }
  HomeScreen& Home() { return *home_; }
  // Off after a power-off request or the power key, until the next key.
  bool PoweredOn() const { return poweredOn_; }
  // Grows by one with every frame drawn on the screen: the screen changed at most then.
  uint64_t FramesDrawn() const { return framesDrawn_; }

 private:
  Phone();

  // The window system's idle hook: the next key, applied; false when there is none.
  bool FeedNextKey();
  void BeginRun(const KeySource& keys, const std::function<void()>& keysDone);
  void TopLoop();
  void EndRun();
  void FinishKeys();
  void Apply(const KeyStroke& key);
  void Press(uint16_t key);
  // The shell's system-exit handler only notes a request; it is carried out once no plugin or
  // program call is running, since a restart ends them all.
  bool RequestExit(platform::shell::SystemExit request);
  // Every dialog, message box and menu ends as Cancel does, so that their loops return and the
  // restart is carried out at the top.
  void RequestRestart();
  void CarryOutRequests();
  // Programs started since run once their starter has returned, and the shell's messages on the
  // starts that failed show then; their loops are not the top.
  void RunStartedPrograms();
  void Reboot();
  // The Home key: the home screen's own dialogs end as Cancel does, programs stay as they are
  // behind the home screen, which comes to the front.
  void GoHome();
  void PowerOn();

  std::unique_ptr<platform::screen::Screen> screen_;
  std::unique_ptr<HomeScreen> home_;
  std::unique_ptr<HomeWindow> homeWindow_;
  std::unique_ptr<ProgramLauncher> launcher_;
  // While Run runs.
  const KeySource* keys_ = nullptr;
  const std::function<void()>* keysDone_ = nullptr;
  bool atTop_ = false;  // the top loop, not a program's or dialog's own, asks for input
  bool restartPending_ = false;
  bool powerOffPending_ = false;
  bool poweredOn_ = true;
  bool blank_ = false;  // the screen shows the powered-off frame
  uint64_t framesDrawn_ = 0;
};

}  // namespace tsemu
