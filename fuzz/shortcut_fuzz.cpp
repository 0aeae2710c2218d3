// Shortcut files: any text parses or is refused, a parsed shortcut formats to a text that parses
// to it again, and any shortcut the writer accepts reads back exactly.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/shell.h"
#include "platform/text.h"

namespace shell = platform::shell;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string text = platform::text::FromUtf8(bytes);
  if (const auto parsed = shell::ParseShortcut(text)) {
    if (shell::ParseShortcut(shell::FormatShortcut(*parsed)) != parsed) abort();
  }
  // The same bytes as a shortcut to write: the target up to the first NUL, the arguments after it.
  const size_t cut = text.find(u'\0');
  const shell::Shortcut written{text.substr(0, cut),
                                cut == std::u16string::npos ? u"" : text.substr(cut + 1)};
  if (shell::IsWritableShortcut(written) &&
      shell::ParseShortcut(shell::FormatShortcut(written)) != written) {
    abort();
  }
  return 0;
}
