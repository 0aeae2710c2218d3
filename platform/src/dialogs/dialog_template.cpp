// Dialog templates as the resource compiler writes them: the DIALOG form and the extended
// DIALOGEX form, which starts with the version 1 and the signature 0xFFFF.
#include "platform/host/dialog_template.h"

#include "modules/window_resource_reader.h"
#include "platform/window_controls.h"

namespace platform::windows {

namespace {

constexpr uint16_t kExtendedSignature = 0xFFFF;

std::u16string_view NameOfAtom(uint16_t atom) {
  switch (atom) {
    case kAtomButton:
      return u"Button";
    case kAtomEdit:
      return u"Edit";
    case kAtomStatic:
      return u"Static";
    case kAtomListBox:
      return u"ListBox";
    case 0x84:
      return u"ScrollBar";
    case 0x85:
      return u"ComboBox";
  }
  return u"";
}

graphics::Rect ReadUnits(ResourceReader& in) {
  const int16_t x = in.Short();
  const int16_t y = in.Short();
  const int16_t cx = in.Short();
  const int16_t cy = in.Short();
  return {x, y, x + cx, y + cy};
}

// The menu and class of a dialog are not used by the device's dialogs; the caption is.
void ReadHeaderTexts(ResourceReader& in, DialogTemplate& dialog) {
  in.ReadNameOrNumber();
  in.ReadNameOrNumber();
  dialog.caption = in.Text();
}

void ReadFont(ResourceReader& in, DialogTemplate& dialog) {
  if (!(dialog.style & DS_SETFONT)) return;
  graphics::FontDescription font;
  font.height = in.Word();
  if (dialog.extended) {
    font.weight = in.Word();
    in.Skip(2);  // italic, character set
  }
  font.face = in.Text();
  dialog.font = font;
}

void ReadItemTexts(ResourceReader& in, DialogItemTemplate& item) {
  const ResourceReader::NameOrNumber classOf = in.ReadNameOrNumber();
  if (classOf.number) {
    item.classAtom = *classOf.number;
    item.className = NameOfAtom(item.classAtom);
  } else {
    item.className = classOf.name;
  }
  ResourceReader::NameOrNumber title = in.ReadNameOrNumber();
  item.text = std::move(title.name);
  item.textNumber = title.number;
}

DialogItemTemplate ReadItem(ResourceReader& in) {
  DialogItemTemplate item;
  item.style = in.DWord();
  item.exStyle = in.DWord();
  item.units = ReadUnits(in);
  item.id = in.Word();  // 16 bits: a label's -1 reads 0xFFFF
  ReadItemTexts(in, item);
  // The creation data's size counts its own word.
  const uint16_t creationData = in.Word();
  if (creationData > 2) in.Skip(creationData - 2);
  return item;
}

DialogItemTemplate ReadExtendedItem(ResourceReader& in) {
  DialogItemTemplate item;
  in.DWord();  // help id
  item.exStyle = in.DWord();
  item.style = in.DWord();
  item.units = ReadUnits(in);
  item.id = static_cast<int32_t>(in.DWord());
  ReadItemTexts(in, item);
  in.Skip(in.Word());
  return item;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const uint8_t> data) {
  ResourceReader in(data);
  DialogTemplate dialog;
  const uint16_t version = in.Word();
  dialog.extended = version == 1 && in.Word() == kExtendedSignature;
  in = ResourceReader(data);
  if (dialog.extended) {
    in.Skip(8);  // version, signature, help id
    dialog.exStyle = in.DWord();
    dialog.style = in.DWord();
  } else {
    dialog.style = in.DWord();
    dialog.exStyle = in.DWord();
  }
  const uint16_t count = in.Word();
  dialog.units = ReadUnits(in);
  ReadHeaderTexts(in, dialog);
  ReadFont(in, dialog);
  for (uint16_t i = 0; i < count && in.Ok(); ++i) {
    in.AlignToDWord();
    dialog.items.push_back(dialog.extended ? ReadExtendedItem(in) : ReadItem(in));
  }
  if (!in.Ok()) return std::nullopt;
  return dialog;
}

}  // namespace platform::windows
