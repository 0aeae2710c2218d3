// The device's font faces and the installed families that stand in for them. The device's faces
// are proportional sans-serif faces except the Courier family; its user-interface faces ("nina",
// "Segoe Condensed") are narrow ones, which the dialogs' layouts count on. Three installed
// families cover them; naming them exactly keeps text the same on every host, whatever else is
// installed.
#include <array>

#include "platform/graphics.h"
#include "platform/text.h"

namespace platform::graphics {

namespace {

constexpr const char* kSansFamily = "DejaVu Sans";
constexpr const char* kCondensedFamily = "DejaVu Sans Condensed";
constexpr const char* kMonospaceFamily = "DejaVu Sans Mono";

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && text::EqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string FamilyForFace(std::u16string_view face) {
  if (StartsWithNoCase(face, u"Courier")) return kMonospaceFamily;
  if (text::EqualNoCase(face, u"nina") || StartsWithNoCase(face, u"Segoe Condensed")) {
    return kCondensedFamily;
  }
  return kSansFamily;
}

}  // namespace platform::graphics
