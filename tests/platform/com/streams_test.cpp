/*
 * Drives two kinds of IStream through the same COM calls, one held in memory and one backed by a
 * file on a temporary device. A short read still returns a success code, S_FALSE, so reads are
 * judged by both the HRESULT and the count. A stream keeps a position that its calls move, so the
 * order of calls decides which bytes are expected.
 */
#include <gtest/gtest.h>

#include "platform/streams.h"
#include "support/temp_device.h"

namespace {

namespace streams = platform::streams;

TEST(MemoryStream, ReadReportsAShortCount) {
  auto stream = streams::CreateMemoryStream({1, 2, 3});
  uint8_t buffer[8] = {};
  // Starts at a value no read here can return, so a Read that leaves the count unset is noticed.
  ULONG read = 99;
  EXPECT_EQ(stream->Read(buffer, 2, &read), S_OK);
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(stream->Read(buffer, 4, &read), S_FALSE);
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(buffer[0], 3);
  EXPECT_EQ(stream->Read(buffer, 4, &read), S_FALSE);
  EXPECT_EQ(read, 0u);
}

TEST(MemoryStream, WritesGrowTheStreamAndSeekMovesWithinIt) {
  auto stream = streams::CreateMemoryStream();
  ULONG written = 0;
  ASSERT_EQ(stream->Write("abcd", 4, &written), S_OK);
  EXPECT_EQ(written, 4u);
  uint64_t position = 0;
  ASSERT_EQ(stream->Seek(-2, STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position, 2u);
  // Overwrites from 2 and runs past the end, giving "abXYZ" with the position at 5. The seek then
  // goes to 6, one past the end, and writing "!" there fills the skipped byte 5 with zero.
  ASSERT_EQ(stream->Write("XYZ", 3, nullptr), S_OK);
  ASSERT_EQ(stream->Seek(1, STREAM_SEEK_CUR, &position), S_OK);
  ASSERT_EQ(stream->Write("!", 1, nullptr), S_OK);
  EXPECT_EQ(streams::MemoryStreamBytes(stream.Get()),
            (std::vector<uint8_t>{'a', 'b', 'X', 'Y', 'Z', 0, '!'}));
  EXPECT_EQ(stream->Seek(-1, STREAM_SEEK_SET, &position), E_INVALIDARG);
  EXPECT_EQ(stream->Seek(0, 7, &position), E_INVALIDARG);
}

TEST(MemoryStream, AnswersForItsInterfacesAndCountsReferences) {
  auto stream = streams::CreateMemoryStream();
  void* out = nullptr;
  ASSERT_EQ(stream->QueryInterface(IID_IStream, &out), S_OK);
  EXPECT_EQ(out, stream.Get());
  // Attach takes over the reference QueryInterface added, without adding another. With the one in
  // stream that makes two, hence the 3 from AddRef below.
  auto viaStream = ComPtr<IStream>::Attach(static_cast<IStream*>(out));
  ASSERT_EQ(stream->QueryInterface(IID_IUnknown, &out), S_OK);
  static_cast<IUnknown*>(out)->Release();
  const IID other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  EXPECT_EQ(stream->QueryInterface(other, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(stream->QueryInterface(IID_IStream, nullptr), E_POINTER);
  EXPECT_EQ(stream->AddRef(), 3u);
  EXPECT_EQ(stream->Release(), 2u);
}

TEST(FileStream, WritesAndReadsADeviceFile) {
  tstest::TempDevice device;
  {
    // The inner scope releases the writer before the file is opened again for reading.
    auto out = streams::CreateFileStream(u"\\My Documents\\state.bin", streams::FileMode::Write);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->Write("hello", 5, nullptr), S_OK);
  }
  auto in = streams::CreateFileStream(u"\\MY DOCUMENTS\\STATE.BIN", streams::FileMode::Read);
  ASSERT_TRUE(in);
  char buffer[8] = {};
  ULONG read = 0;
  EXPECT_EQ(in->Read(buffer, 8, &read), S_FALSE);
  EXPECT_EQ(std::string(buffer, read), "hello");
  uint64_t position = 0;
  ASSERT_EQ(in->Seek(1, STREAM_SEEK_SET, &position), S_OK);
  EXPECT_EQ(in->Read(buffer, 4, &read), S_OK);
  EXPECT_EQ(std::string(buffer, read), "ello");
  EXPECT_EQ(in->Write("x", 1, nullptr), STG_E_WRITEFAULT);

  // Failed opens give an empty pointer: a file to read that is absent, a parent folder that is
  // absent, a folder in place of a file, and a path climbing above the device root.
  EXPECT_FALSE(streams::CreateFileStream(u"\\My Documents\\missing.bin", streams::FileMode::Read));
  EXPECT_FALSE(streams::CreateFileStream(u"\\Missing\\new.bin", streams::FileMode::Write));
  EXPECT_FALSE(streams::CreateFileStream(u"\\My Documents", streams::FileMode::Write));
  EXPECT_FALSE(streams::CreateFileStream(u"\\..\\device.json", streams::FileMode::Read));
}

}  // namespace
