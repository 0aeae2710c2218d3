/*
 * Checks the byte format that objects, strings, blocks and counts take in a stream, in both
 * directions. Strings and blocks start with a tag byte and a four-byte little-endian length, a
 * plain object is a single marker byte, and a count has no tag. Many tests compare the written
 * bytes directly or feed hand-made bytes to the readers, so a change of format shows even if
 * reading and writing still agree with each other. Failures must come back as E_FAIL, and the
 * string and count readers must then leave the caller's value as it was.
 */
#include "model/persistent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/streams.h"

namespace ts {
namespace {

// Opens the protected framing of the base class to the tests.
struct Framing : CPersistent {
  using CPersistent::ReadBlock;
  using CPersistent::ReadCount;
  using CPersistent::ReadString;
  using CPersistent::WriteBlock;
  using CPersistent::WriteCount;
  using CPersistent::WriteString;
};

using Bytes = std::vector<uint8_t>;

// A seek of zero bytes from the current place moves nothing and reports where the stream stands.
uint64_t Position(IStream* stream) {
  uint64_t position = 0;
  stream->Seek(0, STREAM_SEEK_CUR, &position);
  return position;
}

// Builds a string item by hand. The count is independent of the bytes that follow, so a test can
// state a length the data does not have. It is made unsigned before the shift, so -1 becomes FF FF
// FF FF.
Bytes StringItem(int32_t count, const Bytes& units) {
  Bytes bytes(5 + units.size());
  bytes[0] = 0x71;
  for (int i = 0; i < 4; ++i)
    bytes[1 + i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> 8 * i);
  std::copy(units.begin(), units.end(), bytes.begin() + 5);
  return bytes;
}

TEST(CPersistent, AnObjectIsFramedByTheMarkerByte) {
  CPersistent object;
  const ComPtr<IStream> out = platform::streams::CreateMemoryStream();
  ASSERT_EQ(object.Save(out.Get()), S_OK);
  EXPECT_EQ(platform::streams::MemoryStreamBytes(out.Get()), Bytes{0x73});

  EXPECT_EQ(object.Load(platform::streams::CreateMemoryStream({0x73}).Get()), S_OK);
  // 0x71 is the tag of a string, so it is refused where an object's marker belongs; so is a stream
  // with nothing in it.
  EXPECT_EQ(object.Load(platform::streams::CreateMemoryStream({0x71}).Get()), E_FAIL);
  EXPECT_EQ(object.Load(platform::streams::CreateMemoryStream().Get()), E_FAIL);
}

TEST(CPersistent, StringsAreTagCountAndLittleEndianUnits) {
  const ComPtr<IStream> out = platform::streams::CreateMemoryStream();
  ASSERT_EQ(Framing::WriteString(out.Get(), u""), S_OK);
  ASSERT_EQ(Framing::WriteString(out.Get(), u"A\u0416"), S_OK);
  // The count is in units, not bytes: 2 for the four bytes of the second string. U+0416 is stored
  // low byte first, as 0x16, 0x04. An empty string still takes its five bytes of tag and count.
  EXPECT_EQ(platform::streams::MemoryStreamBytes(out.Get()),
            (Bytes{0x71, 0, 0, 0, 0, 0x71, 2, 0, 0, 0, 'A', 0, 0x16, 0x04}));
}

TEST(CPersistent, AColourTextTakesTheTagTheCountAndTwoBytesAUnit) {
  const ComPtr<IStream> out = platform::streams::CreateMemoryStream();
  ASSERT_EQ(Framing::WriteString(out.Get(), u"COLOR_HOMETEXT"), S_OK);
  EXPECT_EQ(platform::streams::MemoryStreamBytes(out.Get()).size(), 1u + 4u + 28u);
}

TEST(CPersistent, StringsReadBackWhatWasWritten) {
  const ComPtr<IStream> stream = platform::streams::CreateMemoryStream();
  // More than 65535 units, so the length needs more than the low two bytes of the count.
  const std::u16string long_text(70000, u'\u20ac');
  for (const std::u16string& text : {std::u16string(u"1.0"), std::u16string(), long_text}) {
    ASSERT_EQ(Framing::WriteString(stream.Get(), text), S_OK);
  }
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  for (const std::u16string& text : {std::u16string(u"1.0"), std::u16string(), long_text}) {
    // Starts with old text, so that reading the empty string has to replace it and not just add
    // nothing.
    std::u16string read = u"old";
    ASSERT_EQ(Framing::ReadString(stream.Get(), read), S_OK);
    EXPECT_EQ(read, text);
  }
}

TEST(CPersistent, ACountBelowOneIsAnEmptyStringAndReadsNothingMore) {
  Bytes bytes = StringItem(-1, {});
  // A byte that belongs to the next item. The position must end at 5, just past tag and count, or
  // the next read would start in the wrong place.
  bytes.push_back(0x73);
  const ComPtr<IStream> stream = platform::streams::CreateMemoryStream(bytes);
  std::u16string text = u"old";
  EXPECT_EQ(Framing::ReadString(stream.Get(), text), S_OK);
  EXPECT_EQ(text, u"");
  EXPECT_EQ(Position(stream.Get()), 5u);
}

TEST(CPersistent, StringReadsFailOnAWrongTagOrAStreamThatEndsInside) {
  // After the wrong tag come three units stated with only three bytes present, a count broken off
  // after two bytes, and an empty stream. In the second case one whole unit can be read, yet the
  // caller's text must not change.
  const Bytes cases[] = {
      {0x72, 1, 0, 0, 0, 'a', 0},  // a block where a string belongs
      {0x71, 3, 0, 0, 0, 'a', 0, 'b'},
      {0x71, 3, 0},
      {},
  };
  for (const Bytes& bytes : cases) {
    std::u16string text = u"old";
    EXPECT_EQ(Framing::ReadString(platform::streams::CreateMemoryStream(bytes).Get(), text),
              E_FAIL);
    EXPECT_EQ(text, u"old");
  }
}

TEST(CPersistent, StringCountsBeyondTheLimitAreRefusedByTheCountAlone) {
  std::u16string text = u"old";
  EXPECT_EQ(
      Framing::ReadString(
          platform::streams::CreateMemoryStream(StringItem(0x7FFFFFFF, {'a', 0})).Get(), text),
      E_FAIL);
  EXPECT_EQ(text, u"old");

  // The limit itself is accepted, one more is not, even when the stream holds every unit.
  const int32_t limit = CPersistent::kMaxStringLength;
  // The order matters: the accepted read leaves limit units in text, and the size check after the
  // loop shows that the refused one did not touch them.
  for (const int32_t count : {limit, limit + 1}) {
    const Bytes units(static_cast<size_t>(count) * 2, 'a');
    EXPECT_EQ(Framing::ReadString(
                  platform::streams::CreateMemoryStream(StringItem(count, units)).Get(), text),
              count == limit ? S_OK : E_FAIL);
  }
  EXPECT_EQ(text.size(), static_cast<size_t>(limit));
  // The writer keeps the same limit, so it cannot produce a string that the reader would refuse.
  EXPECT_EQ(Framing::WriteString(platform::streams::CreateMemoryStream().Get(),
                                 std::u16string(static_cast<size_t>(limit) + 1, u'a')),
            E_FAIL);
}

TEST(CPersistent, BlocksAreTagSizeAndTheBytes) {
  const uint8_t fields[6] = {1, 2, 3, 4, 0, 1};
  const ComPtr<IStream> stream = platform::streams::CreateMemoryStream();
  ASSERT_EQ(Framing::WriteBlock(stream.Get(), fields, sizeof fields), S_OK);
  EXPECT_EQ(platform::streams::MemoryStreamBytes(stream.Get()),
            (Bytes{0x72, 6, 0, 0, 0, 1, 2, 3, 4, 0, 1}));
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  uint8_t read[6] = {};
  ASSERT_EQ(Framing::ReadBlock(stream.Get(), read, sizeof read), S_OK);
  EXPECT_EQ(std::memcmp(read, fields, sizeof fields), 0);
}

TEST(CPersistent, ABlockOfAnotherSizeFailsWithoutConsumingItsBytes) {
  // States 16 bytes where the reader asks for 36. The sizes must be equal; the read stops after
  // the five bytes of tag and size, and the destination stays zero.
  Bytes bytes = {0x72, 16, 0, 0, 0};
  bytes.resize(bytes.size() + 16, 0xAB);
  const ComPtr<IStream> stream = platform::streams::CreateMemoryStream(bytes);
  uint8_t fields[36] = {};
  EXPECT_EQ(Framing::ReadBlock(stream.Get(), fields, sizeof fields), E_FAIL);
  EXPECT_EQ(Position(stream.Get()), 5u);
  EXPECT_TRUE(std::all_of(std::begin(fields), std::end(fields), [](uint8_t b) { return b == 0; }));
}

TEST(CPersistent, BlockReadsFailOnAWrongTagOrTooFewBytes) {
  uint8_t fields[4] = {};
  // In turn: the tag of a string, four bytes promised but two present, and a size that is cut
  // short.
  for (const Bytes& bytes :
       {Bytes{0x71, 4, 0, 0, 0, 1, 2, 3, 4}, Bytes{0x72, 4, 0, 0, 0, 1, 2}, Bytes{0x72, 4, 0}}) {
    EXPECT_EQ(Framing::ReadBlock(platform::streams::CreateMemoryStream(bytes).Get(), fields,
                                 sizeof fields),
              E_FAIL);
  }
}

TEST(CPersistent, CountsAreFourBytesWithoutATag) {
  const ComPtr<IStream> stream = platform::streams::CreateMemoryStream();
  ASSERT_EQ(Framing::WriteCount(stream.Get(), -2), S_OK);
  EXPECT_EQ(platform::streams::MemoryStreamBytes(stream.Get()), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  int32_t count = 0;
  ASSERT_EQ(Framing::ReadCount(stream.Get(), count), S_OK);
  EXPECT_EQ(count, -2);
  // A value the broken read must leave alone, although three of the four bytes are there.
  count = 7;
  EXPECT_EQ(Framing::ReadCount(platform::streams::CreateMemoryStream({1, 0, 0}).Get(), count),
            E_FAIL);
  EXPECT_EQ(count, 7);
}

// A stream that accepts only its first few bytes.
class ShortStream : public IStream {
 public:
  explicit ShortStream(ULONG room) : room_(room) {}
  HRESULT QueryInterface(const IID&, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The tests keep this stream on the stack, so there is no lifetime to count and Release must not
  // free anything.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  HRESULT Read(void*, ULONG, ULONG* read) override {
    if (read) *read = 0;
    return STG_E_READFAULT;
  }
  HRESULT Write(const void*, ULONG size, ULONG* written) override {
    // A write that does not fit takes what room is left and then reports failure. With room for 3,
    // a write of 1 succeeds and leaves 2; a following write of 4 takes those 2 and fails.
    const ULONG taken = std::min(size, room_);
    room_ -= taken;
    if (written) *written = taken;
    return taken == size ? S_OK : STG_E_WRITEFAULT;
  }
  HRESULT Seek(int64_t, uint32_t, uint64_t*) override { return E_NOTIMPL; }

 private:
  ULONG room_;
};

TEST(CPersistent, EveryItemFailsOnAStreamThatFails) {
  // The string needs 1 + 4 + 4 = 9 bytes, so it breaks at the tag, at the start of the count,
  // inside the count, and at the units. The failing write uses up the room, so WriteBlock then
  // meets a full stream.
  for (const ULONG room : {0u, 1u, 3u, 5u}) {
    ShortStream stream(room);
    const uint8_t fields[4] = {};
    std::u16string text;
    int32_t count = 0;
    EXPECT_EQ(Framing::WriteString(&stream, u"ab"), E_FAIL) << room;
    EXPECT_EQ(Framing::WriteBlock(&stream, fields, sizeof fields), E_FAIL) << room;
    EXPECT_EQ(Framing::ReadString(&stream, text), E_FAIL);
    EXPECT_EQ(Framing::ReadCount(&stream, count), E_FAIL);
  }
  ShortStream full(0);
  // The stream's own error codes differ from E_FAIL, so this also shows that callers get the one
  // common code.
  EXPECT_EQ(CPersistent().Save(&full), E_FAIL);
  EXPECT_EQ(CPersistent().Load(&full), E_FAIL);
  EXPECT_EQ(CPersistent().Load(nullptr), E_FAIL);
}

}  // namespace
}  // namespace ts
