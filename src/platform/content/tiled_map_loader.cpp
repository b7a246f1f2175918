#include "platform/content/tiled_map_loader.h"

#include <cmath>

#include "platform/content/content_library.h"
#include "platform/content/scene_files.h"
#include "platform/content/tile_layer_data.h"
#include "platform/content/tiled_properties.h"
#include "platform/core/json_read.h"
#include "platform/physics/tile_map_collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tile_animator.h"

namespace elf {
namespace {

// Map format versions this loader was written against; newer minor versions load with a note.
constexpr int kNewestMinor = 11;

bool parseVersion(const Json& v, int& major, int& minor) {
  std::string text = v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : "";
  return std::sscanf(text.c_str(), "%d.%d", &major, &minor) == 2;
}

}  // namespace

bool TiledMapLoader::load(const std::filesystem::path& file, Scene& scene, LoadContext& ctx) {
  std::string text, why;
  if (!readTextFile(file, text, &why)) {
    ctx.error(why);
    return false;
  }
  Json map = readJsonOrDiscarded(text);
  if (map.is_discarded() || !map.is_object()) {
    ctx.error("not a Tiled JSON map");
    return false;
  }
  return load(map, file.parent_path(), scene, ctx);
}

bool TiledMapLoader::checkFormat(const Json& map, LoadContext& ctx) {
  int major = 0, minor = 0;
  if (map.value("type", std::string()) != "map" || !map.contains("version") ||
      !parseVersion(map["version"], major, minor)) {
    ctx.error("not a Tiled JSON map (no \"type\": \"map\" with a \"version\")");
    return false;
  }
  std::string saved = map.value("tiledversion", std::string("?"));
  if (major != 1 || minor < 2) {
    ctx.error("map format " + map["version"].dump() + " (Tiled " + saved +
              ") is not supported; open it in Tiled 1.2 or newer and save it again");
    return false;
  }
  if (minor > kNewestMinor)
    log::info("TILED: {} was saved by Tiled {} (format 1.{}); loading it as 1.{}", ctx.file(), saved, minor,
              kNewestMinor);
  if (map.value("orientation", std::string("orthogonal")) != "orthogonal") {
    ctx.error("only orthogonal maps are supported, this one is " + map.value("orientation", std::string()));
    return false;
  }
  if (map.value("infinite", false)) {
    ctx.error("infinite maps are not supported; switch off Map > Infinite and save again");
    return false;
  }
  width_ = map.value("width", 0);
  height_ = map.value("height", 0);
  tileW_ = map.value("tilewidth", 0.0f);
  tileH_ = map.value("tileheight", 0.0f);
  if (width_ <= 0 || height_ <= 0 || tileW_ <= 0 || tileH_ <= 0 || width_ > 4096 || height_ > 4096) {
    ctx.error("map size or tile size is missing or out of range");
    return false;
  }
  ppu_ = tileW_;
  if (const Json* p = tiledProperty(map.value("properties", Json::array()), "pixelsPerUnit")) {
    if (p->is_number() && p->get<float>() > 0) ppu_ = p->get<float>();
    else ctx.error("map property pixelsPerUnit must be a number above 0");
  }
  heightUnits_ = height_ * tileH_ / ppu_;
  return true;
}

bool TiledMapLoader::load(const Json& map, const std::filesystem::path& baseDir, Scene& scene, LoadContext& ctx) {
  // A value of the wrong JSON kind where the format has a fixed one throws inside the JSON
  // library; it is a broken file, reported like any other error.
  try {
    return build(map, baseDir, scene, ctx);
  } catch (const Json::exception& e) {
    ctx.error(std::string("malformed map: ") + e.what());
    for (SceneObject* o : tileLayers_) o->setActive(true);
    return false;
  }
}

bool TiledMapLoader::build(const Json& map, const std::filesystem::path& baseDir, Scene& scene, LoadContext& ctx) {
  ctx.setObject("map");
  if (!checkFormat(map, ctx) || !readTilesets(map, baseDir, ctx)) return false;
  readLayers(map.value("layers", Json::array()), {}, scene, ctx);
  ObjectLoader::loadObjects(engine_, scene, objectLayers_, ctx);
  for (auto& [id, tile] : tileObjects_) {
    SceneObject* o = ctx.referenceTarget(id);
    auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr;
    if (!r) continue;
    r->sprite = tile->sprite;
    if (tile->animation) o->addComponent<TileAnimator>().animation = tile->animation;
  }
  for (SceneObject* o : tileLayers_) o->setActive(true);
  return true;
}

bool TiledMapLoader::readTilesets(const Json& map, const std::filesystem::path& baseDir, LoadContext& ctx) {
  for (auto& ref : map.value("tilesets", Json::array())) {
    TiledTileset ts;
    ts.firstGid = ref.value("firstgid", 1);
    Json j = ref;
    std::filesystem::path dir = baseDir;
    if (ref.contains("source") && ref["source"].is_string()) {
      auto file = (baseDir / ref["source"].get<std::string>()).lexically_normal();
      std::string text, why;
      if (file.extension() != ".tsj" && file.extension() != ".json") {
        ctx.error("tileset " + file.string() + " must be saved as JSON (.tsj)");
        return false;
      }
      if (!readTextFile(file, text, &why) || (j = readJsonOrDiscarded(text)).is_discarded()) {
        ctx.error(why.empty() ? file.string() + " is not valid JSON" : why);
        return false;
      }
      dir = file.parent_path();
    }
    if (!readTileset(j, dir, ppu_, content_.sprites(), ts, ctx)) return false;
    ts.firstGid = ref.value("firstgid", 1);
    tilesets_.push_back(std::move(ts));
  }
  std::sort(tilesets_.begin(), tilesets_.end(), [](auto& a, auto& b) { return a.firstGid < b.firstGid; });
  return true;
}

const TiledTileset* TiledMapLoader::tilesetFor(uint32_t gid) const {
  const TiledTileset* found = nullptr;
  for (auto& ts : tilesets_) {
    if (uint32_t(ts.firstGid) <= gid) found = &ts;
  }
  return found;
}

void TiledMapLoader::readLayers(const Json& layers, Frame frame, Scene& scene, LoadContext& ctx) {
  for (auto& layer : layers) {
    std::string type = layer.value("type", std::string());
    Frame inner{frame.offset + Vec2{layer.value("offsetx", 0.0f) / ppu_, -layer.value("offsety", 0.0f) / ppu_},
                frame.opacity * layer.value("opacity", 1.0f), frame.visible && layer.value("visible", true)};
    ctx.setObject(layer.value("name", std::string("layer")));
    ++layerOrder_;
    if (type == "tilelayer") tileLayer(layer, inner, scene, ctx);
    else if (type == "objectgroup") objectLayers_.push_back(objectLayer(layer, inner, ctx));
    else if (type == "group") readLayers(layer.value("layers", Json::array()), inner, scene, ctx);
    else if (type == "imagelayer")
      log::warning("TILED: {}: image layer '{}' is not drawn by the game", ctx.file(), ctx.object());
    else ctx.error("unknown layer type '" + type + "'");
  }
}

void TiledMapLoader::tileLayer(const Json& layer, Frame frame, Scene& scene, LoadContext& ctx) {
  auto grid = std::make_shared<TileGrid>();
  grid->name = layer.value("name", std::string("tiles"));
  grid->width = layer.value("width", width_);
  grid->height = layer.value("height", height_);
  grid->cellSize = {tileW_ / ppu_, tileH_ / ppu_};
  grid->origin = {layer.value("x", 0) * grid->cellSize.x,
                  heightUnits_ - (layer.value("y", 0) + grid->height) * grid->cellSize.y};
  std::vector<uint32_t> gids;
  std::string why;
  if (!decodeTileData(layer, size_t(grid->width) * size_t(grid->height), gids, why)) {
    ctx.error(why);
    return;
  }
  grid->cells.resize(gids.size());
  for (int row = 0; row < grid->height; ++row) {
    for (int x = 0; x < grid->width; ++x) {
      uint32_t raw = gids[size_t(row) * size_t(grid->width) + size_t(x)];
      uint32_t gid = raw & ~kTiledFlags;
      if (gid == 0) continue;
      TileCell& cell = grid->cells[size_t(grid->height - 1 - row) * size_t(grid->width) + size_t(x)];
      const TiledTileset* ts = tilesetFor(gid);
      const TiledTile* tile = ts ? ts->tile(gid) : nullptr;
      if (!tile) {
        ctx.error("cell (" + std::to_string(x) + ", " + std::to_string(row) + ") uses tile " + std::to_string(gid) +
                  ", which no tileset holds");
        continue;
      }
      cell.tileId = int(gid);
      cell.sprite = tile->sprite;
      cell.animation = tile->animation;
      cell.name = tile->name;
      cell.flipX = raw & kTiledFlipX;
      cell.flipY = raw & kTiledFlipY;
      cell.flipDiagonal = raw & kTiledFlipDiagonal;
    }
  }
  SceneObject& o = engine_.createObjectIn(scene, grid->name);
  o.setActive(false);
  o.transform().setLocalPosition(Vec3(frame.offset));
  auto& r = o.addComponent<TileMapRenderer>();
  r.grid = grid;
  r.sortingOrder = layerOrder_;
  r.color.a = frame.opacity;
  r.setEnabled(frame.visible);
  const Json props = layer.value("properties", Json::array());
  if (const Json* c = tiledProperty(props, "collider"); c && c->is_boolean() && c->get<bool>()) {
    auto& col = o.addComponent<TileMapCollider>();
    const Json* t = tiledProperty(props, "trigger");
    col.isTrigger = t && t->is_boolean() && t->get<bool>();
  }
  Json values = Json::object();
  if (const Json* l = tiledProperty(props, "physicsLayer")) values["layer"] = *l;
  if (const Json* s = tiledProperty(props, "sortingLayer"))
    values["components"] = Json::array({Json{{"type", "TileMapRenderer"}, {"sortingLayer", *s}}});
  if (const Json* s = tiledProperty(props, "surface"); s && s->is_string()) {
    if (!values.contains("components")) values["components"] = Json::array();
    values["components"].push_back(Json{{"type", s->get<std::string>()}});
  }
  applyTiledProperties(props, values, ctx, {"collider", "trigger", "physicsLayer", "sortingLayer", "surface"});
  ObjectLoader::applyObjectValues(o, values, ctx);
  // An "active" property of false keeps the layer off until a script switches it on.
  if (!values.contains("active") || values["active"] != false) tileLayers_.push_back(&o);
}

}  // namespace elf
