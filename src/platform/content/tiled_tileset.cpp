/*
 * Turns a Tiled tileset in JSON form into sprites and per-tile data. readTileset checks the sizes
 * first, then cuts a shared tileset picture into equal cells, and last walks the "tiles" entries,
 * which can add pictures, names, types, properties and animations. Animations wait until that walk
 * is done because their frames point at the sprites of other tiles. Results build up in the
 * caller's TiledTileset and problems go to the LoadContext; a tile entry with a bad id is reported
 * and passed over while the others still load.
 */
#include "platform/content/tiled_tileset.h"

#include <algorithm>

#include "platform/content/tiled_values.h"

namespace elf {

// The result points into `properties`, so it holds only while that list lives unchanged. Where a
// name occurs twice, the first entry that has a "value" wins.
const Json* tiledProperty(const Json& properties, std::string_view name) {
  if (!properties.is_array()) return nullptr;
  for (auto& p : properties) {
    if (p.is_object() && p.value("name", std::string()) == name && p.contains("value")) return &p["value"];
  }
  return nullptr;
}

namespace {

Sprite slice(const std::shared_ptr<const Image>& image, const std::string& name, PixelRect rect, float ppu) {
  auto s = std::make_shared<SpriteData>();
  s->name = name;
  s->image = image;
  s->rect = rect;
  s->pixelsPerUnit = ppu;
  return s;
}

// Frames name other tiles of the set, so they are read once every tile has its picture.
void readAnimation(int id, const Json& frames, TiledTileset& ts, LoadContext& ctx) {
  std::string where = "tile " + std::to_string(id) + " animation: ";
  if (!frames.is_array() || frames.empty()) {
    ctx.error(where + "expected a list of frames");
    return;
  }
  // Built aside and stored only after the last frame passes, so a bad frame never leaves a tile
  // with half an animation.
  auto animation = std::make_shared<TileAnimation>();
  for (auto& f : frames) {
    if (!f.is_object() || !f.contains("tileid") || !f["tileid"].is_number_integer() || !f.contains("duration") ||
        !f["duration"].is_number()) {
      ctx.error(where + "a frame needs a \"tileid\" and a \"duration\"");
      return;
    }
    int frameId = 0;
    if (!tiledInt(f, "tileid", 0, 0, kMaxTilesetTiles - 1, frameId, ctx)) return;
    double ms = f["duration"].get<double>();
    // The id passed the general limit above, but this set may hold fewer tiles, so the index is
    // tested before the sprite is looked at.
    if (size_t(frameId) >= ts.tiles.size() || !ts.tiles[size_t(frameId)].sprite) {
      ctx.error(where + "frame tile " + std::to_string(frameId) + " has no picture");
      return;
    }
    // Written as a negated range so that NaN fails too. The cast below drops fractions (1.9
    // becomes 1), and the lower limit keeps it from giving 0.
    if (!(ms >= 1 && ms <= 1e9)) {
      ctx.error(where + "frame durations must be 1 millisecond or more");
      return;
    }
    animation->add(ts.tiles[size_t(frameId)].sprite, int64_t(ms));
  }
  ts.tiles[size_t(id)].animation = std::move(animation);
}

void readTileProperties(const Json& j, TiledTileset& ts, const std::filesystem::path& baseDir, float ppu,
                        SpriteSheets& art, LoadContext& ctx) {
  std::vector<std::pair<int, Json>> animations;
  for (auto& t : j.value("tiles", Json::array())) {
    if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer()) {
      ctx.error("a tile entry needs an \"id\"");
      continue;
    }
    int id = 0;
    if (!tiledInt(t, "id", 0, 0, kMaxTilesetTiles - 1, id, ctx)) continue;
    // An id may lie past "tilecount": with 3 tiles, id 7 grows the list to 8 and leaves 3 to 6
    // blank unless they have entries of their own. Growing can move the elements, so the reference
    // is taken afterwards.
    if (size_t(id) >= ts.tiles.size()) ts.tiles.resize(size_t(id) + 1);
    TiledTile& tile = ts.tiles[size_t(id)];
    if (t.contains("image") && t["image"].is_string()) {  // an image-collection tileset
      auto img = art.imageFile(baseDir / t["image"].get<std::string>(), t["image"].get<std::string>(), ctx);
      if (img) tile.sprite = slice(img, ts.name + "#" + std::to_string(id), {0, 0, img->width, img->height}, ppu);
    }
    if (t.contains("animation")) animations.emplace_back(id, t["animation"]);
    for (const char* key : {"type", "class"}) {  // the 1.8 format's name, then the newer one
      if (t.contains(key) && t[key].is_string() && !t[key].get<std::string>().empty()) tile.type = t[key];
    }
    tile.properties = t.value("properties", Json::array());
    if (const Json* n = tiledProperty(tile.properties, "name")) {
      if (n->is_string()) tile.name = n->get<std::string>();
      else ctx.error("tile " + std::to_string(id) + ": property 'name' must be text");
    }
  }
  for (auto& [id, frames] : animations) readAnimation(id, frames, ts, ctx);
}

}  // namespace

