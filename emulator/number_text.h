// Numbers in the texts the emulator reads (the command line, --keys, scheme attributes, character
// references, request parameters), read whole: a number followed by anything else is no number.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace tsemu {

// nullopt for an empty text, a text with anything beside the number (blanks, a rest, a sign on an
// unsigned number) or a number out of Number's range. base is for whole numbers only.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text, int base = 10) {
  Number value{};
  const char* const end = text.data() + text.size();
  std::from_chars_result read;
  if constexpr (std::is_floating_point_v<Number>) {
    read = std::from_chars(text.data(), end, value);
  } else {
    read = std::from_chars(text.data(), end, value, base);
  }
  if (text.empty() || read.ec != std::errc() || read.ptr != end) return std::nullopt;
  return value;
}

// Decimal, or hexadecimal after "0x" ("1033", "0x0409").
template <class Number>
std::optional<Number> ParseDecimalOrHex(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X"))
    return ParseNumber<Number>(text.substr(2), 16);
  return ParseNumber<Number>(text);
}

}  // namespace tsemu
