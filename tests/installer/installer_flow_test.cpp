// The installer as the device runs it: its program module loaded from the device, driven by keys.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/resource.h"
#include "installer_device.h"
#include "model/xml.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/host/windows.h"
#include "platform/modules.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/windows.h"

namespace ts {
namespace {

namespace windows = platform::windows;
using platform::text::FromUtf8;

// Equals 1031 in decimal, the number used in the lang attributes of the scheme titles below.
constexpr uint32_t kGerman = 0x0407;
constexpr char16_t kTitle[] = u"Tamsel Shortcut Config";

using ProgramMain = int (*)(platform::modules::Module*, const char16_t*);

// One thing the user does once the installer waits for input.
using Step = std::function<void()>;

// Runs the real program module in the test's own thread. The program blocks waiting for input, so
// a test cannot act after starting it. Instead it hands over a list of steps, which the idle hook
// plays one by one whenever the program waits, and examines the collected snapshots once the
// program has returned.
class InstallerFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    device_.CopyIn(TS_INSTALLER_MODULE, kInstallerPath);
    // The probe takes the plugin's place, so applying a scheme registers the probe, which counts
    // the calls in the registry.
    device_.CopyIn(TS_REGISTRATION_PROBE, kPluginPath);
    installer_ = platform::modules::Load(kInstallerPath);
    ASSERT_TRUE(installer_);
    // The export comes back untyped, so the cast has to match the real signature of the entry
    // point. Nothing checks this at build time.
    main_ =
        reinterpret_cast<ProgramMain>(platform::modules::GetExport(installer_, "TsProgramMain"));
    ASSERT_TRUE(main_);
  }

  void TearDown() override {
    // The hook and any keys still queued are dropped so that they do not reach the next test. The
    // module is freed last, and main_ must not be called after that.
    windows::SetIdleHook({});
    windows::ClearInput();
    platform::modules::Free(installer_);
  }

  static void WriteScheme(const InstallerDevice& device, std::u16string_view path,
                          std::string_view titles, std::string_view marker) {
    // A marker of A becomes the class id {A}. It is placed before the fixed second plugin so that
    // GeneratedMarker meets it first and can tell which source file was used.
    device.WriteFile(path, "<home>" + std::string(titles) + "<plugin clsid=\"{" +
                               std::string(marker) +
                               "}\"/><plugin clsid=\"{79EFB752-CB70-446d-B317-499723482B3D}\"/>"
                               "</home>");
  }

  // Runs the program; each time it waits for input the next step runs, and when none is left
  // the input ends.
  int Run(std::deque<Step> steps) {
    // Shared, since the window system may call a copy of the hook.
    auto pending = std::make_shared<std::deque<Step>>(std::move(steps));
    // Returning true means that something was done and the program should look for input again.
    // Returning false ends the input, so a program that is still open when the steps run out does
    // not hang the test.
    windows::SetIdleHook([pending] {
      if (pending->empty()) return false;
      // The step is taken off the list before it runs. It may itself wait for input, for example
      // by starting the program a second time, and that nested wait calls this hook again and must
      // get the following step.
      const Step step = std::move(pending->front());
      pending->pop_front();
      step();
      return true;
    });
    return main_(installer_, u"");
  }

  static Step Press(std::vector<uint16_t> keys) {
    // The keys are captured by value, since the step runs long after this function has returned.
    return [keys] {
      for (uint16_t key : keys) windows::PostKey(key);
    };
  }

  // A step that notes what the screen shows, front window first.
  Step Look(std::vector<windows::WindowState>& seen) {
    // Keeps a reference, so the vector has to outlive the call to Run. It stays empty if the step
    // is never reached, which is why tests check for that before using the first window.
    return [&seen] { seen = windows::DescribeWindows(); };
  }

  // The result points into the given snapshot and is valid only as long as that snapshot is. It is
  // null when the window has no scheme list.
  static const windows::ControlState* SchemeListOf(const windows::WindowState& dialog) {
    for (const auto& control : dialog.controls) {
      if (control.id == IDC_SCHEME_LIST) return &control;
    }
    return nullptr;
  }

  // The plugin marker of the generated scheme's first plugin.
  static std::u16string GeneratedMarker() {
    XmlDocument doc;
    XmlLoad(doc, kGeneratedPath);
    for (XmlNode child = doc.DocumentElement().FirstChild(); child; child = child.NextSibling()) {
      std::u16string clsid;
      // A plugin without a readable class id is passed over, and the search goes on with the next
      // child.
      if (XmlNameIs(child, u"plugin") && XmlGetString(child, u"clsid", clsid) == S_OK) return clsid;
    }
    return u"<none>";
  }

