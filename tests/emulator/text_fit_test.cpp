// Nothing a person reads is cut off: at every screen size, every text of every dialog of the band
// and of the installer, of the stock programs' windows, the message boxes and the home screen fits
// the rectangle it is drawn in, in the font that draws it on the phone.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/device/band_setup.h"
#include "emulator/device/stock_programs.h"
#include "emulator/run/keys.h"
#include "emulator/run/phone.h"
#include "phone_folder.h"
#include "platform/graphics.h"
#include "platform/host/windows.h"
#include "platform/modules.h"
#include "platform/text.h"
#include "platform/window_controls.h"
#include "platform/windows.h"

namespace {

namespace graphics = platform::graphics;
namespace windows = platform::windows;
using graphics::FrameOp;
using graphics::Rect;

const std::u16string kBandModule = std::u16string(tsemu::kBandFolder) + u"\\TamselShortcut.dll";

// From the home screen, with the band's tab strip selected: its fifth group holds "option".
const std::string kSettings = "right right right right down action";
const std::string kGroupEditor = kSettings + " soft1 down action";
const std::string kShortcutList = kGroupEditor + " soft2 action";
const std::string kShortcutEditor = kShortcutList + " soft2 down action";
const std::string kTsConfig = "soft1 down down down down down down action";

struct DialogCase {
  std::u16string module;
  uint32_t templateId;
  std::string keys;  // open the dialog from the home screen
  std::u16string title;
};

const std::vector<DialogCase>& Dialogs() {
  static const std::vector<DialogCase> dialogs = {
      {kBandModule, 1001, kSettings, u"Tamsel Shortcut"},
      {kBandModule, 1010, kGroupEditor, u"Edit Group"},
      {kBandModule, 1021, kShortcutList, u"Shortcuts"},
      {kBandModule, 1031, kShortcutEditor, u"Edit Shortcut"},
      {kBandModule, 1090, kShortcutEditor + " down down down action", u"File Browser"},
      {kBandModule, 1070, kSettings + " soft1 up up action", u"Default Settings"},
      {kBandModule, 1092, kSettings + " soft2 up action", u"About Tamsel Shortcut"},
      {std::u16string(tsemu::kInstallerModule), 3151, kTsConfig, u"Tamsel Shortcut Config"},
  };
  return dialogs;
}

std::string Utf8(std::u16string_view text) { return platform::text::ToUtf8(text); }

bool Fits(const FrameOp& op) {
  return op.needed.width <= op.rect.Width() && op.needed.height <= op.rect.Height();
}

std::string Cut(const FrameOp& op) {
  std::ostringstream out;
  out << '"' << Utf8(op.text) << "\" needs " << op.needed.width << 'x' << op.needed.height << " in "
      << op.rect.Width() << 'x' << op.rect.Height();
  return out.str();
}

bool IsEdit(windows::Window* control) {
  return platform::text::EqualNoCase(windows::GetClassName(control), u"Edit");
}

// The texts a control draws, painted on a context of its own: hidden controls too, since the
// dialog shows them in another mode, and a list box once with each of its entries selected, since
// a spinner shows one at a time.
std::vector<FrameOp> TextsOf(windows::Window* control) {
  graphics::DeviceContext dc(1, 1);  // what is drawn is recorded, wherever it lies
  auto paint = [&] {
    windows::SendMessage(control, windows::WM_PAINT, reinterpret_cast<uintptr_t>(&dc), 0);
  };
  if (platform::text::EqualNoCase(windows::GetClassName(control), u"ListBox")) {
    const intptr_t selected = windows::SendMessage(control, windows::LB_GETCURSEL, 0, 0);
    const intptr_t count = windows::SendMessage(control, windows::LB_GETCOUNT, 0, 0);
    for (intptr_t entry = 0; entry < count; ++entry) {
      windows::SendMessage(control, windows::LB_SETCURSEL, static_cast<uintptr_t>(entry), 0);
      paint();
    }
    windows::SendMessage(control, windows::LB_SETCURSEL, static_cast<uintptr_t>(selected), 0);
  } else {
    paint();
  }
  std::vector<FrameOp> texts;
  for (const FrameOp& op : dc.FrameLog()) {
    if (op.kind == FrameOp::Kind::Text) texts.push_back(op);
  }
  return texts;
}

// Every control but the edit boxes (whose typed text scrolls within them) lies within the
// dialog's width and shows each of its texts whole.
void ExpectControlsFit(windows::Window* dialog) {
  const Rect frame = windows::GetWindowRect(dialog);
  for (windows::Window* control : windows::GetChildren(dialog)) {
    if (IsEdit(control)) continue;
    SCOPED_TRACE("control " + std::to_string(windows::GetDlgCtrlID(control)));
    const Rect rect = windows::GetWindowRect(control);
    EXPECT_GE(rect.left, frame.left);
    EXPECT_LE(rect.right, frame.right);
    for (const FrameOp& op : TextsOf(control)) {
      EXPECT_TRUE(Fits(op)) << Cut(op);
    }
  }
}

// What the screen shows: every text of the last frame (title bars, soft keys, message boxes,
// program windows, the home screen) is whole, but for the contents of edit boxes.
void ExpectFrameFits(tsemu::Phone& phone) {
  std::vector<Rect> edits;
  for (windows::Window* top : windows::GetTopLevelWindows()) {
    for (windows::Window* control : windows::GetChildren(top)) {
      if (IsEdit(control)) edits.push_back(windows::GetWindowRect(control));
    }
  }
  // A long text scrolls sideways inside its box, so only its band of lines has to lie within it.
  auto inEdit = [&](const Rect& rect) {
    for (const Rect& edit : edits) {
      const bool sameLines = rect.top >= edit.top && rect.bottom <= edit.bottom;
      if (sameLines && rect.left < edit.right && rect.right > edit.left) return true;
    }
    return false;
  };
  for (const FrameOp& op : phone.Screen().Context().FrameLog()) {
    if (op.kind == FrameOp::Kind::Text && !inEdit(op.rect)) {
      EXPECT_TRUE(Fits(op)) << Cut(op);
    }
  }
}

class TextFit : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_EQ(folder_.init().exit, 0) << folder_.init().err; }

  // A freshly booted phone, the program started (if any), the keys, and then the look while what
  // they opened is still open.
  void AfterKeys(const std::string& keys, const std::function<void(tsemu::Phone&)>& look,
                 std::u16string_view program = {}) {
    std::string error;
    std::unique_ptr<tsemu::Phone> phone = tsemu::Phone::Boot(folder_.device(), error);
    ASSERT_TRUE(phone) << error;
    const auto strokes = tsemu::ParseKeys(keys, error);
    ASSERT_TRUE(strokes) << error;
    const auto keysDone = [&] { look(*phone); };
    if (program.empty()) {
      phone->Run(*strokes, keysDone);
    } else {
      ASSERT_TRUE(phone->RunAfterStarting(std::u16string(program), u"", *strokes, keysDone));
    }
  }

  tstest::PhoneFolder folder_{{"--band", "--screen", GetParam()}};
};

