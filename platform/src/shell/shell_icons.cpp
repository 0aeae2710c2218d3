// The shell's system icons. Both system image lists hold the same icons in the same order, one at
// 32 and one at 16 pixels, so that an index means the same icon in either: first the stock icons
// of the theme, then each program's own icon as it is first asked for.
#include <cairo.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "modules/module_table.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/host/icons.h"
#include "platform/modules.h"
#include "platform/shell.h"
#include "platform/text.h"

namespace platform::shell {

namespace {

constexpr int kLargeSize = 32;
constexpr int kSmallSize = 16;
constexpr std::u16string_view kProgramExtension = u".exe";
constexpr std::u16string_view kShortcutExtension = u".lnk";
constexpr int kMaxShortcutHops = 8;

// The stock icons, in the order of their indices.
enum StockIcon : int {
  kFolder,
  kProgram,
  kDocument,  // any type the shell does not know
  kText,
  kHtml,
  kXml,
  kPicture,
  kAudio,
  kVideo,
  kWordDocument,
  kSpreadsheet,
  kPresentation,
  kPdf,
  kArchive,
  kContact,
  kCalendar,
  kStockIconCount
};

// Theme files of the stock icons, by index, below the theme's size folder ("32x32/").
constexpr std::array<const char*, kStockIconCount> kThemeFiles = {
    "places/folder.png",
    "mimetypes/application-x-executable.png",
    "mimetypes/text-x-generic-template.png",
    "mimetypes/text-x-generic.png",
    "mimetypes/text-html.png",
    "mimetypes/text-x-script.png",
    "mimetypes/image-x-generic.png",
    "mimetypes/audio-x-generic.png",
    "mimetypes/video-x-generic.png",
    "mimetypes/x-office-document.png",
    "mimetypes/x-office-spreadsheet.png",
    "mimetypes/x-office-presentation.png",
    "mimetypes/gnome-mime-application-pdf.png",
    "mimetypes/package-x-generic.png",
    "mimetypes/x-office-address-book.png",
    "mimetypes/x-office-calendar.png",
};

struct TypeIcon {
  std::u16string_view extension;
  StockIcon icon;
};

constexpr std::array kTypeIcons = {
    TypeIcon{u".txt", kText},         TypeIcon{u".htm", kHtml},
    TypeIcon{u".html", kHtml},        TypeIcon{u".xml", kXml},
    TypeIcon{u".jpg", kPicture},      TypeIcon{u".jpeg", kPicture},
    TypeIcon{u".png", kPicture},      TypeIcon{u".gif", kPicture},
    TypeIcon{u".bmp", kPicture},      TypeIcon{u".wav", kAudio},
    TypeIcon{u".mp3", kAudio},        TypeIcon{u".wma", kAudio},
    TypeIcon{u".mid", kAudio},        TypeIcon{u".amr", kAudio},
    TypeIcon{u".wmv", kVideo},        TypeIcon{u".asf", kVideo},
    TypeIcon{u".avi", kVideo},        TypeIcon{u".3gp", kVideo},
    TypeIcon{u".doc", kWordDocument}, TypeIcon{u".rtf", kWordDocument},
    TypeIcon{u".psw", kWordDocument}, TypeIcon{u".xls", kSpreadsheet},
    TypeIcon{u".pxl", kSpreadsheet},  TypeIcon{u".ppt", kPresentation},
    TypeIcon{u".pdf", kPdf},          TypeIcon{u".zip", kArchive},
    TypeIcon{u".cab", kArchive},      TypeIcon{u".vcf", kContact},
    TypeIcon{u".vcs", kCalendar},     TypeIcon{u".ics", kCalendar},
};

icons::Icon LoadThemeIcon(int size, const char* file) {
  std::string path = std::string(TS_ICON_THEME_DIR) + "/" + std::to_string(size) + "x" +
                     std::to_string(size) + "/" + file;
  icons::Icon icon = icons::AdoptSurface(cairo_image_surface_create_from_png(path.c_str()));
  // The theme icon's name, without the size folder and extension: "places/folder".
  std::string name = file;
  if (name.size() > 4) name.resize(name.size() - 4);
  icon.SetSource(text::FromUtf8("theme:" + name));
  return icon;
}

struct SystemLists {
  icons::ImageList large{kLargeSize};
  icons::ImageList small{kSmallSize};
  // The index of each program file's own icon (or none), by host path and file version: a file
  // that is replaced is looked at again.
  std::map<std::string, std::optional<int>> programIcons;

  // The theme's icons are decoded when first drawn: most frames show only a few of them.
  SystemLists() {
    for (const char* file : kThemeFiles) {
      large.AddLoaded([file] { return LoadThemeIcon(kLargeSize, file); });
      small.AddLoaded([file] { return LoadThemeIcon(kSmallSize, file); });
    }
  }

