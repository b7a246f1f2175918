#pragma once
// The cells of a Tiled tile layer as the editor writes them: a list of numbers (or CSV text, as
// in its XML files), or base64 text, uncompressed or zlib, gzip or zstd compressed. Each number is a global tile id
// with flip flags on top.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/field_traits.h"

namespace elf {

constexpr uint32_t kTiledFlipX = 0x80000000u;
constexpr uint32_t kTiledFlipY = 0x40000000u;
constexpr uint32_t kTiledFlipDiagonal = 0x20000000u;
constexpr uint32_t kTiledRotateHex = 0x10000000u;
constexpr uint32_t kTiledFlags = kTiledFlipX | kTiledFlipY | kTiledFlipDiagonal | kTiledRotateHex;

// Reads `layer["data"]` with its "encoding" and "compression"; false with the reason in `error`.
bool decodeTileData(const Json& layer, size_t cells, std::vector<uint32_t>& out, std::string& error);

bool decodeBase64(const std::string& text, std::string& out);
// zlib or gzip streams (told apart by their header), refused as soon as they would grow past
// `maxBytes`: a few kilobytes may claim a gigabyte.
bool inflateBytes(const std::string& in, std::string& out, std::string& error, size_t maxBytes);
// The same for Zstandard frames, whatever size their header claims.
bool unzstdBytes(const std::string& in, std::string& out, std::string& error, size_t maxBytes);

}  // namespace elf
