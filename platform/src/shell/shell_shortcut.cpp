// Shortcut files: "NN#target args", NN counting the characters after the "#".
#include <string>

#include "platform/files.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace platform::shell {

namespace {

// More digits than a path could need is not a count.
constexpr size_t kMaxCountDigits = 5;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string_view TrimSpaces(std::u16string_view s) {
  while (!s.empty() && s.front() == u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
  return s;
}

// The line ending an editor leaves after the counted text is no part of it.
std::u16string_view WithoutLineEnd(std::u16string_view s) {
  while (!s.empty() && (s.back() == u'\r' || s.back() == u'\n' || s.back() == u'\0')) {
    s.remove_suffix(1);
  }
  return s;
}

// The text after "NN#" when NN counts it exactly.
std::optional<std::u16string_view> CountedBody(std::u16string_view text) {
  size_t digits = 0;
  size_t count = 0;
  while (digits < text.size() && IsDigit(text[digits])) {
    if (++digits > kMaxCountDigits) return std::nullopt;
    count = count * 10 + (text[digits - 1] - u'0');
  }
  if (digits == 0 || digits == text.size() || text[digits] != u'#') return std::nullopt;
  // The count settles what belongs to the text: arguments may end in a line end of their own.
  std::u16string_view body = text.substr(digits + 1);
  if (body.size() != count) body = WithoutLineEnd(body);
  if (body.size() != count) return std::nullopt;
  return body;
}

std::optional<Shortcut> SplitTarget(std::u16string_view body) {
  Shortcut shortcut;
  if (!body.empty() && body.front() == u'"') {
    size_t close = body.find(u'"', 1);
    if (close == std::u16string_view::npos) return std::nullopt;
    shortcut.target = body.substr(1, close - 1);
    shortcut.args = TrimSpaces(body.substr(close + 1));
  } else {
    size_t space = body.find(u' ');
    shortcut.target = body.substr(0, space);
    if (space != std::u16string_view::npos) shortcut.args = TrimSpaces(body.substr(space + 1));
  }
  if (shortcut.target.empty()) return std::nullopt;
  return shortcut;
}

}  // namespace

std::optional<Shortcut> ParseShortcut(std::u16string_view text) {
  std::optional<std::u16string_view> body = CountedBody(text);
  if (!body) return std::nullopt;
  return SplitTarget(*body);
}

std::optional<Shortcut> ReadShortcut(std::u16string_view lnkPath) {
  std::string bytes;
  if (!files::ReadFile(lnkPath, bytes)) return std::nullopt;
  if (bytes.starts_with(kUtf8Mark)) bytes.erase(0, kUtf8Mark.size());
  return ParseShortcut(text::FromUtf8(bytes));
}

std::u16string FormatShortcut(const Shortcut& shortcut) {
  std::u16string body = shortcut.target.find(u' ') == std::u16string::npos
                            ? shortcut.target
                            : u"\"" + shortcut.target + u"\"";
  if (!shortcut.args.empty()) body += u" " + shortcut.args;
  return text::FromUtf8(std::to_string(body.size())) + u"#" + body;
}

// A quote in the target would end it early, and spaces around the arguments are not kept.
bool IsWritableShortcut(const Shortcut& shortcut) {
  const std::u16string_view args = shortcut.args;
  return !shortcut.target.empty() && shortcut.target.find(u'"') == std::u16string::npos &&
         (args.empty() || (args.front() != u' ' && args.back() != u' '));
}

bool WriteShortcut(std::u16string_view lnkPath, const Shortcut& shortcut) {
  return IsWritableShortcut(shortcut) &&
         files::ReplaceFile(lnkPath, text::ToUtf8(FormatShortcut(shortcut)));
}

}  // namespace platform::shell
