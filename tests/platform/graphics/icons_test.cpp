/*
 * Checks how icons are decoded from resource bitmaps, kept in image lists and loaded from a
 * module. Decoding is tested with small bitmaps built byte by byte, whose pixels can be worked out
 * by hand. For module icons, a real program file is copied onto a temporary device and loaded, and
 * the icons found in it are compared pixel by pixel with the theme's PNG files, scaled where the
 * size asked for is not in the group.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/host/icons.h"
#include "platform/icons.h"
#include "platform/modules.h"
#include "support/temp_device.h"

namespace {

using platform::icons::Icon;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Icon ThemeIcon(const char* sizeAndName) {
  return platform::icons::LoadPng(
      ReadHostFile(std::filesystem::path(TS_ICON_THEME_DIR) / sizeAndName));
}

::testing::AssertionResult SamePixels(const Icon& actual, const Icon& expected) {
  // Two null icons do not count as equal, so a theme file that failed to load cannot hide a module
  // icon that failed too.
  if (!actual || !expected) return ::testing::AssertionFailure() << "a null icon";
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return ::testing::AssertionFailure()
           << actual.Width() << "x" << actual.Height() << " instead of " << expected.Width() << "x"
           << expected.Height();
  }
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (actual.Pixel(x, y) != expected.Pixel(x, y)) {
        return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Writes the lowest byte first: 0x7FFFFFFF becomes FF FF FF 7F. The four bytes from at on must
// already exist.
void PutU32(std::vector<uint8_t>& data, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) data[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A bitmap as an icon resource holds it: the header with the doubled height, the palette, then
// colour rows and mask rows, each bottom row first and padded to four bytes.
std::vector<uint8_t> Dib(int width, int height, int bits, const std::vector<uint8_t>& palette,
                         const std::vector<uint8_t>& colourRows,
                         const std::vector<uint8_t>& maskRows) {
  // Fields not set below stay zero, among them the compression at offset 16.
  std::vector<uint8_t> data(40, 0);
  data.reserve(data.size() + palette.size() + colourRows.size() + maskRows.size());
  PutU32(data, 0, 40);
  PutU32(data, 4, static_cast<uint32_t>(width));
  // The height counts colour rows and mask rows together, so an image 2 pixels high is stored as
  // 4.
  PutU32(data, 8, static_cast<uint32_t>(height * 2));
  data[12] = 1;  // planes
  data[14] = static_cast<uint8_t>(bits);
  // A palette entry takes four bytes, so 8 bytes are 2 colours.
  PutU32(data, 32, static_cast<uint32_t>(palette.size() / 4));
  data.insert(data.end(), palette.begin(), palette.end());
  data.insert(data.end(), colourRows.begin(), colourRows.end());
  data.insert(data.end(), maskRows.begin(), maskRows.end());
  return data;
}

// Pixels are stored as blue, green, red. A colour row is 2 x 3 = 6 bytes padded to 8, and a mask
// row is 2 bits padded to 4 bytes, with the leftmost pixel in the highest bit. So 0x40 masks out
// the pixel at x = 1. With the header this makes 40 + 16 + 8 = 64 bytes.
std::vector<uint8_t> TwoByTwo24Bit() {
  return Dib(2, 2, 24, {},
             {255, 255, 255, 0x10, 0x20, 0x30, 0, 0,  // bottom row: white, #302010
              0, 0, 0, 9, 9, 9, 0, 0},                // top row: black, masked out
             {0x00, 0, 0, 0,                          // bottom row opaque
              0x40, 0, 0, 0});                        // top row: the second pixel transparent
}

TEST(IconImage, TwentyFourBitImageTakesTransparencyFromItsMask) {
  Icon icon = platform::icons::DecodeIconImage(TwoByTwo24Bit());
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon.Width(), 2);
  EXPECT_EQ(icon.Height(), 2);
  // Pixels read as alpha, red, green, blue, and row 0 is the top row, which is stored last. The
  // masked pixel becomes 0 altogether; its stored colour 9, 9, 9 is dropped.
  EXPECT_EQ(icon.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(icon.Pixel(1, 0), 0x00000000u);
  EXPECT_EQ(icon.Pixel(0, 1), 0xFFFFFFFFu);
  EXPECT_EQ(icon.Pixel(1, 1), 0xFF302010u);
}

TEST(IconImage, ThirtyTwoBitImageKeepsItsAlphaPremultiplied) {
  Icon icon = platform::icons::DecodeIconImage(
      Dib(2, 2, 32, {},
          {255, 0, 0, 255, 0, 0, 255, 128,  // bottom row: blue, half-transparent red
           0, 255, 0, 255, 0, 0, 0, 0},     // top row: green, transparent
          {0, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon.Pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(icon.Pixel(1, 0), 0x00000000u);
  EXPECT_EQ(icon.Pixel(0, 1), 0xFF0000FFu);
  // Red 255 at alpha 128 is stored multiplied: 255 x 128 / 255 = 128, which is 0x80 in both the
  // alpha and the red byte.
  EXPECT_EQ(icon.Pixel(1, 1), 0x80800000u);
}

// With all alpha bytes zero, the image would be invisible if they were believed, so the mask
// decides. Its first row, 0x80, hides the bottom pixel, and its second leaves the top pixel 4, 5,
// 6 opaque.
TEST(IconImage, ThirtyTwoBitImageWithoutAlphaFallsBackOnItsMask) {
  Icon icon = platform::icons::DecodeIconImage(
      Dib(1, 2, 32, {}, {1, 2, 3, 0, 4, 5, 6, 0}, {0x80, 0, 0, 0, 0x00, 0, 0, 0}));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon.Pixel(0, 0), 0xFF060504u);
  EXPECT_EQ(icon.Pixel(0, 1), 0x00000000u);
}

// Two pixels share a byte, the left one in the high half. The bytes 0x10 0x10 give the indexes 1,
// 0, 1 and an unused 0, hence blue, red, blue.
TEST(IconImage, PaletteImageLooksUpEachPixel) {
  Icon icon =
      platform::icons::DecodeIconImage(Dib(3, 1, 4, {0, 0, 255, 0, 255, 0, 0, 0},  // 0 red, 1 blue
                                           {0x10, 0x10, 0, 0}, {0, 0, 0, 0}));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(icon.Pixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(icon.Pixel(2, 0), 0xFF0000FFu);
}

TEST(IconImage, MalformedDataGivesNoIcon) {
  // Overwrites four bytes of a bitmap that decodes, so the changed field is the sole reason for a
  // refusal. Written at 14, the value also covers the first half of the compression field, which
  // stays zero.
  auto patched = [](size_t at, uint32_t value) {
    std::vector<uint8_t> data = TwoByTwo24Bit();
    PutU32(data, at, value);
    return data;
  };
  // Lacks just the last padding byte of the mask, so even an incomplete final row is refused.
  std::vector<uint8_t> truncated = TwoByTwo24Bit();
  truncated.pop_back();
  const std::vector<uint8_t> cases[] = {
      {},
      {0x89, 'P', 'N', 'G', 0, 0},  // a PNG signature and nothing after it
      truncated,
      patched(0, 12),          // a header too small
      patched(4, 0),           // no width
      patched(4, 0x7FFFFFFF),  // a width no icon has
      patched(8, 3),           // a height that is not image plus mask
      patched(8, 0xFFFFFFFC),  // a top-down bitmap
      patched(14, 16),         // 16 bits per pixel
      patched(16, 3),          // compressed
  };
  for (const std::vector<uint8_t>& data : cases) {
    EXPECT_FALSE(platform::icons::DecodeIconImage(data)) << "case of " << data.size() << " bytes";
  }
}

TEST(IconImageList, ScalesIconsToItsSizeAndKeepsThemInPlace) {
  platform::icons::ImageList list(16);
  EXPECT_EQ(list.Add(ThemeIcon("32x32/places/folder.png")), 0);
  const Icon* first = list.Get(0);
  ASSERT_NE(first, nullptr);
  // Adding 64 more icons makes the list grow well past its first entry, and the pointer taken
  // before must still be valid. They are null icons, yet they take up an index each.
  for (int i = 1; i <= 64; ++i) EXPECT_EQ(list.Add(Icon()), i);
  EXPECT_EQ(list.Get(0), first);
  EXPECT_EQ(first->Width(), 16);
  EXPECT_EQ(first->Height(), 16);
  // An index in use gives a pointer even when its icon is null; an index outside the list gives a
  // null pointer.
  EXPECT_FALSE(*list.Get(64));
  EXPECT_EQ(list.Get(65), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
}

// The test program holds icon group 7 (16 and 32 pixels) and group 9 (32 pixels only).
class ModuleIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::path host = device_.Host(u"\\Windows\\calc.exe");
    std::filesystem::create_directories(host.parent_path());
    std::filesystem::copy_file(TS_TEST_PROGRAM_MODULE, host);
    module_ = platform::modules::Load(u"\\Windows\\calc.exe");
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at a failed assertion, and then there may be no module
    // to free.
    if (module_) platform::modules::Free(module_);
  }

  tstest::TempDevice device_;
  platform::modules::Module* module_ = nullptr;
};

TEST_F(ModuleIconTest, ExactSizeIsTheGroupsOwnImage) {
  EXPECT_TRUE(SamePixels(platform::icons::LoadModuleIcon(module_, 7, 16),
                         ThemeIcon("16x16/apps/accessories-calculator.png")));
  EXPECT_TRUE(SamePixels(platform::icons::LoadModuleIcon(module_, 7, 32),
                         ThemeIcon("32x32/apps/accessories-calculator.png")));
}

// For 24 pixels the 32 pixel image is shrunk, not the 16 pixel one enlarged. For 48 nothing is
// large enough, so the largest image, 32, is enlarged. Group 9 has no 16 pixel image, so its 32
// pixel one is shrunk.
TEST_F(ModuleIconTest, OtherSizesScaleTheClosestLargerElseTheLargestImage) {
  Icon large = ThemeIcon("32x32/apps/accessories-calculator.png");
  EXPECT_TRUE(SamePixels(platform::icons::LoadModuleIcon(module_, 7, 24), large.Scaled(24, 24)));
  EXPECT_TRUE(SamePixels(platform::icons::LoadModuleIcon(module_, 7, 48), large.Scaled(48, 48)));
  EXPECT_TRUE(SamePixels(platform::icons::LoadModuleIcon(module_, 9, 16),
                         ThemeIcon("32x32/apps/accessories-text-editor.png").Scaled(16, 16)));
}

// Group 8 does not exist, a size of 0 cannot be drawn, and a null module is accepted as having no
// icons.
TEST_F(ModuleIconTest, MissingGroupOrSizeGivesNoIcon) {
  EXPECT_FALSE(platform::icons::LoadModuleIcon(module_, 8, 32));
  EXPECT_FALSE(platform::icons::LoadModuleIcon(module_, 7, 0));
  EXPECT_FALSE(platform::icons::LoadModuleIcon(nullptr, 7, 32));
}

}  // namespace
