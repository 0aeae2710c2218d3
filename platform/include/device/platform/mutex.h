// Named mutexes of the device. One name is one mutex for every program of the open device, in this
// process or in another one on the same device folder. A mutex exists while any handle on it is
// open; programs use that to tell whether another copy of them is already running.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::mutex {

// The device's last-error code of a create that found the mutex already in existence.
constexpr uint32_t kErrorAlreadyExists = 183;

// Names are compared exactly, as the device does.
constexpr size_t kMaxNameLength = 60;

// An open handle on a named mutex; closing the last handle anywhere ends the mutex.
class NamedMutex {
 public:
  // Opens the mutex of that name, creating it when no handle on the device holds it. nullopt
  // when no device is open, the name is empty or longer than kMaxNameLength, or the device
  // cannot keep the mutex.
  static std::optional<NamedMutex> Create(std::u16string_view name);

  // The last error the create left: kErrorAlreadyExists when the mutex existed before it, else 0.
  uint32_t LastError() const { return alreadyExisted_ ? kErrorAlreadyExists : 0; }

  NamedMutex(NamedMutex&& other) noexcept;
  NamedMutex& operator=(NamedMutex&& other) noexcept;
  ~NamedMutex();

 private:
  NamedMutex(int lockFile, bool alreadyExisted);
  int lockFile_;
  bool alreadyExisted_;
};

}  // namespace platform::mutex
