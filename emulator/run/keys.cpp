#include "emulator/run/keys.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "emulator/number_text.h"
#include "platform/host/windows.h"
#include "platform/text.h"

namespace tsemu {

namespace {

namespace windows = platform::windows;

// The words a person reaches for first, from a PC's keyboard or another emulator, and the key that
// does that on the phone.
constexpr std::pair<std::string_view, uint16_t> kKeyLookAlikes[] = {
    {"enter", windows::VK_TACTION},   {"return", windows::VK_TACTION},
    {"ok", windows::VK_TACTION},      {"select", windows::VK_TACTION},
    {"space", windows::VK_TACTION},   {"esc", windows::VK_TBACK},
    {"escape", windows::VK_TBACK},    {"backspace", windows::VK_TBACK},
    {"f1", windows::VK_TSOFT1},       {"f2", windows::VK_TSOFT2},
    {"softleft", windows::VK_TSOFT1}, {"softright", windows::VK_TSOFT2},
    {"*", windows::VK_TSTAR},         {"#", windows::VK_TPOUND},
    {"pound", windows::VK_TPOUND},
};

// The words of --keys beside the keypad's keys, and those that people reach for instead.
constexpr std::string_view kWords[] = {"text:", "clock:", "wait:", "card:", "restart", "power"};
constexpr std::pair<std::string_view, std::string_view> kWordLookAlikes[] = {
    {"off", "power"},
    {"reboot", "restart"},
    {"reset", "restart"},
};

// The digits go by one range in what a person reads.
bool IsDigit(const windows::NamedKey& key) { return key.code >= '0' && key.code <= '9'; }

// The words of --keys, the keypad's first and its digits aside.
std::vector<std::string_view> KeyWords() {
  std::vector<std::string_view> words;
  for (const windows::NamedKey& key : windows::NamedKeys()) {
    if (!IsDigit(key)) words.push_back(key.name);
  }
  words.insert(words.end(), std::begin(kWords), std::end(kWords));
  return words;
}

size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The key a mistyped or borrowed word most likely meant; empty when none is near.
std::string_view ClosestKey(std::string_view word) {
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(), platform::text::LowerAscii<char>);
  for (const auto& [alike, key] : kKeyLookAlikes) {
    if (lower == alike) return *windows::KeyNameOf(key);
  }
  for (const auto& [alike, meant] : kWordLookAlikes) {
    if (lower == alike) return meant;
  }
  std::string_view closest;
  size_t best = 3;  // two edits at most: beyond that a suggestion is a guess
  for (std::string_view key : KeyWords()) {
    const size_t distance = EditDistance(lower, key);
    if (distance < best && distance < key.size()) {
      best = distance;
      closest = key;
    }
  }
  return closest;
}

// Words separated by blanks; quotes group blanks into a word and are dropped.
std::optional<std::vector<std::string>> SplitWords(std::string_view text) {
  // The text text:"two words" up gives the words text:two words and up. Quotes may open in the
  // middle of a word.
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      // A quote alone starts a word, so an empty pair of quotes yields an empty word instead of
      // vanishing.
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\n')) {
      if (inWord) words.push_back(std::exchange(word, {}));
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) return std::nullopt;
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace

std::optional<KeyStroke> ParseKey(std::string_view word) {
  if (const auto key = windows::KeyCodeOf(word)) return PressKey{*key};
  if (word == "restart") return RestartHome{};
  if (word == "power") return TogglePower{};
  const auto colon = word.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view kind = word.substr(0, colon);
  const std::string_view value = word.substr(colon + 1);
  if (kind == "text") return TypeText{platform::text::FromUtf8(value)};
  if (kind == "clock") {
    if (auto time = ParseClock(value)) return SetClock{*time};
  } else if (kind == "wait") {
    if (auto seconds = ParseNumber<uint32_t>(value)) return Wait{*seconds};
  } else if (kind == "card") {
    if (value == "out") return SetCard{false};
    if (value == "in") return SetCard{true};
  }
  return std::nullopt;
}

std::string KeyMistake(std::string_view word) {
  const std::string_view kind = word.substr(0, word.find(':'));
  const std::string_view value = word.substr(std::min(word.size(), kind.size() + 1));
  std::string mistake;
  const auto in = [&](std::string_view what) {
    mistake.append("bad ").append(what).append(" value in \"").append(word).append("\": ");
  };
  if (kind == "clock") {
    in("clock");
    if (value.size() == 19 && value[4] == '-' && value[10] == 'T' && value[13] == ':') {
      mistake.append(value.substr(0, 10)).append(" ").append(value.substr(11));
      return mistake.append(" is no date and time of day");
    }
    return mistake.append("the time is written YYYY-MM-DDTHH:MM:SS");
  }
  if (kind == "wait") {
    in("wait");
    return mistake.append("N is a whole number of seconds from 0 to 4294967295");
  }
  if (kind == "card") {
    in("card");
    return mistake.append("the card goes out or in");
  }
  mistake.append("unknown key \"").append(word).append("\"");
  if (const std::string_view closest = ClosestKey(word); !closest.empty()) {
    mistake.append(" (the closest is \"").append(closest).append("\")");
  }
  mistake.append("; the keys are");
  for (std::string_view key : KeyWords()) mistake.append(" ").append(key);
  return mistake.append(" and 0..9");
}

std::string KeypadWords() {
  std::string words;
  bool digits = false;
  for (const windows::NamedKey& key : windows::NamedKeys()) {
    if (IsDigit(key) && std::exchange(digits, true)) continue;
    if (!words.empty()) words += ' ';
    words += IsDigit(key) ? "0..9" : key.name;
  }
  return words;
}

std::optional<platform::clock::LocalTime> ParseClock(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SS, every field of fixed width.
  constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != kShape.size()) return std::nullopt;
  for (size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
  }
  auto field = [&](size_t at, size_t width) { return *ParseNumber<int>(text.substr(at, width)); };
  platform::clock::LocalTime time;
  time.year = field(0, 4);
  time.month = field(5, 2);
  time.day = field(8, 2);
  time.hour = field(11, 2);
  time.minute = field(14, 2);
  time.second = field(17, 2);
  const std::chrono::year_month_day date{std::chrono::year(time.year),
                                         std::chrono::month(static_cast<unsigned>(time.month)),
                                         std::chrono::day(static_cast<unsigned>(time.day))};
  if (time.year < 1 || !date.ok() || time.hour > 23 || time.minute > 59 || time.second > 59) {
    return std::nullopt;
  }
  return time;
}

std::optional<std::vector<KeyStroke>> ParseKeys(std::string_view text, std::string& error) {
  const auto words = SplitWords(text);
  if (!words) {
    error = "unclosed quote in --keys";
    return std::nullopt;
  }
  std::vector<KeyStroke> keys;
  // One bad word drops the whole list, so a caller never gets only part of the keys.
  for (const std::string& word : *words) {
    auto key = ParseKey(word);
    if (!key) {
      error = KeyMistake(word);
      return std::nullopt;
    }
    keys.push_back(std::move(*key));
  }
  return keys;
}

}  // namespace tsemu
