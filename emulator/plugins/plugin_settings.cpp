/*
 * Fills plugin settings from scheme attributes and moves them through a cache stream. ReadFrom can
 * run over several elements in turn, with later ones overriding what they name. Save and Load must
 * agree on order and widths, because the stream carries no field tags or version.
 */
#include "emulator/plugins/plugin_settings.h"

#include <array>

#include "platform/files.h"
#include "platform/text.h"

namespace tsemu {

namespace {

// A null element has no attributes, so reading from it changes nothing.
void ReadInt(pugi::xml_node element, const char* name, int32_t& field) {
  const pugi::xml_attribute attribute = element.attribute(name);
  if (attribute) field = attribute.as_int(field);
}

}  // namespace

void PluginSettings::ReadFrom(pugi::xml_node element) {
  ReadInt(element, "height", height);
  ReadInt(element, "padding-left", paddingLeft);
  ReadInt(element, "padding-top", paddingTop);
  ReadInt(element, "b-border-width", borderWidth);
  if (const pugi::xml_attribute colour = element.attribute("b-border-color")) {
    borderColour = platform::text::FromUtf8(colour.value());
  }
}

// The length counts char16_t units, not bytes: a colour like "#RRGGBB" is stored as 16 bytes of
// numbers, 4 of length and 14 of text.
bool PluginSettings::Save(IStream* stream) const {
  const std::array<int32_t, 4> numbers{height, paddingLeft, paddingTop, borderWidth};
  const auto length = static_cast<uint32_t>(borderColour.size());
  return WriteAll(stream, numbers.data(), sizeof numbers) &&
         WriteAll(stream, &length, sizeof length) &&
         WriteAll(stream, borderColour.data(), length * sizeof(char16_t));
}

bool PluginSettings::Load(IStream* stream) {
  std::array<int32_t, 4> numbers{};
  uint32_t length = 0;
  // A colour text is a short name or "#RRGGBB"; a longer length means a stream of something else.
  if (!ReadAll(stream, numbers.data(), sizeof numbers) ||
      !ReadAll(stream, &length, sizeof length) || length >= platform::files::kMaxPath) {
    return false;
  }
  std::u16string colour(length, u'\0');
  if (!ReadAll(stream, colour.data(), length * sizeof(char16_t))) return false;
  height = numbers[0];
  paddingLeft = numbers[1];
  paddingTop = numbers[2];
  borderWidth = numbers[3];
  borderColour = std::move(colour);
  return true;
}

// A short read counts as failure. Size 0 succeeds without touching the stream, which is how an
// empty colour text passes.
bool ReadAll(IStream* stream, void* buffer, ULONG size) {
  ULONG read = 0;
  return size == 0 || (SUCCEEDED(stream->Read(buffer, size, &read)) && read == size);
}

bool WriteAll(IStream* stream, const void* buffer, ULONG size) {
  ULONG written = 0;
  return size == 0 || (SUCCEEDED(stream->Write(buffer, size, &written)) && written == size);
}

}  // namespace tsemu
