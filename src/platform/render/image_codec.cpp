/*
 * Loads PNG pictures through a decoder installed at run time. A file is read whole into memory and
 * takes the same path as bytes: decoder present, header within limits, then decoding.
 */
#include "platform/render/image_codec.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace elf {
namespace {
// A local static is built on first use, so a decoder can be installed even during static
// initialisation.
PngDecoder& installed() {
  static PngDecoder decoder;
  return decoder;
}

// A PNG starts with its signature and then the IHDR chunk, whose first eight bytes are the
// width and height (big endian); they are checked before a decoder allocates for them.
bool sizeAllowed(const void* data, size_t size, const std::string& name, std::string& error) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto* b = static_cast<const uint8_t*>(data);
  // 24 bytes reach just past the height, so the reads below stay in bounds.
  if (size < 24 || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) {
    error = name + ": not a PNG picture";
    return false;
  }
  auto word = [b](size_t at) {
    // Each byte is widened before shifting, so a high top byte cannot overflow an int. Bytes 0, 0,
    // 5, 0 give 1280.
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
  };
  uint32_t w = word(16), h = word(20);
  // Both limits are needed: 16384 x 16384 passes the side limit but has four times the allowed
  // pixels. The product is taken in 64 bits so it cannot wrap.
  if (w == 0 || h == 0 || w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide) ||
      int64_t(w) * int64_t(h) > kMaxImagePixels) {
    error = name + ": the picture claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
            std::to_string(kMaxImageSide) + " pixels a side and " + std::to_string(kMaxImagePixels) +
            " pixels in all the game decodes";
    return false;
  }
  return true;
}
}  // namespace

void setPngDecoder(PngDecoder decoder) { installed() = std::move(decoder); }

bool decodePng(const std::filesystem::path& file, Image& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return false;
  }
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return decodePngBytes(bytes.data(), bytes.size(), file.string(), out, error);
}

bool decodePngBytes(const void* data, size_t size, const std::string& name, Image& out, std::string& error) {
  // An empty std::function tests false, and calling it would throw.
  if (!installed()) {
    error = name + ": no picture decoder (this program links no backend that decodes PNG)";
    return false;
  }
  if (!sizeAllowed(data, size, name, error)) return false;
  return installed()(data, size, name, out, error);
}

}  // namespace elf
