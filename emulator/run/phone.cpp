#include "emulator/run/phone.h"

#include <type_traits>

#include "emulator/plugins/date_time_plugin.h"
#include "platform/clock.h"
#include "platform/com_runtime.h"
#include "platform/device.h"

namespace tsemu {

std::unique_ptr<Phone> Phone::Boot(const std::filesystem::path& device, std::string& error) {
  if (!platform::device::Open(device, &error)) return nullptr;
  platform::com::CoInitialize();
  RegisterDateTimePlugin();
  return std::unique_ptr<Phone>(new Phone);
}

Phone::Phone()
    : screen_(std::make_unique<platform::screen::Screen>()),
      home_(std::make_unique<HomeScreen>(screen_->Width(), screen_->Height())) {
  Idle();
}

Phone::~Phone() {
  home_.reset();
  platform::com::CoFreeUnusedLibraries();
  platform::com::CoUninitialize();
  platform::device::Close();
}

void Phone::Apply(const KeyStroke& key) {
  std::visit(
      [this](const auto& stroke) {
        using Stroke = std::decay_t<decltype(stroke)>;
        if constexpr (std::is_same_v<Stroke, PressButton>) {
          home_->Press(stroke.button);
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
          home_->Restart();
        }
        // Typed text goes to a focused edit box; the home screen has none.
      },
      key);
  Idle();
}

void Phone::Idle() {
  home_->Settle();
  if (home_->NeedsPaint()) home_->Paint(screen_->Context());
}

}  // namespace tsemu
