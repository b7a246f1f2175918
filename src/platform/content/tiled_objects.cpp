// Object layers: each Tiled object becomes an entry in the object format of ObjectLoader, so
// templates, overrides and references load exactly as in scene files.
#include <cmath>
#include <limits>

#include "platform/content/tile_layer_data.h"
#include "platform/content/tiled_map_loader.h"
#include "platform/content/tiled_properties.h"
#include "platform/content/tiled_values.h"
#include "platform/core/world_limits.h"

namespace elf {

Json TiledMapLoader::objectLayer(const Json& layer, Frame frame, LoadContext& ctx) {
  Json group{{"name", layer.value("name", std::string("objects"))}, {"children", Json::array()}};
  if (!frame.visible) group["active"] = false;
  const Json& props = tiledList(layer, "properties");
  applyTiledProperties(props, group, ctx, {"areas"});
  const Json* areas = tiledProperty(props, "areas");
  bool areaLayer = areas && areas->is_boolean() && areas->get<bool>();
  // A layer-wide physics layer is what its objects get unless they say otherwise.
  Json layerName = group.contains("layer") ? group["layer"] : Json();
  for (auto& o : tiledList(layer, "objects")) {
    Json placed = placeObject(o, frame.offset, ctx);
    if (areaLayer && !placed.is_null()) markArea(o, placed);
    if (placed.is_null()) continue;
    if (!layerName.is_null() && !placed.contains("layer") && !placed.contains("template")) placed["layer"] = layerName;
    group["children"].push_back(std::move(placed));
  }
  return group;
}

// A plain rectangle on an area layer marks a part of the level (the camera's frame, a
// cut-scene's view): it gets a sprite renderer covering it, switched off, which is what the
// framing reads. Tiled shows it as the rectangle it is.
void TiledMapLoader::markArea(const Json& o, Json& placed) {
  if (placed.contains("template") || o.contains("gid") || o.value("point", false)) return;
  float w = o.value("width", 0.0f), h = o.value("height", 0.0f);
  if (!(w > 0 && h > 0)) return;
  placed["scale"] = {w / ppu_, h / ppu_};
  Json& list = placed["components"];
  if (!list.is_array()) list = Json::array();
  list.insert(list.begin(), Json{{"type", "SpriteRenderer"}, {"enabled", false}});
  areaObjects_.push_back(placed["id"].dump());
}

// A tile of the templates' tileset that no template has is a map made against other tile ids
// (a removed template, a merge): placing its object as anything would be a guess.
bool TiledMapLoader::placesTemplateOfItsTile(uint32_t gid, int id, LoadContext& ctx) const {
  const TiledTileset* ts = tilesetFor(gid);
  if (!ts || !ts->placesTemplates) return true;
  const TiledTile* tile = ts->tile(gid);
  if (tile && !tile->type.empty()) return true;
  std::string why = "object " + std::to_string(id) + " places gid " + std::to_string(gid) + " (tile " +
                    std::to_string(gid - uint32_t(ts->firstGid)) + " of tileset '" + ts->name +
                    "'), which no template has";
  const Json* retired = tile ? tiledProperty(tile->properties, kRetiredTileProperty) : nullptr;
  if (retired && retired->is_string())
    why += ": it was " + retired->get<std::string>() + "'s, a template since removed";
  ctx.setField("gid");
  ctx.error(why + "; place a template's tile there or delete the object");
  ctx.setField("");
  return false;
}

Json TiledMapLoader::placeObject(const Json& o, Vec2 offset, LoadContext& ctx) {
  if (!o.is_object()) return nullptr;
  int id = 0;
  if (!tiledInt(o, "id", 0, 0, std::numeric_limits<int>::max(), id, ctx)) return nullptr;
  std::string cls = o.value("type", std::string());
  if (cls.empty()) cls = o.value("class", std::string());
  std::string name = o.value("name", std::string());
  if (name.empty()) name = cls.empty() ? "Object" + std::to_string(id) : cls.substr(cls.rfind('/') + 1);
  ctx.setObject(name);
  if (o.contains("template")) {
    ctx.error("Tiled object templates (.tx) are not read by the game; give the object a class instead");
    return nullptr;
  }
  // Pixels; what lies past them is no placement but a typo, and would reach the physics.
  constexpr double kFar = 1e9, kLarge = 1e8;
  float x = 0, y = 0, w = 0, h = 0, rot = 0;  // rotation in degrees, clockwise on screen
  int64_t rawGid = 0;
  if (!tiledNumber(o, "x", 0, -kFar, kFar, x, ctx) || !tiledNumber(o, "y", 0, -kFar, kFar, y, ctx) ||
      !tiledNumber(o, "width", 0, 0, kLarge, w, ctx) || !tiledNumber(o, "height", 0, 0, kLarge, h, ctx) ||
      !tiledNumber(o, "rotation", 0, -360000, 360000, rot, ctx) || !tiledInt(o, "gid", 0, 0, UINT32_MAX, rawGid, ctx))
    return nullptr;
  if (cls.empty() && rawGid) {
    // As in the editor, a tile object without a class of its own has its tile's.
    uint32_t gid = uint32_t(rawGid) & ~kTiledFlags;
    const TiledTileset* ts = tilesetFor(gid);
    if (const TiledTile* tile = ts ? ts->tile(gid) : nullptr) cls = tile->type;
    if (!cls.empty() && o.value("name", std::string()).empty()) name = cls.substr(cls.rfind('/') + 1);
    ctx.setObject(name);
  }
  if (rawGid && !placesTemplateOfItsTile(uint32_t(rawGid) & ~kTiledFlags, id, ctx)) return nullptr;
  // The object's position is the centre of its shape; Tiled keeps the top-left corner
  // (bottom-left for tile objects), about which it also rotates.
  float hx = w * 0.5f, hy = rawGid ? -h * 0.5f : h * 0.5f;
  if (o.value("point", false)) hx = hy = 0;
  float c = std::cos(rot * kDegToRad), s = std::sin(rot * kDegToRad);
  Vec2 at = toWorld(x + hx * c - hy * s, y + hx * s + hy * c) + offset;
  if (!withinWorld(at)) {
    ctx.setField("x");
    ctx.error("the object lies more than 1000000 units from the origin");
    ctx.setField("");
    return nullptr;
  }
  Json j{{"name", name}, {"id", id}, {"position", {at.x, at.y}}};
  if (rot != 0) j["rotation"] = -rot;
  if (!cls.empty()) j["template"] = cls;
  if (!o.value("visible", true)) j["active"] = false;
  if (rawGid && cls.empty()) {
    uint32_t gid = uint32_t(rawGid) & ~kTiledFlags;
    const TiledTileset* ts = tilesetFor(gid);
    const TiledTile* tile = ts ? ts->tile(gid) : nullptr;
    if (!tile || !tile->sprite) {
      ctx.error("uses tile " + std::to_string(gid) + ", which no tileset holds");
    } else {
      // The tile's sprite is no art path, so it is set once the object exists.
      j["components"] = Json::array({Json{
          {"type", "SpriteRenderer"}, {"flipX", bool(rawGid & kTiledFlipX)}, {"flipY", bool(rawGid & kTiledFlipY)}}});
      tileObjects_.emplace_back(std::to_string(id), tile);
      // Tiled draws a tile object stretched to its rectangle; so does the game.
      if (w > 0 && h > 0 && (w != float(ts->tileWidth) || h != float(ts->tileHeight)))
        j["scale"] = {w / float(ts->tileWidth), h / float(ts->tileHeight)};
    }
  }
  applyTiledProperties(o.value("properties", Json::array()), j, ctx);
  return j;
}

}  // namespace elf
