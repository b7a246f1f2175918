#pragma once
// Decoding picture files into Images. The decoder lives with the window back end; this header
// keeps the rest of the engine free of it.
#include <filesystem>
#include <string>

#include "platform/render/sprite.h"

namespace elf {

// Reads a PNG file into `out` (RGBA, top row first); false with the reason in `error`.
bool decodePng(const std::filesystem::path& file, Image& out, std::string& error);
// The same from bytes in memory (`name` is used in messages).
bool decodePngBytes(const void* data, size_t size, const std::string& name, Image& out, std::string& error);

}  // namespace elf
