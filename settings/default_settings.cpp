/*
 * Edits the options of a group set in one dialog. Initialise fills the controls from the set,
 * OnCommand reacts to the bar and to a change of mode, and Accept checks the colour and then
 * writes everything back. Spinner positions count from 0 while several settings count from 1, so
 * Initialise and Accept must apply opposite conversions.
 */
#include "settings/default_settings.h"

#include <string>

#include "platform/text.h"
#include "settings/editor_dialog.h"
#include "settings/resource.h"
#include "ui/control_routines.h"
#include "ui/dialog_setup.h"
#include "ui/resource_message.h"
#include "ui/settings_dialog.h"
#include "ui/spinner.h"

namespace ts {

namespace {

namespace windows = platform::windows;
using windows::Window;

// Larger than the accepted length, so that an overlong text reaches the check as overlong instead
// of being cut to one that passes.
constexpr size_t kColourCapacity = 255;
// "#RRGGBB": the only colour text the dialog accepts.
constexpr size_t kColourTextLength = 7;
constexpr int32_t kMostVisibleIcons = 8;
constexpr int32_t kMostRows = 9;

// The options that only the tab strip's display has; they are greyed while groups are listed.
constexpr int kTabOnlyControls[] = {IDC_DEFAULT_FONT_SIZE,  IDC_DEFAULT_MAXROWS,
                                    IDC_DEFAULT_AUTOROW,    IDC_DEFAULT_AUTOHIDE_TAB,
                                    IDC_DEFAULT_TABS_BELOW, IDC_DEFAULT_COLOUR};

bool IsHexDigit(char16_t c) {
  // Only the letter range uses the upper-case form, which lets "a" to "f" pass as well.
  const char16_t upper = platform::text::UpperChar(c);
  return (c >= u'0' && c <= u'9') || (upper >= u'A' && upper <= u'F');
}

class DefaultSettings : public EditorDialog {
 public:
  explicit DefaultSettings(CTabSet& set) : set_(set) {}

  bool Show(Window* owner) { return Run(IDD_DEFAULT_SETTINGS, owner) == kDialogAccepted; }

 private:
  void Initialise() override {
    const TabSetSettings& s = set_.settings;
    Window* dialog = Dialog();
    SetupDialog(Instance(), dialog, IDR_OK_CANCEL, kSetupEditor);
    SetTitle(IDS_TITLE_DEFAULT_SETTINGS);
    // The mode is stored as the spinner's own position, without an offset.
    CreateSpinner(Instance(), dialog, IDC_DEFAULT_MODE, IDS_MODE_TABS, IDS_MODE_LIST, s.mode);
    // This setting counts from 1: a sort of 2 is shown at position 1, and Accept stores 1 + 1 = 2
    // again.
    CreateSpinner(Instance(), dialog, IDC_DEFAULT_SORT, IDS_SORT_NONE, IDS_SORT_FREQUENCY,
                  s.sort - 1);
    CreateSpinner(Instance(), dialog, IDC_DEFAULT_APPNAME, IDS_APPNAME_HIDE, IDS_APPNAME_BOTTOM,
                  s.appname - 1);
    // The range 1 to 8 takes the place of strings here; 3 visible icons are position 2.
    CreateSpinner(Instance(), dialog, IDC_DEFAULT_SHOWICONS, 0, 0, 1, kMostVisibleIcons,
                  s.showicons - 1);
    CreateSpinner(Instance(), dialog, IDC_DEFAULT_FONT_SIZE, IDS_FONT_SMALLEST, IDS_FONT_LARGEST,
                  s.tabfontsize);
    // The flag runs against the position: small icons are position 0, large ones position 1.
    CreateSpinner(Instance(), dialog, IDC_DEFAULT_ICON_SIZE, IDS_ICON_SMALL, IDS_ICON_LARGE,
                  s.smallicon ? 0 : 1);
    CreateSpinner(Instance(), dialog, IDC_DEFAULT_MAXROWS, 0, 0, 1, kMostRows, s.maxrows - 1);
    SetTicked(dialog, IDC_DEFAULT_AUTOROW, s.autorow);
    SetTicked(dialog, IDC_DEFAULT_AUTOHIDE_TAB, s.autohidetab);
    SetTicked(dialog, IDC_DEFAULT_TABS_BELOW, s.shortcutFirst);
    SetEditText(dialog, IDC_DEFAULT_COLOUR, set_.colours[kCurrentTabCaption].text);
    LimitEditText(dialog, IDC_DEFAULT_COLOUR, kColourTextLength);
    // Comes after the controls are filled, so the greying matches the stored mode from the start.
    EnableTabOptions(s.mode == kModeTabset);
  }

