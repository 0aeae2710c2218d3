/*
 * Keeps the path of the active home-screen scheme in one registry value of the current user. Both
 * functions open the key afresh on each call and hold nothing in between.
 */
#include "emulator/device/active_scheme.h"

#include "platform/registry.h"

namespace tsemu {

namespace {
constexpr std::u16string_view kHomeKey = u"ControlPanel\\Home";
constexpr std::u16string_view kSchemeValue = u"Scheme";
}  // namespace

std::u16string ReadActiveScheme() {
  std::u16string path;
  auto key = platform::registry::Key::Open(platform::registry::Root::CurrentUser, kHomeKey);
  // A missing key and a value that cannot be read as a string look the same to the caller.
  if (!key || key->GetString(kSchemeValue, path) != platform::registry::Status::Ok) return {};
  return path;
}

bool WriteActiveScheme(std::u16string_view schemePath) {
  // Create, not Open, so that a device without the key can still be given a scheme.
  auto key = platform::registry::Key::Create(platform::registry::Root::CurrentUser, kHomeKey);
  return key && key->SetString(kSchemeValue, schemePath) == platform::registry::Status::Ok;
}

}  // namespace tsemu
