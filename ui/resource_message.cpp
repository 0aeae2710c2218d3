/*
 * Loads a caption and a text, each cut to 254 characters, and returns the message box's result
 * unchanged.
 */
#include "ui/resource_message.h"

#include "ui/resource_text.h"

namespace ts {

int ShowResourceMessage(platform::modules::Module* instance, platform::windows::Window* owner,
                        uint32_t captionId, uint32_t textId, uint32_t flags) {
  const std::u16string caption = LoadResourceText(instance, captionId, kMessageCapacity);
  const std::u16string text = LoadResourceText(instance, textId, kMessageCapacity);
  return platform::windows::MessageBox(owner, text, caption, flags);
}

}  // namespace ts
