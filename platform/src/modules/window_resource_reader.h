// Reading the little-endian records of compiled resources (dialog templates, menus, soft-key
// bars). Every read checks the bounds; a failed read leaves the reader failed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform::windows {

class ResourceReader {
 public:
  explicit ResourceReader(std::span<const uint8_t> data) : data_(data) {}

  bool Ok() const { return ok_; }
  bool AtEnd() const { return offset_ >= data_.size(); }

  uint16_t Word() {
    if (!Fits(2)) return 0;
    const uint16_t value = static_cast<uint16_t>(data_[offset_] | data_[offset_ + 1] << 8);
    offset_ += 2;
    return value;
  }
  int16_t Short() { return static_cast<int16_t>(Word()); }
  uint32_t DWord() {
    const uint32_t low = Word();
    return low | static_cast<uint32_t>(Word()) << 16;
  }
  void Skip(size_t bytes) {
    if (Fits(bytes)) offset_ += bytes;
  }
  // Records of a dialog template start on 32-bit boundaries; the last one may lack its padding.
  void AlignToDWord() { offset_ = std::min(offset_ + (4 - offset_ % 4) % 4, data_.size()); }

  // UTF-16 up to a terminating zero.
  std::u16string Text() {
    std::u16string text;
    for (uint16_t c = Word(); ok_ && c != 0; c = Word()) text.push_back(static_cast<char16_t>(c));
    return text;
  }

  // A name or a number: 0x0000 for neither, 0xFFFF followed by the number, else a text.
  struct NameOrNumber {
    std::u16string name;
    std::optional<uint16_t> number;
  };
  NameOrNumber ReadNameOrNumber() {
    if (!Fits(2)) return {};
    const uint16_t first = static_cast<uint16_t>(data_[offset_] | data_[offset_ + 1] << 8);
    if (first == 0x0000) {
      offset_ += 2;
      return {};
    }
    if (first == 0xFFFF) {
      offset_ += 2;
      return {{}, Word()};
    }
    return {Text(), std::nullopt};
  }

 private:
  bool Fits(size_t bytes) {
    if (ok_ && bytes <= data_.size() - offset_) return true;
    ok_ = false;
    return false;
  }

  std::span<const uint8_t> data_;
  size_t offset_ = 0;
  bool ok_ = true;
};

}  // namespace platform::windows
