#include "installer/current_scheme.h"

#include "platform/files.h"
#include "platform/registry.h"

namespace ts {

bool ReadCurrentScheme(std::u16string& path) {
  namespace registry = platform::registry;
  path.clear();
  auto key = registry::Key::Create(registry::Root::CurrentUser, u"ControlPanel\\Home");
  std::u16string value;
  if (!key || key->GetString(u"Scheme", value) != registry::Status::Ok) return false;
  // A value too long for a path buffer is no path; cut short it would name another file.
  if (value.size() >= platform::files::kMaxPath) return false;
  path = std::move(value);
  return !path.empty();
}

}  // namespace ts
