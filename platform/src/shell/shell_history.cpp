// The launch history: one binary registry value holding, newest first, each program and its
// arguments as zero-terminated UTF-16 texts. One value is written in one step, so a reader in
// another process sees the old list or the new one.
#include <algorithm>

#include "platform/host/shell.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace platform::shell {

namespace {

using registry::Key;
using registry::Root;

constexpr std::u16string_view kHistoryValue = u"MRU";

std::vector<std::u16string> SplitTexts(const std::vector<uint8_t>& data) {
  std::vector<std::u16string> texts;
  std::u16string current;
  for (size_t at = 0; at + 1 < data.size(); at += 2) {
    auto unit = static_cast<char16_t>(data[at] | data[at + 1] << 8);
    if (unit == u'\0') {
      texts.push_back(std::move(current));
      current.clear();
    } else {
      current += unit;
    }
  }
  return texts;  // a last text without its terminator was cut short and is left out
}

void AppendText(std::vector<uint8_t>& data, std::u16string_view text) {
  for (char16_t unit : text) {
    data.push_back(static_cast<uint8_t>(unit & 0xFF));
    data.push_back(static_cast<uint8_t>(unit >> 8));
  }
  data.push_back(0);
  data.push_back(0);
}

void WriteHistory(const std::vector<Launch>& history) {
  registry::Value value{registry::Type::Binary, {}};
  for (const Launch& launch : history) {
    AppendText(value.data, launch.program);
    AppendText(value.data, launch.args);
  }
  if (std::optional<Key> key = Key::Create(Root::CurrentUser, kLaunchHistoryKey)) {
    key->Set(kHistoryValue, value);
  }
}

}  // namespace

std::vector<Launch> LaunchHistory() {
  std::vector<Launch> history;
  std::optional<Key> key = Key::Open(Root::CurrentUser, kLaunchHistoryKey);
  registry::Value value;
  if (!key || key->Query(kHistoryValue, value) != registry::Status::Ok ||
      value.type != registry::Type::Binary) {
    return history;
  }
  std::vector<std::u16string> texts = SplitTexts(value.data);
  for (size_t i = 0; i + 1 < texts.size() && history.size() < kLaunchHistorySize; i += 2) {
    if (!texts[i].empty()) history.push_back({std::move(texts[i]), std::move(texts[i + 1])});
  }
  return history;
}

void AddToLaunchHistory(const Launch& launch) {
  if (launch.program.empty()) return;
  std::vector<Launch> history = LaunchHistory();
  std::erase_if(history,
                [&](const Launch& old) { return text::EqualNoCase(old.program, launch.program); });
  history.insert(history.begin(), launch);
  if (history.size() > kLaunchHistorySize) history.resize(kLaunchHistorySize);
  WriteHistory(history);
}

}  // namespace platform::shell
