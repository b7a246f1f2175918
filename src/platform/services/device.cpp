#include "platform/services/device.h"

#include <random>

#include "platform/backend/sdl/sdl_device.h"

namespace elf::device {

std::string platformName() { return sdl::platformName(); }

std::string newUniqueId() {
  std::random_device source;
  unsigned char bytes[16];
  for (int i = 0; i < 16; i += 4) {
    uint32_t r = source();
    for (int k = 0; k < 4; ++k) bytes[i + k] = uint8_t(r >> (8 * k));
  }
  bytes[6] = uint8_t((bytes[6] & 0x0f) | 0x40);  // version 4: random
  bytes[8] = uint8_t((bytes[8] & 0x3f) | 0x80);  // the standard variant
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[bytes[i] >> 4];
    out += hex[bytes[i] & 15];
  }
  return out;
}

}  // namespace elf::device
