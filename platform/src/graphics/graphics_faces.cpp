// The device's font faces and the installed families that stand in for them, chosen by the widths
// the dialogs' layouts were made for. The user-interface faces ("nina", "Segoe Condensed") are
// narrow: Liberation Sans Narrow fits the tightest labels ("lines", "Tamsel Shortcut Plugin",
// "Display shortcut in") at every screen size with a tenth to spare, where a condensed sans cuts
// them. The proportional faces get a family of Arial's widths, and Courier one of Courier New's.
// Every face falls back to one font for Chinese, Japanese and Korean. Naming the families exactly
// keeps text the same on every host, whatever else is installed.
#include "platform/graphics.h"
#include "platform/host/graphics.h"
#include "platform/text.h"

namespace platform::graphics {

namespace {

constexpr const char* kSansFamily = "Liberation Sans";
constexpr const char* kNarrowFamily = "Liberation Sans Narrow";
constexpr const char* kMonospaceFamily = "Liberation Mono";

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && text::EqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

std::string FamilyForFace(std::u16string_view face) {
  if (StartsWithNoCase(face, u"Courier")) return kMonospaceFamily;
  if (text::EqualNoCase(face, u"nina") || StartsWithNoCase(face, u"Segoe Condensed")) {
    return kNarrowFamily;
  }
  return kSansFamily;
}

std::string FamiliesForFace(std::u16string_view face) {
  return FamilyForFace(face) + "," + kFallbackFamily;
}

}  // namespace platform::graphics
