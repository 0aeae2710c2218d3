#include "model/strings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/files.h"
#include "platform/text.h"

namespace ts {

namespace {

// Names, words and paths are nearly all ASCII, and those pairs are settled here without asking
// the device's case table.
bool SameLetterNoCase(char16_t x, char16_t y) {
  if (x == y) return true;
  if ((x | y) >= 0x80) return platform::text::UpperChar(x) == platform::text::UpperChar(y);
  return platform::text::UpperAscii(x) == platform::text::UpperAscii(y);
}

}  // namespace

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameLetterNoCase);
}

void NormalizeSlashes(std::u16string& path) { std::replace(path.begin(), path.end(), u'/', u'\\'); }

bool FileExists(std::u16string_view path) {
  return platform::files::GetAttributes(path) != platform::files::kInvalidAttributes;
}

int32_t RoundToInt(double value) {
  const double shifted = value + 0.5;
  // Converting a double outside the target range is undefined, so those saturate.
  if (std::isnan(shifted)) return 0;
  if (shifted >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  if (shifted <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(shifted);
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
  std::u16string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder).append(1, u'\\').append(name);
  return path;
}

}  // namespace ts
