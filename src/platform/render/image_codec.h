#pragma once
// Decoding picture files into Images. The decoder itself belongs to a backend, which installs it
// at start-up; this keeps the rest of the engine free of it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/render/sprite.h"

namespace elf {

// Decodes PNG bytes into `out` (RGBA, top row first); false with the reason in `error`.
using PngDecoder =
    std::function<bool(const void* data, size_t size, const std::string& name, Image& out, std::string& error)>;
void setPngDecoder(PngDecoder decoder);

// The largest picture decoded: a header may claim anything, and 100000 x 100000 pixels would
// ask for 40 GB. Our art sheets are at most a few thousand pixels across.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(1) << 26;  // 256 MB of RGBA

// Reads a PNG file into `out`; false with the reason in `error`.
bool decodePng(const std::filesystem::path& file, Image& out, std::string& error);
// The same from bytes in memory (`name` is used in messages).
bool decodePngBytes(const void* data, size_t size, const std::string& name, Image& out, std::string& error);

}  // namespace elf