TEST_P(TextFit, TheWalkOpensEveryDialogTemplateOfEveryModule) {
  AfterKeys("", [](tsemu::Phone&) {
    std::vector<std::u16string> modules = {kBandModule, std::u16string(tsemu::kInstallerModule)};
    for (const tsemu::StockProgram& program : tsemu::StockPrograms()) {
      modules.emplace_back(program.module);
    }
    for (const std::u16string& path : modules) {
      platform::modules::Module* module = platform::modules::Load(path);
      ASSERT_NE(module, nullptr) << Utf8(path);
      std::set<uint32_t> walked;
      for (const DialogCase& dialog : Dialogs()) {
        if (dialog.module == path) walked.insert(dialog.templateId);
      }
      for (uint32_t id :
           platform::modules::ResourceIds(module, platform::modules::ResourceType::Dialog)) {
        EXPECT_TRUE(walked.count(id))
            << Utf8(path) << " has dialog " << id << " that the walk misses";
      }
      platform::modules::Free(module);
    }
  });
}

TEST_P(TextFit, EveryDialogShowsEveryTextWhole) {
  for (const DialogCase& dialog : Dialogs()) {
    SCOPED_TRACE("dialog " + std::to_string(dialog.templateId));
    AfterKeys(dialog.keys, [&](tsemu::Phone& phone) {
      windows::Window* front = windows::GetForegroundWindow();
      ASSERT_NE(front, nullptr);
      ASSERT_EQ(windows::GetWindowText(front), dialog.title);
      ExpectControlsFit(front);
      ExpectFrameFits(phone);
    });
  }
}

TEST_P(TextFit, TheHomeScreenMenusMessagesAndProgramsShowEveryTextWhole) {
  struct Screen {
    std::string keys;
    std::string front;  // the kind of window in front
  };
  const std::vector<Screen> screens = {
      {"", "home"},                                    // the home screen with the band
      {kTsConfig + " soft1", "messagebox"},            // the installer's outcome
      {kSettings + " soft1 up action", "messagebox"},  // the question before a reset
      {kSettings + " soft2 up up action", "program"},  // the help file
      {"soft1", "menu"},                               // the Start menu
      {kSettings + " soft1", "menu"},                  // the settings' menus
      {kSettings + " soft2", "menu"},
      {kGroupEditor + " soft2", "menu"},
      {kShortcutList + " soft2", "menu"},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.keys);
    AfterKeys(screen.keys, [&](tsemu::Phone& phone) {
      ASSERT_EQ(windows::DescribeWindows().front().kind, screen.front);
      ExpectFrameFits(phone);
    });
  }
  for (const tsemu::StockProgram& program : tsemu::StockPrograms()) {
    SCOPED_TRACE(Utf8(program.module));
    AfterKeys(
        "",
        [](tsemu::Phone& phone) {
          ASSERT_EQ(windows::DescribeWindows().front().kind, "program");
          ExpectFrameFits(phone);
        },
        program.module);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFit, testing::Values("176x220", "240x320", "320x240"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
