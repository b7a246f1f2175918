#pragma once
// Builds a scene from a Tiled map, saved as JSON (.tmj) or XML (.tmx): tile layers become objects with a
// TileMapRenderer (and a TileMapCollider when the layer's "collider" property says so), object layers place templates
// named by each object's class, with its properties as field overrides.
//
// Coordinates: one tile is one world unit unless the map's "pixelsPerUnit" property says
// otherwise; the map's bottom-left corner is the world origin and y grows upwards.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/content/tiled_tileset.h"
#include "platform/core/core.h"
#include "platform/render/tile_map_renderer.h"

namespace elf {

class ContentLibrary;

class TiledMapLoader {
 public:
  TiledMapLoader(Engine& engine, ContentLibrary& content) : engine_(engine), content_(content) {}
  // Fills `scene` from a .tmj or .tmx file; errors go to `ctx` (whose file is the map). False
  // when nothing could be built.
  bool load(const std::filesystem::path& file, Scene& scene, LoadContext& ctx);
  // The same from an already parsed map in the JSON layout, with files relative to `baseDir`.
  bool load(const Json& map, const std::filesystem::path& baseDir, Scene& scene, LoadContext& ctx);

 private:
  struct Frame {  // what a group layer passes to the layers inside it
    Vec2 offset;
    float opacity = 1;
    bool visible = true;
  };
  bool build(const Json& map, const std::filesystem::path& baseDir, Scene& scene, LoadContext& ctx);
  bool checkFormat(const Json& map, LoadContext& ctx);
  bool readTilesets(const Json& map, const std::filesystem::path& baseDir, LoadContext& ctx);
  void readLayers(const Json& layers, Frame frame, int depth, Scene& scene, LoadContext& ctx);
  void tileLayer(const Json& layer, Frame frame, Scene& scene, LoadContext& ctx);
  Json objectLayer(const Json& layer, Frame frame, LoadContext& ctx);
  Json placeObject(const Json& o, Vec2 offset, LoadContext& ctx);
  bool placesTemplateOfItsTile(uint32_t gid, int id, LoadContext& ctx) const;
  void markArea(const Json& o, Json& placed);
  const TiledTileset* tilesetFor(uint32_t gid) const;
  Vec2 toWorld(float px, float py) const { return {px / ppu_, heightUnits_ - py / ppu_}; }

  Engine& engine_;
  ContentLibrary& content_;
  std::vector<TiledTileset> tilesets_;
  float ppu_ = 16;
  float tileW_ = 16, tileH_ = 16;
  float heightUnits_ = 0;
  int width_ = 0, height_ = 0;
  int layerOrder_ = 0;
  int64_t cellsRead_ = 0;  // of every tile layer so far
  std::vector<SceneObject*> tileLayers_;
  Json objectLayers_ = Json::array();
  std::vector<std::pair<std::string, const TiledTile*>> tileObjects_;  // tile objects' tiles, by Tiled id
  std::vector<std::string> areaObjects_;                               // area markers, by Tiled id
};

}  // namespace elf
