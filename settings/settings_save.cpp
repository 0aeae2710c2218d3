#include "settings/settings_save.h"

#include <optional>
#include <string>

#include "engine/tab_sets.h"
#include "model/home_data.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "settings/resource.h"

namespace ts {

namespace {

namespace files = platform::files;

// A file that refuses access is read-only, or its folder keeps anything from being written there.
uint32_t AccessDeniedMessage(std::u16string_view path) {
  const uint32_t attributes = files::GetAttributes(path);
  const bool readOnly = attributes != files::kInvalidAttributes &&
                        !(attributes & files::kAttrDirectory) &&
                        (attributes & files::kAttrReadOnly);
  return readOnly ? IDS_SAVE_READ_ONLY : IDS_SAVE_FOLDER;
}

}  // namespace

SettingsSave SaveSettingsFile(const CTabSet& set) {
  const platform::ui::WaitCursor busy;
  const CHomeData* home = HomeData();
  if (!home) return {false, IDS_SAVE_FAILED};
  // A set has no path when its name could not be a file name (".." among such names): that is
  // told apart from a file that refused the write.
  const std::optional<std::u16string> path = home->GetConfigPath(set.name, false);
  if (!path) return {false, IDS_SAVE_BAD_NAME};
  if (SaveTabSet(set)) return {true, 0};
  switch (files::LastError()) {
    case files::kErrorNotConfirmed:
      return {true, IDS_SAVE_NOT_CONFIRMED};
    case files::kErrorDiskFull:
      return {false, IDS_SAVE_STORAGE_FULL};
    case files::kErrorIoDevice:
      return {false, IDS_SAVE_IO_ERROR};
    case files::kErrorAccessDenied:
      return {false, AccessDeniedMessage(*path)};
    case files::kErrorPathNotFound:
      return {false, IDS_SAVE_FOLDER};
  }
  return {false, IDS_SAVE_FAILED};
}

}  // namespace ts
