#include "emulator/serve/served_phone.h"

#include <fstream>
#include <type_traits>

#include "emulator/device/active_scheme.h"
#include "emulator/device/band_setup.h"
#include "emulator/device/stock_device.h"
#include "emulator/serve/served_state.h"
#include "platform/clock.h"
#include "platform/host/device.h"
#include "platform/host/shell.h"
#include "platform/shell.h"

namespace tsemu {

namespace {

// The device's time while the phone is not served, beside device.json.
std::filesystem::path ClockFile(const std::filesystem::path& device) { return device / "clock"; }

// A missing or empty file, or a first line that is no clock time, gives nullopt, and then no clock
// key is applied.
std::optional<KeyStroke> SavedClock(const std::filesystem::path& device) {
  std::ifstream in(ClockFile(device));
  std::string text;
  if (!std::getline(in, text)) return std::nullopt;
  if (const auto time = ParseClock(text)) return SetClock{*time};
  return std::nullopt;
}

// A fresh device gets the band the way a person installs it (and scripts/run does): the Start
// menu's seventh entry is TSConfig, Action starts it and Apply puts the band on the scheme.
constexpr const char* kInstallBandKeys = "soft1 down down down down down down action soft1";

bool InstallBandWithTheInstaller(const std::filesystem::path& device, std::string& error) {
  std::unique_ptr<Phone> phone = Phone::Boot(device, error);
  if (!phone) return false;
  phone->Run(*ParseKeys(kInstallBandKeys, error));
  // Read before the phone is closed, and the only test of success: the keys themselves report
  // nothing about the installation.
  const bool installed = ReadActiveScheme() == kBandSchemePath;
  phone.reset();
  if (!installed) error = "the installer did not put the band on the fresh device's home screen";
  return installed;
}

}  // namespace

std::unique_ptr<ServedPhone> ServedPhone::Boot(const std::filesystem::path& device,
                                               PhoneSession& session, std::string& error) {
  auto ownership = platform::device::Ownership::Take(device, &error);
  if (!ownership) return nullptr;
  std::unique_ptr<Phone> phone = Phone::Boot(device, error);
  if (!phone) return nullptr;
  std::unique_ptr<ServedPhone> served(
      new ServedPhone(device, session, std::move(ownership), std::move(phone)));
  served->resumeClock_ = SavedClock(device);
  served->Publish();
  return served;
}

ServedPhone::ServedPhone(std::filesystem::path device, PhoneSession& session,
                         std::unique_ptr<platform::device::Ownership> ownership,
                         std::unique_ptr<Phone> phone)
    : device_(std::move(device)),
      session_(session),
      ownership_(std::move(ownership)),
      phone_(std::move(phone)) {}

bool ServedPhone::Run(std::string& error) {
  const KeySource keys = [this] { return NextKey(); };
  while (!session_.Stopped()) {
    // The run before may have left this set, and the new run would then end at its first key.
    ending_ = false;
    phone_->Run(keys);
    // Taking the request out of reboot_ keeps it from being carried out again after the next run.
    if (const auto reboot = std::exchange(reboot_, std::nullopt)) {
      const bool rebooted = std::holds_alternative<ResetDevice>(*reboot)
                                ? Reset(error)
                                : Resize(std::get<ScreenSize>(*reboot), error);
      if (!rebooted) return false;
    }
  }
  KeepTime();
  return true;
}

std::optional<KeyStroke> ServedPhone::NextKey() {
  if (ending_) return std::nullopt;
  if (auto clock = std::exchange(resumeClock_, std::nullopt)) return clock;
  Publish();
  for (;;) {
    std::optional<PhoneRequest> request =
        session_.NextRequest(clockCaughtUp_ + std::chrono::seconds(1));
    if (request) {
      if (auto* key = std::get_if<KeyStroke>(&*request)) return std::move(*key);
      if (auto* task = std::get_if<DeviceTask>(&*request)) {
        if (std::optional<KeyStroke> after = task->run()) return after;
        continue;
      }
      if (auto* size = std::get_if<ScreenSize>(&*request)) reboot_ = *size;
      if (std::holds_alternative<ResetDevice>(*request)) reboot_ = ResetDevice{};
      ending_ = true;
      return std::nullopt;
    }
    if (session_.Stopped()) {
      ending_ = true;
      return std::nullopt;
    }
    if (std::optional<KeyStroke> tick = ClockCatchUp()) return tick;
  }
}

std::optional<KeyStroke> ServedPhone::ClockCatchUp() {
  const auto now = std::chrono::steady_clock::now();
  const auto seconds = std::chrono::floor<std::chrono::seconds>(now - clockCaughtUp_);
  if (seconds.count() < 1) return std::nullopt;
  // Only whole seconds are moved on, so fractions are not lost: after 2.7 seconds the key waits 2,
  // and the other 0.7 counts towards the next tick.
  clockCaughtUp_ += seconds;
  return Wait{static_cast<uint32_t>(seconds.count())};
}

// Only a change is published: the page hears of each one, and of nothing else. The picture can
// have changed only when the phone drew a frame, and then only if its pixels differ; it is encoded
// when a page asks for it.
void ServedPhone::Publish() {
  if (!picture_ || phone_->FramesDrawn() != framesSeen_) {
    framesSeen_ = phone_->FramesDrawn();
    platform::screen::Screen::Pixels pixels = phone_->Screen().Copy();
    if (!picture_ || !(pixels == picture_->Pixels())) {
      picture_ = std::make_shared<const ScreenPicture>(std::move(pixels));
      ++frame_;
    }
  }
  nlohmann::ordered_json report = ServedStateOf(*phone_, frame_, session_);
  if (notices_ > 0) report["notice"] = {{"id", notices_}, {"text", notice_}};
  std::string state = report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  if (version_ > 0 && state == lastState_) return;
  lastState_ = state;
  auto snapshot = std::make_shared<PhoneSnapshot>();
  snapshot->frame = frame_;
  snapshot->version = ++version_;
  snapshot->picture = picture_;
  snapshot->state = std::move(state);
  session_.Publish(std::move(snapshot));
}

bool ServedPhone::Reboot(const std::function<bool(std::string&)>& change, std::string& error) {
  phone_.reset();
  framesSeen_.reset();  // the new phone counts its frames afresh
  if (!change(error)) return false;
  phone_ = Phone::Boot(device_, error);
  return phone_ != nullptr;
}

// The device keeps its files and registry; only its screen changes, which a phone takes from its
// configuration as it boots.
bool ServedPhone::Resize(ScreenSize size, std::string& error) {
  return Reboot(
      [&](std::string& error) {
        // Ending the phone closed the device, so it is opened just for this edit and closed again
        // before Reboot boots from it.
        if (!platform::device::Open(device_, &error)) return false;
        platform::device::Config config = platform::device::Current();
        config.screenWidth = size.width;
        config.screenHeight = size.height;
        const bool saved = platform::device::SaveConfig(config);
        platform::device::Close();
        if (!saved) error = "cannot write the screen size to " + (device_ / "device.json").string();
        return saved;
      },
      error);
}

// A new device of the same screen and language: files, registry, launches and time start afresh.
// One that cannot be made leaves the old device as it was, running on, and the page is told why.
bool ServedPhone::Reset(std::string& error) {
  const platform::device::Config old = platform::device::Current();
  const platform::clock::LocalTime oldTime = platform::clock::GetLocalTime();
  phone_.reset();
  std::string why;
  if (ReplaceWithFreshDevice(old, why)) {
    platform::shell::ClearLaunched();  // the installer's start was the factory's
  } else {
    platform::clock::SetLocalTime(oldTime);
    notice_ = "The device was not reset: " + why + ". The old device runs on.";
    ++notices_;
  }
  phone_ = Phone::Boot(device_, error);
  return phone_ != nullptr;
}

bool ServedPhone::ReplaceWithFreshDevice(const platform::device::Config& old, std::string& error) {
  const auto config =
      platform::device::StockConfig(old.screenWidth, old.screenHeight, old.uiLanguage);
  const auto replacement = BuildStockDevice(device_, config, true, false, error);
  if (!replacement) return false;
  platform::clock::SetLocalTime(platform::clock::kStartTime);
  return InstallBandWithTheInstaller(replacement->Building(), error) && replacement->Commit(&error);
}

void ServedPhone::KeepTime() const {
  const platform::clock::LocalTime time = platform::clock::GetLocalTime();
  char text[32];
  // Fields are padded with zeros, hour 7 as 07, and the line is the one SavedClock reads back
  // through ParseClock.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d\n", time.year, time.month,
                time.day, time.hour, time.minute, time.second);
  std::ofstream(ClockFile(device_)) << text;
}

}  // namespace tsemu
