/*
 * Checks which icon the shell shows for a path. The shell answers with an image list and an index
 * into it, one list for large icons and one for small, and both must use the same index for the
 * same file. The tests compare indexes with each other and not with fixed numbers, and compare
 * pixels with the theme's PNG files where the image itself matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/host/icons.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "support/temp_device.h"

namespace {

using platform::icons::Icon;
using platform::shell::IconSize;

// Loads the expected image from the theme's folder for that size: 32 and "places/folder.png" give
// 32x32/places/folder.png.
Icon ThemeIcon(int size, const char* name) {
  std::filesystem::path path = std::filesystem::path(TS_ICON_THEME_DIR) /
                               (std::to_string(size) + "x" + std::to_string(size)) / name;
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return platform::icons::LoadPng(bytes);
}

::testing::AssertionResult SamePixels(const Icon* actual, const Icon& expected) {
  if (!actual || !*actual || !expected) return ::testing::AssertionFailure() << "a null icon";
  // Sizes are compared first, so the loop below reads both icons only at positions that both have.
  if (actual->Width() != expected.Width() || actual->Height() != expected.Height()) {
    return ::testing::AssertionFailure() << "sizes differ";
  }
  for (int y = 0; y < expected.Height(); ++y) {
    for (int x = 0; x < expected.Width(); ++x) {
      if (actual->Pixel(x, y) != expected.Pixel(x, y)) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class SystemIconTest : public ::testing::Test {
 protected:
  // One file for each kind the tests tell apart. The upper-case .JPG, the name without an
  // extension and the .exe that holds plain text are deliberate edge cases. In the shortcuts the
  // number is the length of what follows #, quotes included; Broken.lnk claims 99 characters and
  // has 18.
  void SetUp() override {
    device_.MakeFolder(u"\\My Documents\\Trip");
    device_.WriteFile(u"\\Windows\\plain.exe", "not a module");
    device_.WriteFile(u"\\My Documents\\notes.txt", "");
    device_.WriteFile(u"\\My Documents\\page.htm", "");
    device_.WriteFile(u"\\My Documents\\photo.JPG", "");
    device_.WriteFile(u"\\My Documents\\data.qqq", "");
    device_.WriteFile(u"\\My Documents\\README", "");
    device_.WriteFile(u"\\Windows\\Plain.lnk", "18#\\Windows\\plain.exe");
    device_.WriteFile(u"\\Windows\\Trip.lnk", R"(20#"\My Documents\Trip")");
    device_.WriteFile(u"\\Windows\\Gone.lnk", "17#\\Windows\\gone.txt");
    device_.WriteFile(u"\\Windows\\Broken.lnk", "99#\\Windows\\plain.exe");
  }

  // The icon index of a path at both sizes; nullopt when the shell gives none, and a failure when
  // the two sizes disagree.
  std::optional<int> Index(std::u16string_view path) {
    platform::shell::SystemIcon large, small;
    bool hasLarge = platform::shell::GetSystemIcon(path, IconSize::Large, large);
    bool hasSmall = platform::shell::GetSystemIcon(path, IconSize::Small, small);
    EXPECT_EQ(hasLarge, hasSmall) << platform::text::ToUtf8(path);
    if (!hasLarge) return std::nullopt;
    // Compares addresses: the answer must point at the shared list itself, not at a copy.
    EXPECT_EQ(large.imageList, &platform::shell::SystemImageList(IconSize::Large));
    EXPECT_EQ(small.imageList, &platform::shell::SystemImageList(IconSize::Small));
    EXPECT_EQ(large.index, small.index) << platform::text::ToUtf8(path);
    return large.index;
  }

  // Puts a real program module with icons on the device, in contrast to plain.exe. It works on the
  // host's file system, so missing parent folders are made first, and copy_file throws if the file
  // is already there.
  void InstallIconicProgram(std::u16string_view path) {
    std::filesystem::path host = device_.Host(path);
    std::filesystem::create_directories(host.parent_path());
    std::filesystem::copy_file(TS_TEST_PROGRAM_MODULE, host);
  }

  tstest::TempDevice device_;
};

TEST_F(SystemIconTest, ListsHoldIconsOfTheirSize) {
  // Pixels along one side of the square icons.
  EXPECT_EQ(platform::shell::SystemImageList(IconSize::Large).IconSize(), 32);
  EXPECT_EQ(platform::shell::SystemImageList(IconSize::Small).IconSize(), 16);
}

TEST_F(SystemIconTest, IndexFollowsTheKindOfFile) {
  std::optional<int> folder = Index(u"\\My Documents\\Trip");
  std::optional<int> program = Index(u"\\Windows\\plain.exe");
  std::optional<int> generic = Index(u"\\My Documents\\data.qqq");
  std::optional<int> text = Index(u"\\My Documents\\notes.txt");
  std::optional<int> page = Index(u"\\My Documents\\page.htm");
  std::optional<int> picture = Index(u"\\My Documents\\photo.JPG");
  ASSERT_TRUE(folder && program && generic && text && page && picture);
  // After sorting, equal indexes would be neighbours and std::unique would return an earlier end;
  // reaching the full end proves that all six differ.
  std::vector<int> distinct = {*folder, *program, *generic, *text, *page, *picture};
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());

  // A name without an extension gets the same icon as an unknown extension.
  EXPECT_EQ(Index(u"\\My Documents\\README"), generic);
  // A readable shortcut shows its target's icon, whether that is a program or a folder.
  EXPECT_EQ(Index(u"\\Windows\\Plain.lnk"), program);
  EXPECT_EQ(Index(u"\\Windows\\Trip.lnk"), folder);
  // A shortcut whose target is gone shows the target's type; one that cannot be read is a document.
  EXPECT_EQ(Index(u"\\Windows\\Gone.lnk"), text);
  EXPECT_EQ(Index(u"\\Windows\\Broken.lnk"), generic);
  // For a missing file that is not a shortcut there is no icon at all, even though .txt is a known
  // type.
  EXPECT_EQ(Index(u"\\My Documents\\missing.txt"), std::nullopt);
}

TEST_F(SystemIconTest, StockIconsAreTheThemesImages) {
  const auto& large = platform::shell::SystemImageList(IconSize::Large);
  const auto& small = platform::shell::SystemImageList(IconSize::Small);
  // A missing index becomes -1, which is no valid position, so the comparison runs without reading
  // an empty optional.
  int folder = Index(u"\\My Documents\\Trip").value_or(-1);
  int generic = Index(u"\\My Documents\\data.qqq").value_or(-1);
  EXPECT_TRUE(SamePixels(large.Get(folder), ThemeIcon(32, "places/folder.png")));
  EXPECT_TRUE(SamePixels(small.Get(folder), ThemeIcon(16, "places/folder.png")));
  EXPECT_TRUE(
      SamePixels(large.Get(generic), ThemeIcon(32, "mimetypes/text-x-generic-template.png")));
}

TEST_F(SystemIconTest, ProgramWithAnIconShowsItsOwnIcon) {
  InstallIconicProgram(u"\\Windows\\calc.exe");
  device_.WriteFile(u"\\Windows\\Calc.lnk", "17#\\Windows\\calc.exe");
  std::optional<int> own = Index(u"\\Windows\\calc.exe");
  ASSERT_TRUE(own);
  // A program that brings an icon must not share the entry used for programs without one.
  EXPECT_NE(own, Index(u"\\Windows\\plain.exe"));
  // Its first icon group, at each list's size.
  EXPECT_TRUE(SamePixels(platform::shell::SystemImageList(IconSize::Large).Get(*own),
                         ThemeIcon(32, "apps/accessories-calculator.png")));
  EXPECT_TRUE(SamePixels(platform::shell::SystemImageList(IconSize::Small).Get(*own),
                         ThemeIcon(16, "apps/accessories-calculator.png")));

  // Taken once the program's icon is in the list. Asking again in another case or through the
  // shortcut must find that same entry, so the count may not grow.
  int count = platform::shell::SystemImageList(IconSize::Large).Count();
  EXPECT_EQ(Index(u"\\WINDOWS\\CALC.EXE"), own);
  EXPECT_EQ(Index(u"\\Windows\\Calc.lnk"), own);
  EXPECT_EQ(platform::shell::SystemImageList(IconSize::Large).Count(), count);
}

}  // namespace