bool readTileset(const Json& j, const std::filesystem::path& baseDir, float ppu, SpriteSheets& art, TiledTileset& ts,
                 LoadContext& ctx) {
  ts.name = j.value("name", std::string("tileset"));
  ctx.setField("tileset '" + ts.name + "'");
  if (!j.contains("tilewidth") || !j.contains("tileheight")) {
    ctx.error("needs tilewidth and tileheight");
    return false;
  }
  int count = 0, columns = 0, margin = 0, spacing = 0;
  // Every size is checked before anything is made of it, so no product can wrap.
  if (!tiledInt(j, "tilewidth", 0, 1, kMaxTilePixels, ts.tileWidth, ctx) ||
      !tiledInt(j, "tileheight", 0, 1, kMaxTilePixels, ts.tileHeight, ctx) ||
      !tiledInt(j, "tilecount", 0, 0, kMaxTilesetTiles, count, ctx) ||
      !tiledInt(j, "columns", 0, 0, kMaxTilesetTiles, columns, ctx) ||
      !tiledInt(j, "margin", 0, 0, kMaxTilePixels, margin, ctx) ||
      !tiledInt(j, "spacing", 0, 0, kMaxTilePixels, spacing, ctx))
    return false;
  ts.tiles.assign(size_t(count), {});
  const Json* templates = tiledProperty(tiledList(j, "properties"), kTemplateTilesetProperty);
  ts.placesTemplates = templates && templates->is_boolean() && templates->get<bool>();
  if (j.contains("image") && j["image"].is_string()) {
    std::string file = j["image"].get<std::string>();
    auto img = art.imageFile(baseDir / file, file, ctx);
    if (!img) return false;
    // The last column has no spacing after it, so one spacing is added back before dividing: width
    // 100, margin 2, spacing 1 and 16-pixel tiles give (100 - 4 + 1) / 17 = 5. At least 1, as the
    // loop below divides by it.
    if (columns <= 0) columns = std::max(1, (img->width - 2 * margin + spacing) / (ts.tileWidth + spacing));
    for (int id = 0; id < count; ++id) {
      // Worked out in 64 bits and narrowed only after the bounds check below. With those numbers,
      // id 7 is column 2 of row 1, so x = 2 + 2 * 17 = 36 and y = 19.
      int64_t x = margin + int64_t(id % columns) * (ts.tileWidth + spacing);
      int64_t y = margin + int64_t(id / columns) * (ts.tileHeight + spacing);
      if (x + ts.tileWidth > img->width || y + ts.tileHeight > img->height) {
        ctx.error("tile " + std::to_string(id) + " lies outside the picture " + file);
        // The tiles from here on get no sprite from this picture, but the tileset itself still
        // loads.
        break;
      }
      PixelRect r{int(x), int(y), ts.tileWidth, ts.tileHeight};
      ts.tiles[size_t(id)].sprite = slice(img, ts.name + "#" + std::to_string(id), r, ppu);
    }
  }
  readTileProperties(j, ts, baseDir, ppu, art, ctx);
  ctx.setField("");
  return true;
}

}  // namespace elf