  // The device language is German, which decides the title chosen when a scheme offers several.
  // The device outlives the module, because TearDown frees the module before the members are
  // destroyed.
  InstallerDevice device_{platform::device::StockConfig(240, 320, kGerman)};
  platform::modules::Module* installer_ = nullptr;
  ProgramMain main_ = nullptr;
};

TEST_F(InstallerFlow, ListsSchemesByTitleAndAppliesThePreselectedOne) {
  // Three ways to get a list text: a title in the device's language, the file name when there is
  // no title, and a title that names no language.
  WriteScheme(device_, u"\\Windows\\a.home.xml",
              "<title lang=\"1033\">Classic</title><title lang=\"1031\">Klassisch</title>", "A");
  WriteScheme(device_, u"\\Windows\\b.home.xml", "", "B");
  WriteScheme(device_, u"\\Application Data\\Home\\c.home.xml", "<title>Mine</title>", "C");
  // Written in upper case although the file name is lower case, so the preselection has to ignore
  // case to find entry 1.
  InstallerDevice::SetCurrentScheme(u"\\WINDOWS\\B.HOME.XML");

  std::vector<windows::WindowState> dialog, message;
  // The first look sees the dialog with entry 1 selected. Down moves to entry 2, the left softkey
  // applies it, the second look sees the message box, and the action key closes it. The dialog
  // then ends by itself, with no step left to close it.
  EXPECT_EQ(Run({Look(dialog), Press({windows::VK_DOWN, windows::VK_TSOFT1}), Look(message),
                 Press({windows::VK_TACTION})}),
            1);

  ASSERT_FALSE(dialog.empty());
  EXPECT_EQ(dialog[0].kind, "dialog");
  EXPECT_EQ(dialog[0].title, kTitle);
  EXPECT_EQ(dialog[0].softkeys, (std::vector<std::u16string>{u"Apply", u"Close"}));
  const windows::ControlState* list = SchemeListOf(dialog[0]);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->items, (std::vector<std::u16string>{u"Klassisch", u"b.home.xml", u"Mine"}));
  EXPECT_EQ(list->selection, 1) << "the active scheme";

  ASSERT_FALSE(message.empty());
  EXPECT_EQ(message[0].kind, "messagebox");
  EXPECT_EQ(message[0].text, platform::modules::LoadString(installer_, IDS_GENERATED));
  // The marker of the third file shows that the entry chosen with the key was applied, not the one
  // preselected.
  EXPECT_EQ(GeneratedMarker(), u"{C}");
  EXPECT_EQ(InstallerDevice::CurrentSchemeValue(), kGeneratedPath);
  EXPECT_EQ(InstallerDevice::RegistrationCalls(), 1u);
  EXPECT_TRUE(windows::DescribeWindows().empty() || windows::DescribeWindows()[0].title != kTitle)
      << "the dialog is gone";
}

TEST_F(InstallerFlow, GeneratedSchemeActiveIsNeverListedAndIsAppliedAgain) {
  WriteScheme(device_, u"\\Windows\\a.home.xml", "", "A");
  WriteScheme(device_, u"\\Windows\\b.home.xml", "", "B");
  // The file really exists in a folder that is searched for schemes, so its absence from the list
  // is due to its path and not to a missing file.
  device_.WriteFile(kGeneratedPath, "<home/>");
  InstallerDevice::SetCurrentScheme(kGeneratedPath);

  std::vector<windows::WindowState> dialog;
  EXPECT_EQ(Run({Look(dialog), Press({windows::VK_TSOFT1})}), 1);
  const windows::ControlState* list = dialog.empty() ? nullptr : SchemeListOf(dialog[0]);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->items, (std::vector<std::u16string>{u"a.home.xml", u"b.home.xml"}));
  // The active scheme is not in the list, so the selection falls back to the first entry, and
  // applying it builds the new file from a.home.xml.
  EXPECT_EQ(list->selection, 0);
  EXPECT_EQ(GeneratedMarker(), u"{A}");
  EXPECT_EQ(InstallerDevice::CurrentSchemeValue(), kGeneratedPath);
}

TEST_F(InstallerFlow, BrokenSchemeShowsTheFailureAndKeepsWhatWasThere) {
  // The closing home tag is missing. The title cannot be read from such a file, so the list shows
  // the file name.
  device_.WriteFile(u"\\Windows\\broken.home.xml", "<home><title>Broken</title>");
  device_.WriteFile(kGeneratedPath, "<home><title>previous</title></home>");
  InstallerDevice::SetCurrentScheme(u"\\Windows\\stock.home.xml");

  std::vector<windows::WindowState> dialog, message;
  EXPECT_EQ(
      Run({Look(dialog), Press({windows::VK_TSOFT1}), Look(message), Press({windows::VK_TACTION})}),
      1);
  const windows::ControlState* list = dialog.empty() ? nullptr : SchemeListOf(dialog[0]);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->items, (std::vector<std::u16string>{u"broken.home.xml"}));
  ASSERT_FALSE(message.empty());
  EXPECT_EQ(message[0].text, platform::modules::LoadString(installer_, IDS_GENERATION_FAILED));
  std::string generated;
  ASSERT_TRUE(platform::files::ReadFile(kGeneratedPath, generated));
  EXPECT_EQ(generated, "<home><title>previous</title></home>");
  // A failed generation stops before the scheme is activated, leaving both the earlier file and
  // the registry value as they were.
  EXPECT_EQ(InstallerDevice::CurrentSchemeValue(), u"\\Windows\\stock.home.xml");
}

