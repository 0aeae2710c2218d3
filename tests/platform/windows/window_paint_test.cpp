/*
 * Checks what PaintScreen draws, both as the logged list of drawing operations and as pixels of
 * the finished screen. FrameAfter opens the editor dialog over a green home screen, lets it work
 * through some keys and captures a frame from the idle hook, since the dialog is gone once
 * RunEditor returns. The tests then find a text in that frame and judge the fills around it by
 * position and colour. The last test follows the flag that says a new frame is due.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/host/screen.h"
#include "platform/host/windows.h"
#include "window_editor_dialog.h"
#include "window_fixture.h"

namespace wintest {
namespace {

using platform::graphics::FrameOp;
using platform::graphics::Rect;
using platform::graphics::Rgb;

constexpr COLORREF kHomeColour = Rgb(0x10, 0x80, 0x10);
constexpr COLORREF kWhite = Rgb(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBlack = Rgb(0x00, 0x00, 0x00);

// For WM_PAINT, wParam carries a pointer to the device context to draw on. The plain green makes
// it easy to tell home screen pixels from whatever covers them.
intptr_t GreenHome(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == windows::WM_PAINT) {
    reinterpret_cast<platform::graphics::DeviceContext*>(wParam)->FillSolid({0, 0, 240, 320},
                                                                            kHomeColour);
    return 0;
  }
  return windows::DefWindowProc(window, message, wParam, lParam);
}

// Gives the first text operation that matches exactly, or null. The pointer leads into the
// caller's vector, so that vector must stay alive and unchanged while it is used.
const FrameOp* FindText(const std::vector<FrameOp>& frame, std::u16string_view text) {
  auto found = std::find_if(frame.begin(), frame.end(), [text](const FrameOp& op) {
    return op.kind == FrameOp::Kind::Text && op.text == text;
  });
  return found == frame.end() ? nullptr : &*found;
}

class PaintTest : public WindowTest {
 protected:
  // The frame painted while the editor waited after the keys.
  std::vector<FrameOp> FrameAfter(std::string_view keys) {
    windows::CreateTopLevelWindow(windows::WindowKind::Home, u"Home", {0, 0, 240, 320}, GreenHome);
    EditorRun run;
    run.module = module_;
    run.initialCaption = u"Main";
    std::vector<FrameOp> frame;
    Keys(keys);
    // Called when the keys have been used up and the dialog is waiting. The log is copied here
    // while the dialog is open, and false ends the input so that RunEditor returns.
    windows::SetIdleHook([&] {
      windows::PaintScreen(screen_.Context());
      frame = screen_.Context().FrameLog();
      return false;
    });
    RunEditor(run);
    return frame;
  }

  // A member rather than a local of FrameAfter, so that tests can still read the pixels of the
  // captured frame after the dialog has closed.
  platform::screen::Screen screen_;
};

TEST_F(PaintTest, AFrameShowsTheHomeScreenThenTheDialogWithItsTitleAndSoftKeys) {
  const std::vector<FrameOp> frame = FrameAfter("");
  ASSERT_FALSE(frame.empty());
  // Painting goes from back to front, so the home screen's fill is the first operation even though
  // the dialog covers it.
  EXPECT_EQ(frame.front(), FrameOp::Fill({0, 0, 240, 320}, kHomeColour));
  const FrameOp* title = FindText(frame, u"Editor");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->color, kWhite);
  EXPECT_LE(title->rect.bottom, windows::TitleBarHeight());
  EXPECT_NE(std::find(frame.begin(), frame.end(), FrameOp::Fill(windows::GetWorkArea(), kWhite)),
            frame.end());
  // Soft key labels belong in the strip below the work area, where the dialog's own controls do
  // not reach.
  for (const std::u16string_view label : {u"OK", u"Cancel"}) {
    const FrameOp* key = FindText(frame, label);
    ASSERT_NE(key, nullptr) << platform::text::ToUtf8(label);
    EXPECT_GE(key->rect.top, windows::GetWorkArea().bottom);
  }
  // Labels, the edit box's text and the spinner's entry are all drawn, the entry between a solid
  // arrow on each side.
  for (const std::u16string_view text : {u"Caption", u"Type", u"Main", u"Shortcut"}) {
    EXPECT_NE(FindText(frame, text), nullptr) << platform::text::ToUtf8(text);
  }
  const FrameOp* entry = FindText(frame, u"Shortcut");
  ASSERT_NE(entry, nullptr);
  // Counts the one-pixel-wide black fills within the entry's height, left and right of it. A
  // comparison adds 1 or 0, so a fill that overlaps the entry counts for neither side. Equal
  // counts of at least three mean a solid arrow on both sides, not a single line.
  int leftArrow = 0;
  int rightArrow = 0;
  for (const FrameOp& op : frame) {
    if (op.kind != FrameOp::Kind::Fill || op.color != kBlack || op.rect.Width() != 1 ||
        op.rect.top < entry->rect.top || op.rect.bottom > entry->rect.bottom) {
      continue;
    }
    leftArrow += op.rect.right <= entry->rect.left;
    rightArrow += op.rect.left >= entry->rect.right;
  }
  EXPECT_GE(leftArrow, 3);
  EXPECT_EQ(leftArrow, rightArrow);
  // Reads the screen itself, so that the dialog's background is proved in pixels as well as in the
  // log.
  EXPECT_EQ(screen_.Pixel(120, windows::GetWorkArea().top + 150), kWhite);
}

TEST_F(PaintTest, TheFocusedControlIsDrawnInTheHighlightColour) {
  const COLORREF highlight = Rgb(0x3A, 0x6E, 0xA5);  // the stock device's
  auto highlightFills = [&](const std::vector<FrameOp>& frame) {
    std::vector<Rect> fills;
    for (const FrameOp& op : frame) {
      if (op.kind == FrameOp::Kind::Fill && op.color == highlight) fills.push_back(op.rect);
    }
    return fills;
  };
  // The spinner, focused after one down, is filled; its entry is written in white.
  const std::vector<FrameOp> frame = FrameAfter("down");
  const std::vector<Rect> fills = highlightFills(frame);
  ASSERT_FALSE(fills.empty());
  const FrameOp* entry = FindText(frame, u"Shortcut");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->color, kWhite);
  // One highlight fill must span the entry's whole width and start no lower than its text, which
  // rules out a highlight drawn somewhere else.
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const Rect& fill) {
    return fill.left <= entry->rect.left && fill.right >= entry->rect.right &&
           fill.top <= entry->rect.top;
  }));
}

TEST_F(PaintTest, ATickedCheckBoxShowsATickInItsBoxAndAnUntickedOneAnEmptyBox) {
  // Both passes paint on the same screen, so the pixels read below are those of the current pass.
  for (const bool ticked : {false, true}) {
    SCOPED_TRACE(ticked ? "ticked" : "unticked");
    // Down to the check box; action ticks it.
    const std::vector<FrameOp> frame = FrameAfter(ticked ? "down down action" : "");
    const FrameOp* label = FindText(frame, u"Confirm before execute");
    ASSERT_NE(label, nullptr);
    // The box is the white square left of its label.
    const auto box = std::find_if(frame.begin(), frame.end(), [&](const FrameOp& op) {
      return op.kind == FrameOp::Kind::Fill && op.color == kWhite &&
             op.rect.Width() == op.rect.Height() && op.rect.right <= label->rect.left &&
             op.rect.top < label->rect.bottom && op.rect.bottom > label->rect.top;
    });
    ASSERT_NE(box, frame.end());
    Rect inside = box->rect;
    // Leaves out the outermost pixel on each side, so that black on the square's edge is not
    // counted as part of a tick.
    inside.Inflate(-1, -1);
    int ink = 0;
    int inkTopLeft = 0;  // where a tick leaves the box empty
    for (int y = inside.top; y < inside.bottom; ++y) {
      for (int x = inside.left; x < inside.right; ++x) {
        const bool inked = screen_.Pixel(x, y) == kBlack;
        ink += inked;
        // Counts ink in the top left ninth: with an inside of 9 by 9 that is the first three
        // columns of the first three rows.
        inkTopLeft +=
            inked && x < inside.left + inside.Width() / 3 && y < inside.top + inside.Height() / 3;
      }
    }
    const int area = inside.Width() * inside.Height();
    if (ticked) {
      // With an inside of 11 by 11 the area is 121, so between 20 and 60 black pixels pass as a
      // tick.
      EXPECT_GE(ink, area / 6) << "a tick, bold enough to see";
      EXPECT_LE(ink, area / 2) << "a tick, not a filled square";
      EXPECT_EQ(inkTopLeft, 0);
    } else {
      EXPECT_EQ(ink, 0);
    }
  }
}

TEST_F(PaintTest, ANewFrameIsDueAfterEveryChangeAndWhileTheWaitCursorComesOrGoes) {
  windows::CreateTopLevelWindow(windows::WindowKind::Home, u"Home", {0, 0, 240, 320}, GreenHome);
  // Creating a window makes a frame due, and painting clears that again. The same pair of checks
  // follows the cursor's coming and going.
  EXPECT_TRUE(windows::NeedsPaint());
  windows::PaintScreen(screen_.Context());
  EXPECT_FALSE(windows::NeedsPaint());
  // The log holds the latest frame alone, so its length can serve as a measure: longer with the
  // cursor drawn, and back to this number once it is gone.
  const size_t homeOnly = screen_.Context().FrameLog().size();

  platform::ui::SetWaitCursor(true);
  EXPECT_TRUE(windows::NeedsPaint());
  windows::PaintScreen(screen_.Context());
  EXPECT_FALSE(windows::NeedsPaint());
  EXPECT_GT(screen_.Context().FrameLog().size(), homeOnly);
  EXPECT_NE(screen_.Pixel(120, 160), kHomeColour);  // the cursor sits in the middle

  platform::ui::SetWaitCursor(false);
  EXPECT_TRUE(windows::NeedsPaint());
  windows::PaintScreen(screen_.Context());
  EXPECT_EQ(screen_.Context().FrameLog().size(), homeOnly);
  EXPECT_EQ(screen_.Pixel(120, 160), kHomeColour);
}

}  // namespace
}  // namespace wintest
