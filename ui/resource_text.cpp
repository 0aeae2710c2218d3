/*
 * Loads a string and cuts it to leave room for a terminator: capacity 64 keeps 63 characters.
 */
#include "ui/resource_text.h"

namespace ts {

std::u16string LoadResourceText(platform::modules::Module* instance, uint32_t id, size_t capacity) {
  // A capacity of 0 must stop here, or capacity - 1 would wrap round.
  if (id == 0 || !instance || capacity == 0) return {};
  std::u16string text = platform::modules::LoadString(instance, id);
  if (text.size() >= capacity) text.resize(capacity - 1);
  return text;
}

}  // namespace ts
