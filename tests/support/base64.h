#pragma once
// Base64 text of some bytes, as the Tiled editor writes layer data (tests and benchmarks build
// maps with it).
#include <cstdint>
#include <string>

namespace elf::test {

inline std::string base64(const std::string& bytes) {
  static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
    out += chars[n >> 18 & 63];
    out += chars[n >> 12 & 63];
    out += i + 1 < bytes.size() ? chars[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? chars[n & 63] : '=';
  }
  return out;
}

}  // namespace elf::test