  void EnableTabOptions(bool enabled) const {
    for (const int id : kTabOnlyControls) EnableControl(Dialog(), id, enabled);
  }

  void OnCommand(int id) override {
    switch (id) {
      case IDM_OK:
        Accept();
        break;
      case IDM_CANCEL:
        Close(kDialogCancelled);
        break;
      case IDC_DEFAULT_MODE:
        // A change of mode only alters the greying; the set keeps its old mode until Accept.
        EnableTabOptions(GetSpinnerIndex(Dialog(), IDC_DEFAULT_MODE) == kModeTabset);
        break;
    }
  }

  // Greyed controls are stored like the others.
  void Accept() {
    Window* dialog = Dialog();
    const std::u16string colour = GetEditText(dialog, IDC_DEFAULT_COLOUR, kColourCapacity);
    // Checked before the first write, so a rejected colour leaves the set unchanged and the dialog
    // open for correction.
    if (!IsHighlightColourText(colour)) {
      Message(IDS_INVALID_DATA, kMessageInfo);
      return;
    }
    TabSetSettings& s = set_.settings;
    s.mode = GetSpinnerIndex(dialog, IDC_DEFAULT_MODE);
    s.sort = GetSpinnerIndex(dialog, IDC_DEFAULT_SORT) + 1;
    s.appname = GetSpinnerIndex(dialog, IDC_DEFAULT_APPNAME) + 1;
    s.showicons = GetSpinnerIndex(dialog, IDC_DEFAULT_SHOWICONS) + 1;
    s.tabfontsize = GetSpinnerIndex(dialog, IDC_DEFAULT_FONT_SIZE);
    // Position 0 means small, and a negative position would count as small too.
    s.smallicon = GetSpinnerIndex(dialog, IDC_DEFAULT_ICON_SIZE) <= 0;
    s.shortcutFirst = IsTicked(dialog, IDC_DEFAULT_TABS_BELOW);
    s.maxrows = GetSpinnerIndex(dialog, IDC_DEFAULT_MAXROWS) + 1;
    s.autorow = IsTicked(dialog, IDC_DEFAULT_AUTOROW);
    s.autohidetab = IsTicked(dialog, IDC_DEFAULT_AUTOHIDE_TAB);
    // One edit box serves both caption colours. It was filled from the first alone, so accepting
    // also replaces a selected colour that differed.
    set_.colours[kCurrentTabCaption].SetText(colour);
    set_.colours[kCurrentTabCaptionSelected].SetText(colour);
    Close(kDialogAccepted);
  }

  // The caller's set, not a copy: it must outlive the dialog, and only Accept changes it.
  CTabSet& set_;
};

}  // namespace

bool IsHighlightColourText(std::u16string_view text) {
  // The length test comes first, so an empty text never reaches text[0]. "#12ab9F" passes;
  // "#12345" fails on its length.
  if (text.size() != kColourTextLength || text[0] != u'#') return false;
  for (size_t i = 1; i < text.size(); ++i) {
    if (!IsHexDigit(text[i])) return false;
  }
  return true;
}

bool ShowDefaultSettings(Window* owner, CTabSet& set) { return DefaultSettings(set).Show(owner); }

}  // namespace ts
