/*
 * Builds scene objects from a Tiled map. checkFormat validates the header and sets the map's size
 * and scale, which all later steps divide by; readTilesets then fills the sorted tileset list;
 * readLayers walks the layer tree, creating tile layers at once and collecting object layers,
 * which build hands to ObjectLoader together before filling in sprites. Tile layers stay inactive
 * until the end. Counters and lists are members that nothing here resets, so use a new loader for
 * each map.
 */
#include "platform/content/tiled_map_loader.h"

#include <cmath>

#include "platform/content/content_library.h"
#include "platform/content/scene_files.h"
#include "platform/content/tile_layer_data.h"
#include "platform/content/tiled_properties.h"
#include "platform/content/tiled_values.h"
#include "platform/content/tiled_xml.h"
#include "platform/core/json_read.h"
#include "platform/core/world_limits.h"
#include "platform/physics/tile_map_collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/tile_animator.h"

namespace elf {
namespace {

// Map format versions this loader was written against; newer minor versions load with a note.
constexpr int kNewestMinor = 11;

// Both parts are required: "1.10" as a string gives 1 and 10, the number 1.9 is dumped to text and
// gives 1 and 9, while a bare 1 is refused.
bool parseVersion(const Json& v, int& major, int& minor) {
  std::string text = v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : "";
  return std::sscanf(text.c_str(), "%d.%d", &major, &minor) == 2;
}

}  // namespace

bool TiledMapLoader::load(const std::filesystem::path& file, Scene& scene, LoadContext& ctx) {
  std::string why;
  Json map;
  if (!readTiledFile(file, map, why)) {
    ctx.error(why);
    return false;
  }
  if (!map.is_object()) {
    ctx.error("not a Tiled map");
    return false;
  }
  // Tileset paths in a map are relative to the map's own folder, hence the parent path.
  return load(map, file.parent_path(), scene, ctx);
}

bool TiledMapLoader::checkFormat(const Json& map, LoadContext& ctx) {
  int major = 0, minor = 0;
  // The order matters: "version" must be known to exist before it is indexed, since `map` is const
  // and indexing a missing key is not allowed.
  if (map.value("type", std::string()) != "map" || !map.contains("version") ||
      !parseVersion(map["version"], major, minor)) {
    ctx.error("not a Tiled map (no \"type\": \"map\" or <map> with a \"version\")");
    return false;
  }
  std::string saved = map.value("tiledversion", std::string("?"));
  if (major != 1 || minor < 2) {
    ctx.error("map format " + jsonExcerpt(map["version"]) + " (Tiled " + saved +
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
  // Every size below divides or multiplies: none may be missing.
  for (const char* key : {"width", "height", "tilewidth", "tileheight"}) {
    if (!map.contains(key)) {
      ctx.error(std::string("the map has no '") + key + "'");
      return false;
    }
  }
  int tileW = 0, tileH = 0;
  if (!tiledInt(map, "width", 0, 1, kMaxMapSide, width_, ctx) ||
      !tiledInt(map, "height", 0, 1, kMaxMapSide, height_, ctx) ||
      !tiledInt(map, "tilewidth", 0, 1, kMaxTilePixels, tileW, ctx) ||
      !tiledInt(map, "tileheight", 0, 1, kMaxTilePixels, tileH, ctx))
    return false;
  // Multiplied in 64 bits, as the product of two sides is what is being limited and must not wrap
  // first.
  if (int64_t(width_) * height_ > kMaxLayerCells) {
    ctx.error("the map is " + std::to_string(width_) + " x " + std::to_string(height_) + " tiles, more than " +
              std::to_string(kMaxLayerCells) + " cells");
    return false;
  }
  tileW_ = float(tileW), tileH_ = float(tileH);
  // By default a tile is one unit wide: 16 x 32 pixel tiles make cells of 1 x 2 units.
  ppu_ = tileW_;
  // Held by reference: the list lives in `map`, so the property it finds does too.
  const Json& properties = tiledList(map, "properties");
  // A bad value is recorded as an error, but loading goes on with the tile width as the scale.
  if (const Json* p = tiledProperty(properties, "pixelsPerUnit")) {
    if (p->is_number() && std::isfinite(p->get<double>()) && p->get<double>() >= 0.01 && p->get<double>() <= 1e4)
      ppu_ = p->get<float>();
    else ctx.error("map property pixelsPerUnit must be a number from 0.01 to 10000, found " + p->dump());
  }
  // Tiled counts y down from the top and the scene counts up, so this height is what rows are
  // subtracted from. 20 rows of 16 pixels at 16 pixels per unit make 20 units.
  heightUnits_ = height_ * tileH_ / ppu_;
  if (tileW_ / ppu_ > kMaxWorldSize || tileH_ / ppu_ > kMaxWorldSize) {
    ctx.error("a tile would be more than 10000 units across; raise pixelsPerUnit");
    return false;
  }
  if (!withinWorld(width_ * tileW_ / ppu_) || !withinWorld(heightUnits_)) {
    ctx.error("the map would be " + std::to_string(int64_t(width_ * tileW_ / ppu_)) + " x " +
              std::to_string(int64_t(heightUnits_)) + " units, more than the world holds (1000000)");
    return false;
  }
  return true;
}

bool TiledMapLoader::load(const Json& map, const std::filesystem::path& baseDir, Scene& scene, LoadContext& ctx) {
  // A value of the wrong JSON kind where the format has a fixed one throws inside the JSON
  // library; it is a broken file, reported like any other error.
  try {
    return build(map, baseDir, scene, ctx);
  } catch (const Json::exception& e) {
    ctx.error(std::string("malformed map: ") + e.what());
    // Layers made before the throw were still waiting for the end of build; they are switched on
    // here so a failed load does not leave them off.
    for (SceneObject* o : tileLayers_) o->setActive(true);
    return false;
  }
}

bool TiledMapLoader::build(const Json& map, const std::filesystem::path& baseDir, Scene& scene, LoadContext& ctx) {
  ctx.setObject("map");
  // The tilesets need the scale that checkFormat sets, and without either step no layer can be
  // read, so nothing has been created when this returns false.
  if (!checkFormat(map, ctx) || !readTilesets(map, baseDir, ctx)) return false;
  readLayers(tiledList(map, "layers"), {}, 0, scene, ctx);
  // Loaded in one call after the whole layer tree, when every tile layer that could be read
  // already exists and has its name registered as a reference target.
  ObjectLoader::loadObjects(engine_, scene, objectLayers_, ctx);
  // Sprites are set after loading, once the ids lead to real objects. An id without an object, or
  // an object without a SpriteRenderer, is passed over.
  for (auto& [id, tile] : tileObjects_) {
    SceneObject* o = ctx.idReferenceTarget(id);
    auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr;
    if (!r) continue;
    r->sprite = tile->sprite;
    if (tile->animation) o->addComponent<TileAnimator>().animation = tile->animation;
  }
  if (!areaObjects_.empty()) {
    // One unit square, stretched over each area by its scale.
    auto image = std::make_shared<Image>();
    image->name = "area";
    image->width = image->height = 1;
    image->rgba = {255, 255, 255, 255};
    auto square = std::make_shared<SpriteData>();
    square->name = "area";
    square->image = image;
    square->rect = {0, 0, 1, 1};
    square->pixelsPerUnit = 1;
    for (auto& id : areaObjects_) {
      SceneObject* o = ctx.idReferenceTarget(id);
      if (auto* r = o ? o->getComponent<SpriteRenderer>() : nullptr) r->sprite = square;
    }
  }
  // Now the objects exist and have their sprites, so the tile layers can go live. Layers whose own
  // "active" property is false are not in this list.
  for (SceneObject* o : tileLayers_) o->setActive(true);
  // True even when single layers or objects had errors; those are found in `ctx`.
  return true;
}

bool TiledMapLoader::readTilesets(const Json& map, const std::filesystem::path& baseDir, LoadContext& ctx) {
  for (auto& ref : tiledList(map, "tilesets")) {
    TiledTileset ts;
    // firstgid belongs to the map's entry, not to the tileset file, so it is read before `j` may
    // be replaced by that file.
    if (!tiledInt(ref, "firstgid", 1, 1, int(kMaxTileId), ts.firstGid, ctx)) return false;
    int firstGid = ts.firstGid;
    // An embedded tileset is the map's entry itself; one with a "source" replaces this copy with
    // the file's content.
    Json j = ref;
    std::filesystem::path dir = baseDir;
    if (ref.contains("source") && ref["source"].is_string()) {
      auto file = (baseDir / ref["source"].get<std::string>()).lexically_normal();
      std::string why;
      if (!isTiledXml(file) && file.extension() != ".tsj" && file.extension() != ".json") {
        ctx.error("tileset " + file.string() + " must be saved by Tiled as .tsx or .tsj");
        return false;
      }
      if (!readTiledFile(file, j, why)) {
        ctx.error(why);
        return false;
      }
      if (!j.is_object()) {
        ctx.error(file.string() + " is not a Tiled tileset");
        return false;
      }
      // Paths inside an external tileset are relative to its own file, not to the map.
      dir = file.parent_path();
    }
    if (!readTileset(j, dir, ppu_, content_.sprites(), ts, ctx)) return false;
    // The map's number wins over whatever reading the tileset left in `ts`.
    ts.firstGid = firstGid;
    tilesets_.push_back(std::move(ts));
  }
  // tilesetFor relies on this order.
  std::sort(tilesets_.begin(), tilesets_.end(), [](auto& a, auto& b) { return a.firstGid < b.firstGid; });
  return true;
}

const TiledTileset* TiledMapLoader::tilesetFor(uint32_t gid) const {
  const TiledTileset* found = nullptr;
  for (auto& ts : tilesets_) {
    // The last set starting at or below the id wins: with sets starting at 1 and 101, id 100
    // belongs to the first and 150 to the second. An id below every start gives null. Whether the
    // set really holds the tile is for the caller to ask.
    if (uint32_t(ts.firstGid) <= gid) found = &ts;
  }
  return found;
}

void TiledMapLoader::readLayers(const Json& layers, Frame frame, int depth, Scene& scene, LoadContext& ctx) {
  for (auto& layer : layers) {
    // Counts every layer in the tree, groups included, and doubles as the sorting order of tile
    // layers. The error is given only at the first layer past the limit, as outer calls may keep
    // counting after an inner one returns.
    if (++layerOrder_ > kMaxLayers) {
      if (layerOrder_ == kMaxLayers + 1) ctx.error("the map has more than " + std::to_string(kMaxLayers) + " layers");
      return;
    }
    std::string type = layer.value("type", std::string());
    ctx.setObject(layer.value("name", std::string("layer")));
    float dx = 0, dy = 0, opacity = 1;
    if (!tiledNumber(layer, "offsetx", 0, -1e8, 1e8, dx, ctx) ||
        !tiledNumber(layer, "offsety", 0, -1e8, 1e8, dy, ctx) || !tiledNumber(layer, "opacity", 1, 0, 1, opacity, ctx))
      continue;
    // Group settings pass down: offsets add up, opacities multiply (0.5 inside 0.5 gives 0.25),
    // and one hidden group hides everything in it. The y offset changes sign because Tiled's
    // points down: 32 pixels at 16 per unit is -2 units.
    Frame inner{frame.offset + Vec2{dx / ppu_, -dy / ppu_}, frame.opacity * opacity,
                frame.visible && layer.value("visible", true)};
    if (!withinWorld(inner.offset)) {
      ctx.error("the layer's offset puts it more than 1000000 units from the origin");
      continue;
    }
    // Failures in one layer do not stop the walk; its neighbours are still read, so one load can
    // report several broken layers.
    if (type == "tilelayer") tileLayer(layer, inner, scene, ctx);
    else if (type == "objectgroup") objectLayers_.push_back(objectLayer(layer, inner, ctx));
    else if (type == "group" && depth >= kMaxGroupDepth)
      ctx.error("group layers nest more than " + std::to_string(kMaxGroupDepth) + " deep");
    else if (type == "group") readLayers(tiledList(layer, "layers"), inner, depth + 1, scene, ctx);
    else if (type == "imagelayer")
      log::warning("TILED: {}: image layer '{}' is not drawn by the game", ctx.file(), ctx.object());
    else ctx.error("unknown layer type '" + type + "'");
  }
}

void TiledMapLoader::tileLayer(const Json& layer, Frame frame, Scene& scene, LoadContext& ctx) {
  auto grid = std::make_shared<TileGrid>();
  grid->name = layer.value("name", std::string("tiles"));
  int left = 0, top = 0;
  // The declared size is checked before any cell is read or inflated.
  if (!tiledInt(layer, "width", width_, 1, kMaxMapSide, grid->width, ctx) ||
      !tiledInt(layer, "height", height_, 1, kMaxMapSide, grid->height, ctx) ||
      !tiledInt(layer, "x", 0, -kMaxMapSide, kMaxMapSide, left, ctx) ||
      !tiledInt(layer, "y", 0, -kMaxMapSide, kMaxMapSide, top, ctx))
    return;
  int64_t cells = int64_t(grid->width) * grid->height;
  // Two limits: one for this layer and one for the sum over the map, so many layers of allowed
  // size cannot add up without bound.
  if (cells > kMaxLayerCells || cellsRead_ + cells > kMaxMapCells) {
    ctx.error("the layer's " + std::to_string(cells) + " cells take the map past " +
              std::to_string(cells > kMaxLayerCells ? kMaxLayerCells : kMaxMapCells) + " cells");
    return;
  }
  cellsRead_ += cells;
  grid->cellSize = {tileW_ / ppu_, tileH_ / ppu_};
  // The origin is the grid's lower left corner. In a map 20 units high with cells of 1 unit, a
  // layer 5 rows high at y 0 starts at 20 - 5 = 15.
  grid->origin = {float(left) * grid->cellSize.x, heightUnits_ - float(top + grid->height) * grid->cellSize.y};
  std::vector<uint32_t> gids;
  std::string why;
  if (!decodeTileData(layer, size_t(cells), gids, why)) {
    ctx.error(why);
    return;
  }
  grid->cells.resize(gids.size());
  for (int row = 0; row < grid->height; ++row) {
    for (int x = 0; x < grid->width; ++x) {
      uint32_t raw = gids[size_t(row) * size_t(grid->width) + size_t(x)];
      // The flags sit above the id and must go before the tileset lookup; the raw value is kept
      // for the flips below.
      uint32_t gid = raw & ~kTiledFlags;
      if (gid == 0) continue;
      // Rows are turned over, since the data starts with the top row and the grid with the bottom
      // one. In a 4 x 3 layer, x 1 of row 0 is read from index 1 and stored at (3 - 1 - 0) * 4 + 1
      // = 9.
      TileCell& cell = grid->cells[size_t(grid->height - 1 - row) * size_t(grid->width) + size_t(x)];
      const TiledTileset* ts = tilesetFor(gid);
      const TiledTile* tile = ts ? ts->tile(gid) : nullptr;
      if (!tile) {
        // The cell stays empty and the rest of the layer is still built; the position named is the
        // editor's, counted from the top.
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
  // Off before any component is added; build switches it on when the whole map is in place.
  o.setActive(false);
  // A script may switch a layer on or off: objects name it like an object, unless one has its name.
  ctx.addFallbackReferenceTarget(grid->name, o);
  o.transform().setLocalPosition(Vec3(frame.offset));
  auto& r = o.addComponent<TileMapRenderer>();
  r.grid = grid;
  r.sortingOrder = layerOrder_;
  r.color.a = frame.opacity;
  // A hidden layer loses only its drawing: the object still becomes active and its collider, if
  // any, is still added.
  r.setEnabled(frame.visible);
  const Json& props = tiledList(layer, "properties");
  // Only a boolean true adds the collider, and "trigger" is read only when there is one.
  if (const Json* c = tiledProperty(props, "collider"); c && c->is_boolean() && c->get<bool>()) {
    auto& col = o.addComponent<TileMapCollider>();
    const Json* t = tiledProperty(props, "trigger");
    col.isTrigger = t && t->is_boolean() && t->get<bool>();
  }
  // The remaining settings are gathered as the JSON ObjectLoader understands, so a tile layer
  // takes them the same way as a written object does.
  Json values = Json::object();
  if (const Json* l = tiledProperty(props, "physicsLayer")) values["layer"] = *l;
  if (const Json* s = tiledProperty(props, "sortingLayer"))
    values["components"] = Json::array({Json{{"type", "TileMapRenderer"}, {"sortingLayer", *s}}});
  if (const Json* s = tiledProperty(props, "surface"); s && s->is_string()) {
    if (!values.contains("components")) values["components"] = Json::array();
    // The surface's value is itself a component type name, added without fields.
    values["components"].push_back(Json{{"type", s->get<std::string>()}});
  }
  // The five names listed are those this method has already dealt with above.
  applyTiledProperties(props, values, ctx, {"collider", "trigger", "physicsLayer", "sortingLayer", "surface"});
  ObjectLoader::applyObjectValues(o, values, ctx);
  // An "active" property of false keeps the layer off until a script switches it on.
  if (!values.contains("active") || values["active"] != false) tileLayers_.push_back(&o);
}

}  // namespace elf
