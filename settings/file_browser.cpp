#include "settings/file_browser.h"

#include "model/strings.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/window_controls.h"
#include "settings/folder_listing.h"
#include "settings/report_list.h"
#include "settings/resource.h"
#include "ui/dialog_setup.h"
#include "ui/settings_dialog.h"
#include "ui/ui_environment.h"

namespace ts {

namespace {

namespace windows = platform::windows;
using windows::Window;

// Full-row selection without horizontal scrolling; the older platforms also want the shaded
// background.
constexpr uint32_t kBrowserListStyle = windows::LVS_EX_FULLROWSELECT | windows::LVS_EX_NOHSCROLL;
constexpr uint32_t kOlderPlatformListStyle = windows::LVS_EX_GRADIENT;
constexpr int32_t kOlderPlatformLevel = 2;

// The folder the path names and the name in it to highlight. A backslash in the first place does
// not split: "\app.exe" is taken as a folder.
struct StartPoint {
  std::u16string folder;
  std::u16string name;
};

StartPoint StartPointOf(std::u16string path) {
  NormalizeSlashes(path);
  StartPoint start{path, u""};
  const size_t slash = path.rfind(u'\\');
  if (!path.empty() && slash != std::u16string::npos && slash >= 1) {
    start.name = path.substr(slash + 1);
    start.folder = path.substr(0, slash);
  }
  // The start menu, where the programs a shortcut points at are found.
  if (start.folder.empty()) {
    platform::system::GetSpecialFolder(platform::system::kCsidlStartMenu, start.folder);
  }
  return start;
}

// The shell's small icon of a path, as an index into the system image list; -1 when it has none.
int32_t IconIndexOf(std::u16string_view path) {
  platform::shell::SystemIcon icon;
  return platform::shell::GetSystemIcon(path, platform::shell::IconSize::Small, icon) ? icon.index
                                                                                      : -1;
}

class FileBrowser : public SettingsDialog {
 public:
  FileBrowser(StartPoint start, bool foldersOnly)
      : folder_(std::move(start.folder)),
        select_(std::move(start.name)),
        foldersOnly_(foldersOnly) {}

  bool Show(Window* owner) { return Run(IDD_FILE_BROWSER, owner) == kDialogAccepted; }
  // The picked entry's full path.
  std::u16string Picked() const { return folder_ + u'\\' + select_; }

 protected:
  intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    switch (message) {
      case windows::WM_INITDIALOG:
        Initialise();
        return 1;
      case windows::WM_COMMAND:
        OnCommand(CommandId(wParam));
        return 1;
      case windows::WM_NOTIFY:
        return OnNotify(*reinterpret_cast<windows::NotifyHeader*>(lParam));
      case windows::WM_KEYDOWN:
        return OnKey(wParam);
      case windows::WM_HOTKEY:
        // Back goes one folder up, once per press.
        if (HotKeyCode(lParam) == windows::VK_TBACK && !(lParam & windows::MOD_KEYUP)) GoUp();
        return 1;
    }
    return 0;
  }

 private:
  Window* List() const { return windows::GetDlgItem(Dialog(), IDC_FILE_LIST); }

  void Initialise() {
    SetupDialog(Instance(), Dialog(), IDR_OK_CANCEL, kSetupEditor);
    SetTitle(IDS_TITLE_FILE_BROWSER);
    Window* list = List();
    FitListToDialog(Dialog(), list);
    InsertColumn(list);
    const bool older = GetPlatformLevel() < kOlderPlatformLevel;
    windows::SendMessage(list, windows::LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                         kBrowserListStyle | (older ? kOlderPlatformListStyle : 0));
    platform::shell::SystemIcon icons;
    if (platform::shell::GetSystemIcon(u"\\windows", platform::shell::IconSize::Small, icons) &&
        icons.imageList) {
      windows::SendMessage(list, windows::LVM_SETIMAGELIST, windows::LVSIL_SMALL,
                           reinterpret_cast<intptr_t>(icons.imageList));
    }
    InstallListKeyFilter(list);
    Open(u"");
  }

  void InsertColumn(Window* list) const {
    windows::ListColumn column;
    column.mask = windows::LVCF_FMT | windows::LVCF_WIDTH | windows::LVCF_TEXT;
    column.format = windows::LVCFMT_LEFT | windows::LVCFMT_IMAGE;
    column.width = windows::GetClientRect(Dialog()).Width() - windows::ScrollBarWidth();
    column.text = u"";
    windows::SendMessage(list, windows::LVM_INSERTCOLUMN, 0, reinterpret_cast<intptr_t>(&column));
  }

