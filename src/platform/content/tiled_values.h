#pragma once
// Values of a Tiled file read against their limits. A number of the wrong kind, not finite, or
// outside its range is an error naming the key (at the context's file and object), and the
// answer is false; a missing key gives the default. Lists are read in place, never copied.
#include <cstdint>

#include "platform/core/core.h"

namespace elf {

// The limits of what a map may ask the game to build; each is far beyond any level we ship
// (ours are some 40 x 30 tiles in a handful of layers) and well below what would exhaust a phone.
constexpr int kMaxMapSide = 4096;                       // tiles across or down
constexpr int64_t kMaxLayerCells = 1 << 20;             // cells of one tile layer
constexpr int64_t kMaxMapCells = 1 << 22;               // cells of all its tile layers together
constexpr int kMaxGroupDepth = 16;                      // group layers inside group layers
constexpr int kMaxLayers = 4096;                        // layers of every kind
constexpr int kMaxTilesetTiles = 1 << 16;               // tiles of one tileset
constexpr int kMaxTilePixels = 4096;                    // a tile's width or height, margins and spacing
constexpr int64_t kMaxTileId = (int64_t(1) << 28) - 1;  // global tile ids live below the flip flags

// The list at `key`, or an empty one; the reference lives as long as `j`.
const Json& tiledList(const Json& j, const char* key);

bool tiledInt(const Json& j, const char* key, int64_t fallback, int64_t min, int64_t max, int64_t& out,
              LoadContext& ctx);
bool tiledInt(const Json& j, const char* key, int fallback, int min, int max, int& out, LoadContext& ctx);
bool tiledNumber(const Json& j, const char* key, double fallback, double min, double max, float& out, LoadContext& ctx);

}  // namespace elf
