// The keys a headless run or the web page applies to the phone, in the words of the command line
// ("up", "text:WORDS", "clock:2005-06-01T09:00:00", "wait:5", "card:out", "restart", "power", ...).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"

namespace tsemu {

// A key of the keypad, by the device's key code.
struct PressKey {
  uint16_t key;
};
// Types into the focused edit box.
struct TypeText {
  std::u16string text;
};
struct SetClock {
  platform::clock::LocalTime time;
};
// Lets the device's time and tick count run on.
struct Wait {
  uint32_t seconds;
};
struct SetCard {
  bool inserted;
};
// The phone restarts: its programs end, and the home screen caches its plugins, restarts and
// restores them.
struct RestartHome {};
// The power button: switches the phone off, or on again.
struct TogglePower {};

using KeyStroke =
    std::variant<PressKey, TypeText, SetClock, Wait, SetCard, RestartHome, TogglePower>;

// Splits the --keys text at spaces; a double-quoted run keeps its spaces ('text:"two words"').
// nullopt, with the reason in error, for an unknown key or a malformed value.
std::optional<std::vector<KeyStroke>> ParseKeys(std::string_view text, std::string& error);
// One key word as it stands, blanks included ("text:two words"); nullopt when it is no key.
std::optional<KeyStroke> ParseKey(std::string_view word);
// Why a word that ParseKey refuses is no key: which part is wrong and how it should read.
std::string KeyMistake(std::string_view word);

// The keypad's keys as the usage lists them, the digits as one range ("... home 0..9 star ...").
std::string KeypadWords();

// "2005-06-01T09:00:00"; nullopt unless it is a real date and time of day.
std::optional<platform::clock::LocalTime> ParseClock(std::string_view text);

}  // namespace tsemu
