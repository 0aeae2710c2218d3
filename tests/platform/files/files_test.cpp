/*
 * Exercises the device's file layer: attributes, deletion, folders, wildcard searches, free space
 * and whole-file replacement. Tests place files on a temporary device, act on them through device
 * paths, and then read back attributes, content, listings or the last error. Most use the Files
 * fixture; the full-store test builds its own small device. Several failure tests also list the
 * folder afterwards, to show that a refused write leaves no extra entry.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <functional>
#include <utility>

#include "tests/platform/child_process.h"
#include "platform/files.h"
#include "platform/host/device.h"
#include "platform/host/files.h"
#include "platform/streams.h"
#include "support/temp_device.h"

namespace {

namespace files = platform::files;
namespace fs = std::filesystem;

std::vector<files::FindData> FindAll(std::u16string_view pattern) {
  std::vector<files::FindData> found;
  files::FindData data;
  auto finder = files::Finder::First(pattern, data);
  // First has already filled data with the first match, hence the loop that stores before it calls
  // Next. A bad pattern and a search without matches both end here with an empty list.
  if (!finder) return found;
  do found.push_back(data);
  while (finder->Next(data));
  return found;
}

std::vector<std::u16string> NamesOf(const std::vector<files::FindData>& found) {
  std::vector<std::u16string> names;
  for (const auto& data : found) names.push_back(data.name);
  return names;
}

uint64_t FreeKB(std::u16string_view path) {
  // Starts at the largest value so that a call that fails without writing is not mistaken for 0,
  // which is a real answer for a full store or a removed card.
  uint64_t free = ~uint64_t{0};
  EXPECT_TRUE(files::GetFreeSpaceKB(path, free));
  return free;
}

class Files : public ::testing::Test {
 protected:
  tstest::TempDevice device_;
};

TEST_F(Files, AttributesTellFilesFromFolders) {
  device_.WriteFile(u"\\Windows\\calc.exe", "x");
  EXPECT_EQ(files::GetAttributes(u"\\Windows\\calc.exe"), files::kAttrArchive);
  EXPECT_EQ(files::GetAttributes(u"\\Windows"), files::kAttrDirectory);
  EXPECT_EQ(files::GetAttributes(u"\\"), files::kAttrDirectory);
  EXPECT_EQ(files::GetAttributes(u"\\Windows\\missing.exe"), files::kInvalidAttributes);
  // The first ".." leads back to the root and the second would climb above it, so the path is
  // refused.
  EXPECT_EQ(files::GetAttributes(u"\\Windows\\..\\..\\device.json"), files::kInvalidAttributes);
}

TEST_F(Files, KeepTheHiddenBitWhateverTheSpellingAndReportItInSearches) {
  device_.WriteFile(u"\\Windows\\Secret.txt", "x");
  device_.WriteFile(u"\\Windows\\Plain.txt", "x");
  device_.MakeFolder(u"\\Windows\\Hidden Folder");
  ASSERT_TRUE(files::SetAttributes(u"\\windows\\SECRET.TXT", files::kAttrHidden));
  ASSERT_TRUE(files::SetAttributes(u"\\Windows\\Hidden Folder\\",
                                   files::kAttrHidden | files::kAttrReadOnly));
  // Setting only the hidden bit does not drop the archive bit: a file reports it whatever was set.
  EXPECT_EQ(files::GetAttributes(u"\\Windows\\Secret.txt"),
            files::kAttrArchive | files::kAttrHidden);
  EXPECT_EQ(files::GetAttributes(u"\\WINDOWS\\hidden folder"),
            files::kAttrDirectory | files::kAttrHidden | files::kAttrReadOnly);

  std::map<std::u16string, uint32_t> attributes;
  for (const auto& data : FindAll(u"\\Windows\\*")) attributes[data.name] = data.attributes;
  EXPECT_EQ(attributes[u"Secret.txt"], files::kAttrArchive | files::kAttrHidden);
  EXPECT_EQ(attributes[u"Plain.txt"], files::kAttrArchive);
  EXPECT_EQ(attributes[u"Hidden Folder"],
            files::kAttrDirectory | files::kAttrHidden | files::kAttrReadOnly);
}

TEST_F(Files, KeepOnlyTheBitsTheHostCannotHold) {
  device_.WriteFile(u"\\a.txt", "x");
  // The directory bit and 0x100 are ignored without making the call fail; only the system bit is
  // kept.
  ASSERT_TRUE(files::SetAttributes(u"\\a.txt", files::kAttrSystem | files::kAttrDirectory | 0x100));
  EXPECT_EQ(files::GetAttributes(u"\\a.txt"), files::kAttrArchive | files::kAttrSystem);
  ASSERT_TRUE(files::SetAttributes(u"\\a.txt", files::kAttrNormal));
  EXPECT_EQ(files::GetAttributes(u"\\a.txt"), files::kAttrArchive);
  EXPECT_FALSE(files::SetAttributes(u"\\missing.txt", files::kAttrHidden));
}

TEST_F(Files, DeletingAFileForgetsItsAttributes) {
  device_.WriteFile(u"\\Windows\\x.txt", "x");
  ASSERT_TRUE(files::SetAttributes(u"\\Windows\\x.txt", files::kAttrHidden));
  ASSERT_TRUE(files::DeleteFile(u"\\WINDOWS\\X.TXT"));
  EXPECT_EQ(files::GetAttributes(u"\\Windows\\x.txt"), files::kInvalidAttributes);
  // A new file under the old name must start without the hidden bit, so the stored attributes have
  // to go with the deleted file, even one deleted under another spelling.
  device_.WriteFile(u"\\Windows\\x.txt", "x");
  EXPECT_EQ(files::GetAttributes(u"\\Windows\\x.txt"), files::kAttrArchive);
}

TEST_F(Files, DeleteAndFoldersRefuseTheWrongKindOfEntry) {
  device_.WriteFile(u"\\Docs\\a.txt", "x");
  EXPECT_FALSE(files::DeleteFile(u"\\Docs"));
  EXPECT_FALSE(files::DeleteFile(u"\\Docs\\missing.txt"));
  EXPECT_FALSE(files::RemoveDirectory(u"\\Docs"));  // not empty
  EXPECT_FALSE(files::RemoveDirectory(u"\\Docs\\a.txt"));
  EXPECT_FALSE(files::RemoveDirectory(u"\\"));
  EXPECT_FALSE(files::CreateDirectory(u"\\Docs"));  // exists already
  EXPECT_FALSE(files::CreateDirectory(u"\\No Parent\\Child"));
  ASSERT_TRUE(files::CreateDirectory(u"\\docs\\Sub"));
  EXPECT_EQ(files::GetAttributes(u"\\Docs\\sub"), files::kAttrDirectory);
  // The file and the subfolder have to go first, since RemoveDirectory takes only empty folders.
  ASSERT_TRUE(files::DeleteFile(u"\\Docs\\a.txt"));
  ASSERT_TRUE(files::RemoveDirectory(u"\\Docs\\Sub"));
  ASSERT_TRUE(files::RemoveDirectory(u"\\Docs"));
  EXPECT_EQ(files::GetAttributes(u"\\Docs"), files::kInvalidAttributes);
}

TEST(MatchesPattern, UsesTheDeviceWildcardsWithoutRegardToCase) {
  struct Case {
    std::u16string_view name, pattern;
    bool matches;
  };
  // A star may stand for nothing, as in ".lnk", while each question mark needs one character.
  // "*.*" also matches names without a dot. For "abcabd" against "*abd" the matcher must retry:
  // the "ab" at the start fails on c, and the later "abd" fits. Case is ignored beyond ASCII too,
  // as the umlaut and Cyrillic rows show.
  const Case cases[] = {
      {u"Calc.lnk", u"*.lnk", true},
      {u"CALC.LNK", u"*.lnk", true},
      {u"calc.lnk.txt", u"*.lnk", false},
      {u".lnk", u"*.lnk", true},
      {u"calc.exe", u"c?lc.*", true},
      {u"clc.exe", u"c?lc.*", false},
      {u"a", u"?", true},
      {u"", u"?", false},
      {u"ab", u"?", false},
      {u"anything", u"*", true},
      {u"noext", u"*.*", true},
      {u"a.b", u"*.*", true},
      {u"abcabd", u"*abd", true},
      {u"abcab", u"*abd", false},
      {u"aXbXc", u"a*b*c", true},
      {u"aXbX", u"a*b*c", false},
      {u"\u00C4rger.TXT", u"\u00E4*.txt", true},
      {u"\u041C\u0438\u0440", u"\u043C\u0418?", true},
      {u"name", u"", false},
      {u"name", u"na**e", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files::MatchesPattern(c.name, c.pattern), c.matches)
        << std::string(c.name.begin(), c.name.end()) << " ~ "
        << std::string(c.pattern.begin(), c.pattern.end());
  }
}

TEST_F(Files, FinderListsMatchesInNameOrderWithoutDotEntries) {
  for (const auto* name : {u"\\Start\\b.lnk", u"\\Start\\A.lnk", u"\\Start\\c.LNK",
                           u"\\Start\\a2.lnk", u"\\Start\\readme.txt"}) {
    device_.WriteFile(name, "12345");
  }
  device_.MakeFolder(u"\\Start\\Games.lnk");
  // The order ignores case, so "A" stands before "a2" and "c.LNK" before "Games.lnk". The folder
  // matches the pattern like a file and is sorted among them.
  EXPECT_EQ(NamesOf(FindAll(u"\\start\\*.lnk")),
            (std::vector<std::u16string>{u"A.lnk", u"a2.lnk", u"b.lnk", u"c.LNK", u"Games.lnk"}));
  const auto all = FindAll(u"\\Start\\*");
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[0].size, 5u);
  EXPECT_EQ(all[4].name, u"Games.lnk");
  EXPECT_EQ(all[4].attributes, files::kAttrDirectory);
  EXPECT_EQ(all[5].name, u"readme.txt");
}

TEST_F(Files, FinderFindsNothingInMissingFoldersOrWithoutMatches) {
  device_.WriteFile(u"\\Start\\a.txt", "x");
  files::FindData data;
  EXPECT_FALSE(files::Finder::First(u"\\Start\\*.lnk", data));
  EXPECT_FALSE(files::Finder::First(u"\\Missing\\*", data));
  // Refused here are a path with no pattern after the last backslash, a pattern without a leading
  // backslash, and a path that climbs above the root.
  EXPECT_FALSE(files::Finder::First(u"\\Start\\", data));
  EXPECT_FALSE(files::Finder::First(u"*", data));
  EXPECT_FALSE(files::Finder::First(u"\\..\\*", data));
  EXPECT_EQ(NamesOf(FindAll(u"\\Sta*")), std::vector<std::u16string>{u"Start"});
}

TEST_F(Files, FreeSpaceFollowsWritesAndRemovalsInWholeKB) {
  const uint64_t empty = FreeKB(u"\\");
  EXPECT_EQ(empty, platform::device::Current().storeSizeKB);
  // Each file is rounded up to whole KB: 1 byte takes 1 KB, 1025 bytes take 2, and an empty file
  // takes none. That makes 3 KB in use until two.txt is deleted and gives its 2 back. The path may
  // name a folder or a file on the volume.
  device_.WriteFile(u"\\My Documents\\one.txt", "1");
  EXPECT_EQ(FreeKB(u"\\Windows"), empty - 1);
  device_.WriteFile(u"\\My Documents\\two.txt", std::string(1025, 'x'));
  EXPECT_EQ(FreeKB(u"\\My Documents\\two.txt"), empty - 3);
  device_.WriteFile(u"\\My Documents\\none.txt", "");
  EXPECT_EQ(FreeKB(u"\\"), empty - 3);
  ASSERT_TRUE(files::DeleteFile(u"\\My Documents\\two.txt"));
  EXPECT_EQ(FreeKB(u"\\"), empty - 1);
  uint64_t free = 0;
  EXPECT_FALSE(files::GetFreeSpaceKB(u"\\..", free));
}

TEST_F(Files, TheStorageCardIsAVolumeOfItsOwnAndEmptyWhileOut) {
  const uint64_t store = FreeKB(u"\\");
  const uint64_t card = FreeKB(u"\\Storage Card");
  EXPECT_EQ(card, platform::device::Current().cardSizeKB);
  device_.WriteFile(u"\\Storage Card\\Music\\song.mp3", std::string(4096, 'x'));
  EXPECT_EQ(FreeKB(u"\\storage card\\Music"), card - 4);
  EXPECT_EQ(FreeKB(u"\\"), store);

  ASSERT_TRUE(platform::device::SetCardInserted(false));
  // With the card out the query still succeeds and answers 0, while the card's folder itself no
  // longer exists for GetAttributes.
  EXPECT_EQ(FreeKB(u"\\Storage Card"), 0u);
  EXPECT_EQ(files::GetAttributes(u"\\Storage Card\\Music\\song.mp3"), files::kInvalidAttributes);
  EXPECT_EQ(files::GetAttributes(u"\\Storage Card"), files::kInvalidAttributes);
  EXPECT_EQ(FreeKB(u"\\"), store);

  // The state survives the process: it is part of the device.
  platform::device::Close();
  ASSERT_TRUE(platform::device::Open(device_.folder(), nullptr));
  EXPECT_FALSE(platform::device::Current().cardInserted);
  EXPECT_EQ(FreeKB(u"\\Storage Card"), 0u);

  // Removing the card only hid its files: the song is back with its 4 KB still in use.
  ASSERT_TRUE(platform::device::SetCardInserted(true));
  EXPECT_NE(files::GetAttributes(u"\\Storage Card\\Music\\song.mp3"), files::kInvalidAttributes);
  EXPECT_EQ(FreeKB(u"\\Storage Card"), card - 4);
}

TEST_F(Files, ReplaceFileWritesNewContentWhole) {
  ASSERT_TRUE(files::ReplaceFile(u"\\Program Files\\Tamsel\\default.xml", "first"));
  // The other spelling reaches the same file, and the listing below keeps the name from the first
  // write. The single entry also shows that no helper file stays behind.
  ASSERT_TRUE(files::ReplaceFile(u"\\program files\\TAMSEL\\DEFAULT.XML", "second"));
  std::string content;
  ASSERT_TRUE(files::ReadFile(u"\\Program Files\\Tamsel\\default.xml", content));
  EXPECT_EQ(content, "second");
  EXPECT_EQ(NamesOf(FindAll(u"\\Program Files\\Tamsel\\*")),
            std::vector<std::u16string>{u"default.xml"});
  // ReplaceFile does not create missing parent folders.
  EXPECT_FALSE(files::ReplaceFile(u"\\Missing\\default.xml", "x"));
  EXPECT_EQ(files::LastError(), files::kErrorPathNotFound);
  EXPECT_FALSE(files::ReplaceFile(u"\\", "x"));
  EXPECT_FALSE(files::ReadFile(u"\\Program Files", content));
}

TEST_F(Files, ReplaceFileLeavesNoTraceWhenTheTargetCannotBeReplaced) {
  // Writing a file below it turns scheme.xml into a folder, which cannot be replaced by a file.
  device_.WriteFile(u"\\Home\\scheme.xml\\inside.txt", "kept");
  EXPECT_FALSE(files::ReplaceFile(u"\\Home\\scheme.xml", "new"));
  EXPECT_EQ(files::LastError(), files::kErrorAccessDenied);
  EXPECT_EQ(files::GetAttributes(u"\\Home\\scheme.xml"), files::kAttrDirectory);
  EXPECT_EQ(NamesOf(FindAll(u"\\Home\\*")), std::vector<std::u16string>{u"scheme.xml"});
}

// Every way of writing a file refuses one whose read-only attribute is set, as access denied,
// until the attribute is cleared.
TEST_F(Files, ReadOnlyFilesAreNeitherReplacedDeletedNorOpenedForWriting) {
  const std::u16string path = u"\\Program Files\\Tamsel\\data.xml";
  device_.WriteFile(path, "old");
  ASSERT_TRUE(files::SetAttributes(path, files::kAttrReadOnly));
  const auto content = [&] {
    // A failed read leaves this empty, so the comparison with "old" would fail too.
    std::string bytes;
    files::ReadFile(path, bytes);
    return bytes;
  };
  const std::pair<const char*, std::function<bool()>> writes[] = {
      {"replace", [&] { return files::ReplaceFile(u"\\PROGRAM FILES\\tamsel\\DATA.XML", "new"); }},
      {"delete", [&] { return files::DeleteFile(path); }},
      {"stream",
       [&] {
         // Only whether the stream could be opened counts; the stream itself is dropped at once.
         return static_cast<bool>(
             platform::streams::CreateFileStream(path, platform::streams::FileMode::Write));
       }},
  };
  for (const auto& [what, write] : writes) {
    // A successful write first sets the last error to 0, so the access-denied code checked below
    // must come from the refused call and not from the round before.
    ASSERT_TRUE(files::ReplaceFile(u"\\Program Files\\Tamsel\\other.xml", "x")) << what;
    EXPECT_EQ(files::LastError(), 0u) << what;
    EXPECT_FALSE(write()) << what;
    EXPECT_EQ(files::LastError(), files::kErrorAccessDenied) << what;
    EXPECT_EQ(content(), "old") << what;
  }
  EXPECT_EQ(files::GetAttributes(path), files::kAttrArchive | files::kAttrReadOnly);

  ASSERT_TRUE(files::SetAttributes(path, 0));
  EXPECT_TRUE(files::ReplaceFile(path, "new"));
  EXPECT_EQ(content(), "new");
  EXPECT_TRUE(files::DeleteFile(path));
}

TEST(FullStore, ContentThatNeedsMoreRoomThanIsLeftIsRefused) {
  platform::device::Config config = platform::device::StockConfig();
  config.storeSizeKB = 4;
  // Built from the changed config, which is why this test does not use the fixture and its default
  // device.
  tstest::TempDevice device(config);
  const std::u16string a = u"\\My Documents\\a.txt";
  const std::u16string b = u"\\My Documents\\b.txt";
  device.MakeFolder(u"\\My Documents");
  ASSERT_TRUE(files::ReplaceFile(a, std::string(3000, 'a')));  // 3 of 4 KB
  // 3000 bytes take 3 KB and leave 1, but 1025 bytes need 2. The refused file must not exist
  // afterwards, not even empty.
  EXPECT_FALSE(files::ReplaceFile(b, std::string(1025, 'b')));
  EXPECT_EQ(files::LastError(), files::kErrorDiskFull);
  EXPECT_EQ(files::GetAttributes(b), files::kInvalidAttributes);
  ASSERT_TRUE(files::ReplaceFile(b, std::string(1024, 'b')));  // the last KB
  EXPECT_EQ(FreeKB(u"\\"), 0u);

  // A full store still lets a file change within the room it takes, or shrink.
  EXPECT_TRUE(files::ReplaceFile(a, std::string(3072, 'c')));
  // The room a file already takes counts as available to its replacement. With nothing free, 3072
  // bytes still fit into the 3 KB of a.txt, while 3073 would need a fourth and leave the old
  // content in place.
  EXPECT_FALSE(files::ReplaceFile(a, std::string(3073, 'd')));
  EXPECT_EQ(files::LastError(), files::kErrorDiskFull);
  std::string content;
  ASSERT_TRUE(files::ReadFile(a, content));
  EXPECT_EQ(content, std::string(3072, 'c'));
  EXPECT_TRUE(files::ReplaceFile(a, "small"));
  // Five bytes take 1 KB, and b.txt holds another, so 2 of the 4 are free.
  EXPECT_EQ(FreeKB(u"\\"), 2u);
}

// A write that fails halfway (here the file-size limit stops it, which binds root too) must
// leave the old file as it was.
TEST_F(Files, ReplaceFileKeepsTheOldFileWhenWritingFails) {
  device_.WriteFile(u"\\Home\\scheme.xml", "old content");
  const fs::path folder = device_.folder();
  platform::device::Close();  // the child owns the device while it writes
  // The size limit and the ignored signal stay with the child process. Its return value is all
  // that comes back: 2 or 3 if the setup failed, 1 if the write wrongly succeeded, 0 if it was
  // refused.
  const int result = tstest::RunInChild([&] {
    if (!platform::device::Open(folder, nullptr)) return 2;
    // By default SIGXFSZ would kill the child at the limit; ignored, it lets the write fail with
    // an error that ReplaceFile can handle. The 4096 bytes are far over the limit of 16.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    return files::ReplaceFile(u"\\Home\\scheme.xml", std::string(4096, 'n')) ? 1 : 0;
  });
  ASSERT_EQ(result, 0);
  ASSERT_TRUE(platform::device::Open(folder, nullptr));
  std::string content;
  ASSERT_TRUE(files::ReadFile(u"\\Home\\scheme.xml", content));
  EXPECT_EQ(content, "old content");
  // The half-written content must not remain under another name either.
  EXPECT_EQ(NamesOf(FindAll(u"\\Home\\*")), std::vector<std::u16string>{u"scheme.xml"});
}

}  // namespace
