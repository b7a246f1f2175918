#include "platform/render/image_codec.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace elf {
namespace {
PngDecoder& installed() {
  static PngDecoder decoder;
  return decoder;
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
  if (!installed()) {
    error = name + ": no picture decoder (this program links no backend that decodes PNG)";
    return false;
  }
  return installed()(data, size, name, out, error);
}

}  // namespace elf
