// The device's file-name wildcards.
#include "platform/files.h"
#include "platform/host/files.h"
#include "platform/text.h"

namespace platform::files {

namespace {

bool SameLetter(char16_t a, char16_t b) { return text::UpperChar(a) == text::UpperChar(b); }

}  // namespace

// "*" matches any run of characters (also none) and "?" exactly one. The device's "*.*" means
// every name, with or without a dot. A star that fails to match moves on by one character from
// where it was last tried, so the match takes time proportional to name times pattern at worst.
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
  if (pattern == u"*.*") pattern = u"*";
  size_t n = 0, p = 0;
  size_t starPattern = std::u16string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starPattern = p++;
      starName = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || SameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starPattern != std::u16string_view::npos) {
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

}  // namespace platform::files
