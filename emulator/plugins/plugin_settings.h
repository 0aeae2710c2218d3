// The scheme attributes the phone's own plugins read (height, paddings, bottom border), and their
// form in the home screen's cache stream.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "platform/com.h"

namespace tsemu {

struct PluginSettings {
  int32_t height = 0;  // 0: the plugin's own height
  int32_t paddingLeft = 4;
  int32_t paddingTop = 2;
  int32_t borderWidth = 0;
  std::u16string borderColour;  // a colour text, resolved by the home screen

  // Overwrites what the element's attributes give; everything else stays.
  void ReadFrom(pugi::xml_node element);

  bool Save(IStream* stream) const;
  // False for a stream that does not hold settings; what was read before stays.
  bool Load(IStream* stream);
};

// Every byte or false.
bool ReadAll(IStream* stream, void* buffer, ULONG size);
bool WriteAll(IStream* stream, const void* buffer, ULONG size);

}  // namespace tsemu
