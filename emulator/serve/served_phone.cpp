#include "emulator/serve/served_phone.h"

#include <type_traits>

#include "emulator/serve/served_state.h"
#include "platform/device.h"

namespace tsemu {

std::unique_ptr<ServedPhone> ServedPhone::Boot(const std::filesystem::path& device,
                                               PhoneSession& session, std::string& error) {
  std::unique_ptr<Phone> phone = Phone::Boot(device, error);
  if (!phone) return nullptr;
  std::unique_ptr<ServedPhone> served(new ServedPhone(device, session, std::move(phone)));
  served->Publish();
  return served;
}

ServedPhone::ServedPhone(std::filesystem::path device, PhoneSession& session,
                         std::unique_ptr<Phone> phone)
    : device_(std::move(device)), session_(session), phone_(std::move(phone)) {}

bool ServedPhone::Run(std::string& error) {
  const KeySource keys = [this] { return NextKey(); };
  while (!session_.Stopped()) {
    ending_ = false;
    phone_->Run(keys);
    if (const std::optional<ScreenSize> size = std::exchange(resize_, std::nullopt)) {
      if (!Resize(*size, error)) return false;
    }
  }
  return true;
}

std::optional<KeyStroke> ServedPhone::NextKey() {
  if (ending_) return std::nullopt;
  Publish();
  for (;;) {
    std::optional<PhoneRequest> request =
        session_.NextRequest(clockCaughtUp_ + std::chrono::seconds(1));
    if (request) {
      if (auto* key = std::get_if<KeyStroke>(&*request)) return std::move(*key);
      resize_ = std::get<ScreenSize>(*request);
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
  clockCaughtUp_ += seconds;
  return Wait{static_cast<uint32_t>(seconds.count())};
}

void ServedPhone::Publish() {
  std::vector<uint8_t> png = phone_->Screen().EncodePng();
  if (png != lastPng_) {
    lastPng_ = std::move(png);
    ++frame_;
  }
  auto snapshot = std::make_shared<PhoneSnapshot>();
  snapshot->frame = frame_;
  snapshot->png.assign(lastPng_.begin(), lastPng_.end());
  snapshot->state = ServedStateOf(*phone_, frame_)
                        .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  session_.Publish(std::move(snapshot));
}

// The device keeps its files and registry; only its screen changes, which a phone takes from its
// configuration as it boots.
bool ServedPhone::Resize(ScreenSize size, std::string& error) {
  phone_.reset();
  if (!platform::device::Open(device_, &error)) return false;
  platform::device::Config config = platform::device::Current();
  config.screenWidth = size.width;
  config.screenHeight = size.height;
  const bool saved = platform::device::SaveConfig(config);
  platform::device::Close();
  if (!saved) {
    error = "cannot write the screen size to " + (device_ / "device.json").string();
    return false;
  }
  phone_ = Phone::Boot(device_, error);
  return phone_ != nullptr;
}

}  // namespace tsemu
