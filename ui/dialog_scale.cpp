/*
 * Computes stretch factors from a dialog's width and applies them to coordinates and rectangles.
 */
#include "ui/dialog_scale.h"

namespace ts {

namespace {

constexpr int kLandscapeWidth = 320;
constexpr double kLandscapeVerticalShare = 0.75;
constexpr double kRoundingUp = 0.95;

}  // namespace

DialogScale ComputeDialogScale(const platform::graphics::Rect& dialog,
                               const platform::graphics::Rect& workArea, int screenWidth) {
  // Avoids a division by zero; the zero factors tell the caller not to scale.
  if (dialog.Width() <= 0) return {};
  const double factor = static_cast<double>(workArea.Width()) / dialog.Width();
  // A dialog 160 wide on a work area and screen 320 wide gets factors 2 and 1.5.
  const double vertical =
      screenWidth == kLandscapeWidth ? kLandscapeVerticalShare * factor : factor;
  return {factor, vertical};
}

int ScaleDialogValue(int value, double factor) {
  // The cast truncates: 7 * 1.5 + 0.95 is 11.45, giving 11.
  return static_cast<int>(value * factor + kRoundingUp);
}

platform::graphics::Rect ScaleDialogRect(const platform::graphics::Rect& rect,
                                         const DialogScale& scale) {
  const int left = ScaleDialogValue(rect.left, scale.x);
  const int top = ScaleDialogValue(rect.top, scale.y);
  return {left, top, left + ScaleDialogValue(rect.Width(), scale.x),
          top + ScaleDialogValue(rect.Height(), scale.y)};
}

}  // namespace ts
