// BSTR strings: a byte count, the characters and a terminating zero in one block. The pointer
// handed out is the characters, so a BSTR also reads as a plain zero-terminated string.
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/com_runtime.h"

namespace platform::com {

namespace {

// The block starts with the count, so the count is as aligned as the block.
uint32_t* ByteCountOf(BSTR text) { return reinterpret_cast<uint32_t*>(text) - 1; }

}  // namespace

BSTR SysAllocStringLen(const char16_t* text, uint32_t length) {
  if (length > std::numeric_limits<uint32_t>::max() / sizeof(char16_t)) return nullptr;
  const size_t bytes = size_t{length} * sizeof(char16_t);
  auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(char16_t)));
  if (!block) return nullptr;
  *block = static_cast<uint32_t>(bytes);
  auto* characters = reinterpret_cast<char16_t*>(block + 1);
  if (text) {
    std::memcpy(characters, text, bytes);
  } else {
    std::memset(characters, 0, bytes);
  }
  characters[length] = u'\0';
  return characters;
}

BSTR SysAllocString(const char16_t* text) {
  if (!text) return nullptr;
  return SysAllocStringLen(text, static_cast<uint32_t>(std::char_traits<char16_t>::length(text)));
}

void SysFreeString(BSTR text) {
  if (text) std::free(ByteCountOf(text));
}

uint32_t SysStringLen(BSTR text) { return text ? *ByteCountOf(text) / sizeof(char16_t) : 0; }

}  // namespace platform::com