  // Steps into the named entry (".." goes up; no name lists the current folder again) and shows
  // the listing with the entry to highlight, or the first one.
  void Open(std::u16string_view name) {
    Step(name);
    listing_.List(folder_, foldersOnly_);
    ShowFolderInHeader();
    Window* list = List();
    windows::SendMessage(list, windows::LVM_SETITEMCOUNT, static_cast<uintptr_t>(listing_.Count()),
                         0);
    const int32_t match = select_.empty() ? -1 : listing_.Find(select_);
    SelectRow(list, match >= 0 ? match : 0);
    windows::InvalidateWindow(list);
  }

  // Going up highlights the folder that was left. A typed folder without any backslash goes up
  // to the root, so that the user is never held in a folder that cannot be listed.
  void Step(std::u16string_view name) {
    if (name == kParentEntry) {
      const size_t slash = folder_.rfind(u'\\');
      const bool split = slash != std::u16string::npos;
      select_ = folder_.substr(split ? slash + 1 : 0);
      folder_.resize(split ? slash : 0);
    } else if (!name.empty()) {
      folder_ += u'\\';
      folder_ += name;
      select_.clear();
    }
  }

  void ShowFolderInHeader() {
    const std::u16string shown = folder_.empty() ? u"\\" : folder_;
    windows::ListColumn column;
    column.mask = windows::LVCF_TEXT | windows::LVCF_IMAGE;
    column.text = shown.c_str();
    column.image = IconIndexOf(shown);
    windows::SendMessage(List(), windows::LVM_SETCOLUMN, 0, reinterpret_cast<intptr_t>(&column));
  }

  intptr_t OnNotify(windows::NotifyHeader& header) {
    if (header.code != windows::LVN_GETDISPINFO) return 0;
    auto& info = reinterpret_cast<windows::ListDisplayInfo&>(header);
    const int32_t row = info.item.item;
    if (row < 0 || row >= listing_.Count()) return 1;
    const platform::files::FindData& entry = listing_.At(row);
    AnswerCellText(info, entry.name);
    if (info.item.mask & windows::LVIF_IMAGE) {
      info.item.image =
          IconIndexOf(entry.name == kParentEntry ? folder_ : JoinPath(folder_, entry.name));
    }
    return 1;
  }

  intptr_t OnKey(uintptr_t key) {
    switch (key) {
      case windows::VK_RETURN:
        Choose(true);
        return 1;
      case windows::VK_BACK:
        GoUp();
        return 1;
      case windows::VK_LEFT:
        windows::SendMessage(List(), windows::WM_KEYDOWN, windows::VK_PRIOR, 0);
        return 1;
      case windows::VK_RIGHT:
        windows::SendMessage(List(), windows::WM_KEYDOWN, windows::VK_NEXT, 0);
        return 1;
    }
    return 0;
  }

  void OnCommand(int id) {
    if (id == IDM_OK) Choose(false);
    if (id == IDM_CANCEL) Close(kDialogCancelled);
  }

  void GoUp() {
    if (!folder_.empty()) Open(kParentEntry);
  }

  // Enter always opens a folder; OK picks a real folder when folders are to be picked.
  void Choose(bool byEnter) {
    const int32_t row = GetFocusedRow(List());
    if (row < 0 || row >= listing_.Count()) return;
    const platform::files::FindData entry = listing_.At(row);
    if (IsFolderEntry(entry)) {
      if (!foldersOnly_ || byEnter || entry.name == kParentEntry) {
        Open(entry.name);
      } else {
        Pick(entry.name);
      }
    } else if (!foldersOnly_) {
      Pick(entry.name);
    }
  }

  void Pick(const std::u16string& name) {
    select_ = name;
    Close(kDialogAccepted);
  }

  std::u16string folder_;  // without a trailing backslash; empty for the root
  std::u16string select_;  // the entry to highlight, and at the end the one picked
  bool foldersOnly_;
  FolderListing listing_;
};

}  // namespace

bool BrowseForPath(Window* owner, std::u16string& path, bool foldersOnly) {
  FileBrowser browser(StartPointOf(path), foldersOnly);
  if (!browser.Show(owner)) return false;
  path = browser.Picked();
  return true;
}

}  // namespace ts
