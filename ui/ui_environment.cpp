/*
 * Pure classifiers turn a version or a language id into an answer, and the parameterless functions
 * feed them the running system's values on first call and keep the result.
 */
#include "ui/ui_environment.h"

namespace ts {

namespace {

constexpr uint32_t kSimplifiedChinese = 0x804;
constexpr uint32_t kTraditionalChinese = 0x404;

}  // namespace

int32_t PlatformLevelOf(const platform::system::Version& version) {
  switch (version.major) {
    case 3:
      return 0;
    case 4:
      return 1;
    case 5:
      return version.minor < 2 ? 2 : 3;
    default:
      // Major 6 lands here, so 6.0 gives 1 and 6.6 gives 3.
      return version.minor > 5 ? 3 : 1;
  }
}

int32_t GetPlatformLevel() {
  static const int32_t level = PlatformLevelOf(platform::system::GetVersion());
  return level;
}

bool IsChineseLanguage(uint32_t languageId) {
  // Only the low 16 bits are compared, so 0x10804 still matches 0x804.
  const uint32_t language = languageId & 0xFFFF;
  return language == kSimplifiedChinese || language == kTraditionalChinese;
}

bool IsChineseUiLanguage() {
  static const bool chinese = IsChineseLanguage(platform::system::UserDefaultUILanguage());
  return chinese;
}

}  // namespace ts
