#include <zlib.h>

#include "pixelart/pixelart.h"

namespace elf::pixelart {
namespace {

void put32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(char((v >> shift) & 0xff));
}

void chunk(std::string& png, const char type[4], const std::string& data) {
  put32(png, uint32_t(data.size()));
  std::string body(type, 4);
  body += data;
  png += body;
  put32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

}  // namespace

// Empty when zlib cannot compress the pixels (out of memory).
std::string encodePng(const Image& image) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  put32(ihdr, uint32_t(image.w));
  put32(ihdr, uint32_t(image.h));
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, deflate, no interlace
  chunk(png, "IHDR", ihdr);

  // Filter "none" on every row: flat pixel art compresses well without it, and the output
  // depends on nothing but the pixels and zlib.
  const size_t stride = size_t(image.w) * 4;
  std::string raw;
  raw.reserve((stride + 1) * image.h);
  for (int y = 0; y < image.h; ++y) {
    raw.push_back('\0');
    raw.append(reinterpret_cast<const char*>(image.rgba.data()) + y * stride, stride);
  }
  uLongf size = compressBound(uLong(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                uLong(raw.size()), 9) != Z_OK)
    return {};
  packed.resize(size);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", "");
  return png;
}

}  // namespace elf::pixelart
