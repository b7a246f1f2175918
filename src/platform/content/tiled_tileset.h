#pragma once
// A Tiled tileset (embedded in a map or an external .tsj): its tiles as sprites, with each
// tile's custom properties ("name" is the tile's name: "grass_type", "water_type", ...).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/content/sprite_sheets.h"
#include "platform/render/tile_grid.h"

namespace elf {

struct TiledTile {
  Sprite sprite;
  std::string name;
  std::string type;  // the tile's class: what a tile object of it places when it names none
  Json properties = Json::array();
  std::shared_ptr<const TileAnimation> animation;  // the tile's "animation", when it has one
};

// A tileset whose tiles place templates (the bool tileset property "templates", as the generated
// objects tileset has): each tile's type is a template, and a tile that has none is no object
// to place but a gap, or a template since removed (its string property "retired" names it).
constexpr const char* kTemplateTilesetProperty = "templates";
constexpr const char* kRetiredTileProperty = "retired";

struct TiledTileset {
  int firstGid = 1;
  std::string name;
  bool placesTemplates = false;
  int tileWidth = 16, tileHeight = 16;
  std::vector<TiledTile> tiles;  // by local id

  const TiledTile* tile(uint32_t gid) const {
    uint32_t local = gid - uint32_t(firstGid);
    return gid >= uint32_t(firstGid) && local < tiles.size() ? &tiles[local] : nullptr;
  }
};

// Reads a tileset object (`j`, embedded or the contents of a .tsj) whose images are relative to
// `baseDir`. Sprites get `pixelsPerUnit` so one tile covers one cell.
bool readTileset(const Json& j, const std::filesystem::path& baseDir, float pixelsPerUnit, SpriteSheets& art,
                 TiledTileset& out, LoadContext& ctx);

// A Tiled property list [{"name", "type", "value"}] value by name, or null.
const Json* tiledProperty(const Json& properties, std::string_view name);

}  // namespace elf