TEST_F(InstallerFlow, CloseAndBackEndItWithoutChange) {
  WriteScheme(device_, u"\\Windows\\a.home.xml", "", "A");
  // Both keys are tried on the same device and module, so the second pass also shows that the
  // program can be started again after it has ended.
  for (uint16_t key : {windows::VK_TSOFT2, windows::VK_TBACK}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Run({Press({key})}), 1);
    // Invalid attributes are how a file that does not exist is reported.
    EXPECT_EQ(platform::files::GetAttributes(kGeneratedPath), platform::files::kInvalidAttributes);
    EXPECT_EQ(InstallerDevice::CurrentSchemeValue(), u"<none>");
    EXPECT_EQ(InstallerDevice::RegistrationCalls(), 0u);
  }
}

TEST_F(InstallerFlow, BackEndsItOnReleaseNotOnPress) {
  const auto sendBack = [](intptr_t flags) {
    windows::Window* dialog = windows::FindWindow(u"Dialog", kTitle);
    ASSERT_TRUE(dialog);
    // The key code goes into the upper half of the last argument and the flags into the lower
    // half. The message is handled before SendMessage returns, so the caller can check for the
    // window straight away.
    windows::SendMessage(dialog, windows::WM_HOTKEY, 0,
                         static_cast<intptr_t>(windows::VK_TBACK) << 16 | flags);
  };
  // Both start with the opposite of what is expected, so the test fails if the step never runs.
  bool openAfterPress = false;
  bool openAfterRelease = true;
  EXPECT_EQ(Run({[&] {
              sendBack(0);
              openAfterPress = windows::FindWindow(u"Dialog", kTitle) != nullptr;
              sendBack(windows::MOD_KEYUP);
              openAfterRelease = windows::FindWindow(u"Dialog", kTitle) != nullptr;
            }}),
            1);
  EXPECT_TRUE(openAfterPress);
  EXPECT_FALSE(openAfterRelease);
}

TEST_F(InstallerFlow, ApplyWithoutSchemesDoesNothing) {
  std::vector<windows::WindowState> afterApply;
  EXPECT_EQ(Run({Press({windows::VK_TSOFT1}), Look(afterApply), Press({windows::VK_TSOFT2})}), 1);
  ASSERT_FALSE(afterApply.empty());
  // The front window is still the dialog and not a message box, so the key had no visible effect.
  // The last step then closes the dialog.
  EXPECT_EQ(afterApply[0].kind, "dialog");
  EXPECT_TRUE(SchemeListOf(afterApply[0])->items.empty());
  EXPECT_EQ(platform::files::GetAttributes(kGeneratedPath), platform::files::kInvalidAttributes);
}

TEST_F(InstallerFlow, SecondStartBringsTheOpenOneToTheFront) {
  WriteScheme(device_, u"\\Windows\\a.home.xml", "", "A");
  windows::Window* other = nullptr;
  int secondExit = 0;
  std::u16string frontTitle;
  size_t windowsDuringSecondStart = 0;
  EXPECT_EQ(Run({[&] {
                   // A window of another program comes to the front, so that the later change of
                   // the foreground window can only be due to the second start.
                   other = windows::CreateTopLevelWindow(windows::WindowKind::Program, u"Other",
                                                         windows::GetWorkArea(),
                                                         windows::DefWindowProc);
                 },
                 [&] {
                   ASSERT_EQ(windows::GetForegroundWindow(), other);
                   // Runs nested inside the first start, which is still waiting for input. It has
                   // to return without waiting itself, or it would use up the step meant to close
                   // the first dialog.
                   secondExit = main_(installer_, u"");
                   windowsDuringSecondStart = windows::GetTopLevelWindows().size();
                   frontTitle = windows::GetWindowText(windows::GetForegroundWindow());
                   windows::DestroyWindow(other);
                 },
                 Press({windows::VK_TSOFT2})}),
            1);
  EXPECT_EQ(secondExit, 1);
  EXPECT_EQ(frontTitle, kTitle);
  // The two windows are the first dialog and the other program's window, which is destroyed only
  // after the count is taken.
  EXPECT_EQ(windowsDuringSecondStart, 2u) << "the second start opened nothing";
}

}  // namespace
}  // namespace ts
