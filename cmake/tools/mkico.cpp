// mkico OUT.ico IMAGE.png...
// Packs PNG images into one .ico file whose images are the PNG data itself, the form resource
// compilers take for ICON statements and the device's icon loader reads back.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kDirectorySize = 6;
constexpr size_t kEntrySize = 16;
constexpr uint32_t kMaxSide = 256;

struct Image {
  std::string bytes;
  uint32_t width = 0;
  uint32_t height = 0;
};

uint32_t ReadBigEndian32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The PNG's size comes from its IHDR chunk, which always follows the signature.
bool ReadPng(const char* path, Image& image) {
  std::ifstream in(path, std::ios::binary);
  image.bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (image.bytes.size() < 24 ||
      image.bytes.compare(0, sizeof kPngSignature, reinterpret_cast<const char*>(kPngSignature),
                          sizeof kPngSignature) != 0 ||
      image.bytes.compare(12, 4, "IHDR") != 0) {
    return false;
  }
  image.width = ReadBigEndian32(image.bytes, 16);
  image.height = ReadBigEndian32(image.bytes, 20);
  return image.width >= 1 && image.width <= kMaxSide && image.height >= 1 &&
         image.height <= kMaxSide;
}

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
}

// A side of 256 pixels is stored as 0 in the directory's one byte.
void PutSide(std::string& out, uint32_t side) { PutLittleEndian(out, side % kMaxSide, 1); }

std::string PackIcon(const std::vector<Image>& images) {
  std::string out;
  PutLittleEndian(out, 0, 2);  // reserved
  PutLittleEndian(out, 1, 2);  // an icon, not a cursor
  PutLittleEndian(out, static_cast<uint32_t>(images.size()), 2);
  size_t offset = kDirectorySize + kEntrySize * images.size();
  for (const Image& image : images) {
    PutSide(out, image.width);
    PutSide(out, image.height);
    PutLittleEndian(out, 0, 1);   // colours: 0 for true-colour images
    PutLittleEndian(out, 0, 1);   // reserved
    PutLittleEndian(out, 1, 2);   // planes
    PutLittleEndian(out, 32, 2);  // bits per pixel
    PutLittleEndian(out, static_cast<uint32_t>(image.bytes.size()), 4);
    PutLittleEndian(out, static_cast<uint32_t>(offset), 4);
    offset += image.bytes.size();
  }
  for (const Image& image : images) out += image.bytes;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mkico OUT.ico IMAGE.png...\n");
    return 2;
  }
  std::vector<Image> images(static_cast<size_t>(argc - 2));
  for (int i = 2; i < argc; ++i) {
    if (!ReadPng(argv[i], images[static_cast<size_t>(i - 2)])) {
      std::fprintf(stderr, "mkico: %s is not a PNG image of at most 256 pixels a side\n", argv[i]);
      return 1;
    }
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << PackIcon(images);
  out.close();
  if (!out) {
    std::fprintf(stderr, "mkico: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
