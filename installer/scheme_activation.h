// Makes a scheme the home screen's through the device's configuration manager, which sets
// HKEY_CURRENT_USER\ControlPanel\Home "Scheme"; the home screen follows that value.
#pragma once

#include <cstdint>
#include <string_view>

namespace ts {

class SchemeActivation {
 public:
  // Retries a refused document once a second. The attempts are counted over every call on this
  // object: after the 11th failure in all, no call retries again. An empty path sets an empty
  // value.
  bool ApplyScheme(std::u16string_view schemePath);

  static constexpr int32_t kMaxFailures = 10;

 private:
  int32_t failures_ = 0;
};

}  // namespace ts