  int Add(icons::Icon largeIcon, icons::Icon smallIcon) {
    large.Add(std::move(largeIcon));
    return small.Add(std::move(smallIcon));
  }
  int Add(std::function<icons::Icon()> loadLarge, icons::Icon smallIcon) {
    large.AddLoaded(std::move(loadLarge));
    return small.Add(std::move(smallIcon));
  }
};

SystemLists& Lists() {
  static SystemLists lists;
  return lists;
}

std::optional<std::string> FileVersionKey(std::u16string_view path) {
  std::optional<std::filesystem::path> host = device::HostPath(path);
  if (!host) return std::nullopt;
  std::error_code error;
  auto written = std::filesystem::last_write_time(*host, error);
  if (error) return std::nullopt;
  auto size = std::filesystem::file_size(*host, error);
  if (error) return std::nullopt;
  return host->string() + "\n" + std::to_string(written.time_since_epoch().count()) + "\n" +
         std::to_string(size);
}

// A program's first icon group, read from the loaded module at both sizes.
std::optional<int> ReadLoadedProgramIcon(modules::Module* module) {
  std::vector<uint32_t> groups = modules::ResourceIds(module, modules::ResourceType::GroupIcon);
  if (groups.empty()) return std::nullopt;
  icons::Icon largeIcon = icons::LoadModuleIcon(module, groups.front(), kLargeSize);
  icons::Icon smallIcon = icons::LoadModuleIcon(module, groups.front(), kSmallSize);
  if (!largeIcon || !smallIcon) return std::nullopt;
  return Lists().Add(std::move(largeIcon), std::move(smallIcon));
}

// A program's first icon group, read from the loaded module, or else from its file without
// loading it: a program is not started to show its icon. From the file, the large image is
// decoded when it is first drawn (most screens show only one size); the small one is decoded now,
// so that a group that cannot be shown falls back to the generic program icon.
std::optional<int> ReadProgramIcon(std::u16string_view path) {
  if (modules::Module* loaded = modules::Find(path)) return ReadLoadedProgramIcon(loaded);
  std::shared_ptr<modules::Module> file = modules::ReadAsData(path);
  if (!file) return std::nullopt;
  std::vector<uint32_t> groups = modules::ResourceIds(file.get(), modules::ResourceType::GroupIcon);
  if (groups.empty()) return std::nullopt;
  const uint32_t group = groups.front();
  icons::Icon smallIcon = icons::LoadModuleIcon(file.get(), group, kSmallSize);
  if (!smallIcon) return std::nullopt;
  return Lists().Add([file, group] { return icons::LoadModuleIcon(file.get(), group, kLargeSize); },
                     std::move(smallIcon));
}

int ProgramIcon(std::u16string_view path) {
  std::optional<std::string> key = FileVersionKey(path);
  if (!key) return kProgram;
  auto& cache = Lists().programIcons;
  auto found = cache.find(*key);
  if (found == cache.end()) found = cache.emplace(*key, ReadProgramIcon(path)).first;
  return found->second.value_or(kProgram);
}

int TypeIconIndex(std::u16string_view extension) {
  if (text::EqualNoCase(extension, kProgramExtension)) return kProgram;
  for (const TypeIcon& type : kTypeIcons) {
    if (text::EqualNoCase(type.extension, extension)) return type.icon;
  }
  return kDocument;
}

int IconIndex(std::u16string_view path, uint32_t attributes, int hops);

// A shortcut shows its target; a target that is not there shows its type.
int ShortcutIcon(std::u16string_view path, int hops) {
  std::optional<Shortcut> shortcut = ReadShortcut(path);
  if (!shortcut || hops >= kMaxShortcutHops) return kDocument;
  uint32_t attributes = files::GetAttributes(shortcut->target);
  if (attributes == files::kInvalidAttributes) {
    std::u16string_view extension = ExtensionOf(shortcut->target);
    return text::EqualNoCase(extension, kShortcutExtension) ? kDocument : TypeIconIndex(extension);
  }
  return IconIndex(shortcut->target, attributes, hops + 1);
}

int IconIndex(std::u16string_view path, uint32_t attributes, int hops) {
  if (attributes & files::kAttrDirectory) return kFolder;
  std::u16string_view extension = ExtensionOf(path);
  if (text::EqualNoCase(extension, kProgramExtension)) return ProgramIcon(path);
  if (text::EqualNoCase(extension, kShortcutExtension)) return ShortcutIcon(path, hops);
  return TypeIconIndex(extension);
}

}  // namespace

const icons::ImageList& SystemImageList(IconSize size) {
  return size == IconSize::Small ? Lists().small : Lists().large;
}

bool GetSystemIcon(std::u16string_view path, IconSize size, SystemIcon& icon) {
  uint32_t attributes = files::GetAttributes(path);
  if (attributes == files::kInvalidAttributes) return false;
  icon.imageList = &SystemImageList(size);
  icon.index = IconIndex(path, attributes, 0);
  return true;
}

}  // namespace platform::shell
