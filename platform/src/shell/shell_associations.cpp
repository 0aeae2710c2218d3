// File types and the programs that open them, kept in HKEY_CLASSES_ROOT.
#include <array>

#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace platform::shell {

namespace {

using registry::Key;
using registry::Root;

constexpr std::u16string_view kDefaultValue = u"";
// Starts with a separator because it is appended directly to a class name: "txtfile" becomes
// "txtfile\Shell\Open\Command".
constexpr std::u16string_view kOpenCommandKey = u"\\Shell\\Open\\Command";

// In these commands "%1" marks where shell_execute.cpp puts the path of the file being opened.
constexpr std::u16string_view kViewer = u"\\Windows\\iexplore.exe %1";
constexpr std::u16string_view kPictures = u"\\Windows\\pimg.exe %1";
constexpr std::u16string_view kMediaPlayer = u"\\Windows\\wmplayer.exe %1";

// What a new device opens, for the types its stock programs handle.
struct StockAssociation {
  std::u16string_view extension;
  std::u16string_view className;
  std::u16string_view command;
};

// Extensions may share a class, as .htm and .html share htmlfile. Rows with the same class must
// carry the same command, since FindStockClass returns the first match.
constexpr std::array kStockAssociations = {
    StockAssociation{u".htm", u"htmlfile", kViewer},
    StockAssociation{u".html", u"htmlfile", kViewer},
    StockAssociation{u".txt", u"txtfile", kViewer},
    StockAssociation{u".xml", u"xmlfile", kViewer},
    StockAssociation{u".jpg", u"jpegfile", kPictures},
    StockAssociation{u".jpeg", u"jpegfile", kPictures},
    StockAssociation{u".png", u"pngfile", kPictures},
    StockAssociation{u".gif", u"giffile", kPictures},
    StockAssociation{u".bmp", u"bmpfile", kPictures},
    StockAssociation{u".wav", u"wavfile", kMediaPlayer},
    StockAssociation{u".mp3", u"mp3file", kMediaPlayer},
    StockAssociation{u".wma", u"wmafile", kMediaPlayer},
    StockAssociation{u".wmv", u"wmvfile", kMediaPlayer},
    StockAssociation{u".asf", u"asffile", kMediaPlayer},
};

// The result points into the constant table, so it stays valid and is not to be freed.
const StockAssociation* FindStock(std::u16string_view extension) {
  for (const StockAssociation& stock : kStockAssociations) {
    if (text::EqualNoCase(stock.extension, extension)) return &stock;
  }
  return nullptr;
}

const StockAssociation* FindStockClass(std::u16string_view className) {
  for (const StockAssociation& stock : kStockAssociations) {
    if (text::EqualNoCase(stock.className, className)) return &stock;
  }
  return nullptr;
}

std::optional<std::u16string> DefaultValue(std::u16string_view keyPath) {
  std::optional<Key> key = Key::Open(Root::ClassesRoot, keyPath);
  std::u16string value;
  // A missing key, a failed read, a value that is not a string and an empty text all count as no
  // value, which sends the callers to the stock table.
  if (!key || key->GetString(kDefaultValue, value) != registry::Status::Ok || value.empty()) {
    return std::nullopt;
  }
  return value;
}

void SetDefaultValue(std::u16string_view keyPath, std::u16string_view value) {
  if (std::optional<Key> key = Key::Create(Root::ClassesRoot, keyPath)) {
    // The status is not passed on; callers learn the outcome by reading the value back.
    key->SetString(kDefaultValue, value);
  }
}

std::optional<std::u16string> ClassOf(std::u16string_view extension) {
  // What the registry holds wins over the stock table, so a program that registers itself for a
  // type is respected.
  std::optional<std::u16string> className = DefaultValue(extension);
  if (className) return className;
  const StockAssociation* stock = FindStock(extension);
  if (!stock) return std::nullopt;
  SetDefaultValue(extension, stock->className);
  // Reading back returns what the registry now holds; if the write did not succeed, the result is
  // empty instead of the stock name.
  return DefaultValue(extension);
}

std::optional<std::u16string> CommandOf(const std::u16string& className) {
  std::u16string keyPath = className + std::u16string(kOpenCommandKey);
  std::optional<std::u16string> command = DefaultValue(keyPath);
  if (command) return command;
  // Looked up by class, not extension, so an extension that was registered to a stock class by
  // other means also gets that class's command.
  const StockAssociation* stock = FindStockClass(className);
  if (!stock) return std::nullopt;
  SetDefaultValue(keyPath, stock->command);
  return DefaultValue(keyPath);
}

// An extension is one name: anything with a separator would reach into other keys.
bool IsExtension(std::u16string_view extension) {
  // The size test comes first because front() needs a non-empty view; it also refuses a lone ".".
  return extension.size() > 1 && extension.front() == u'.' &&
         extension.find(u'\\') == std::u16string_view::npos;
}

}  // namespace

std::optional<std::u16string> GetOpenCommand(std::u16string_view extension) {
  if (!IsExtension(extension)) return std::nullopt;
  // On a fresh registry ".txt" gives "txtfile" and then "\Windows\iexplore.exe %1", and both
  // entries are stored on the way.
  std::optional<std::u16string> className = ClassOf(extension);
  if (!className) return std::nullopt;
  return CommandOf(*className);
}

}  // namespace platform::shell
