// A growable stream over bytes in memory.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "com/stream_object.h"
#include "platform/streams.h"

namespace platform::streams {

namespace {

// Keeps its content in a vector with a single position that Read, Write and Seek share. Only Write
// changes the content, growing it when needed; Read stops at the end and returns S_FALSE when it
// delivers less than was asked. MemoryStreamBytes gives a copy of the whole content, wherever the
// position stands.
class MemoryStream final : public StreamObject {
 public:
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  HRESULT Read(void* buffer, ULONG size, ULONG* read) override {
    if (!buffer && size > 0) return E_POINTER;
    // Seek may leave the position beyond the end, where the plain unsigned subtraction would wrap
    // to a huge count.
    const size_t left = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
    const auto count = static_cast<ULONG>(std::min<size_t>(size, left));
    if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += count;
    if (read) *read = count;
    return count < size ? S_FALSE : S_OK;
  }

  // Writing past the end grows the stream; a gap left by seeking beyond the end reads as zeros.
  HRESULT Write(const void* buffer, ULONG size, ULONG* written) override {
    if (!buffer && size > 0) return E_POINTER;
    if (written) *written = 0;
    if (size > 0) {
      try {
        // With 4 bytes held and the position at 6, writing 2 bytes resizes to 8 and leaves bytes 4
        // and 5 zero. If the allocation fails, content and position stay as they were.
        if (position_ + size > bytes_.size()) bytes_.resize(position_ + size);
      } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
      }
      std::memcpy(bytes_.data() + position_, buffer, size);
      position_ += size;
    }
    if (written) *written = size;
    return S_OK;
  }

  HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override {
    int64_t base = 0;
    switch (origin) {
      case STREAM_SEEK_SET:
        base = 0;
        break;
      case STREAM_SEEK_CUR:
        base = static_cast<int64_t>(position_);
        break;
      case STREAM_SEEK_END:
        base = static_cast<int64_t>(bytes_.size());
        break;
      default:
        return E_INVALIDARG;
    }
    // The first test refuses a target before the start: from base 10, a move of -10 reaches 0 and
    // -11 fails. The second keeps the sum from overflowing.
    if (move < -base || (move > 0 && move > INT64_MAX - base)) return E_INVALIDARG;
    position_ = static_cast<size_t>(base + move);
    if (newPosition) *newPosition = position_;
    return S_OK;
  }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
};

}  // namespace

ComPtr<IStream> CreateMemoryStream(std::vector<uint8_t> initial) {
  return MakeStream<MemoryStream>(std::move(initial));
}

std::vector<uint8_t> MemoryStreamBytes(IStream* stream) {
  const auto* memory = dynamic_cast<const MemoryStream*>(stream);
  return memory ? memory->Bytes() : std::vector<uint8_t>();
}

}  // namespace platform::streams
