#pragma once
// What a designer needs in Tiled 1.8 (the editor Debian ships) to build levels:
//   - the project file, whose class property types are the component types with their
//     authored fields and defaults;
//   - the object types file it names, one type per template, with the template's own values
//     as the defaults of its components' class properties;
//   - the object tileset and its picture, one tile per template that draws something, whose
//     tile type is the template: a tile object of it shows the sprite and places the template.
//     Tile ids never move (object_tile_ids.h): they are read back from the tileset written last.
//   content_check --write-tiled-project   (rewrites all four in the content folder)
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/render/sprite.h"

namespace elf {

struct TiledProjectFiles {
  OrderedJson project;      // elfmaze.tiled-project
  OrderedJson objectTypes;  // objecttypes.json
  Json objectTileset;       // tilesets/objects.tsj
  Image objectArt;          // tilesets/objects.png
  // Why the object tileset must not be written: the record of its tile ids could not be read
  // whole (a broken file, a tile given twice after a merge). Empty when all is well.
  std::vector<LoadError> errors;
};

// The files for the component types registered now and the templates of `engine`'s content.
TiledProjectFiles tiledProjectFiles(Engine& engine);

// JSON text laid out as Tiled 1.8 saves a map or tileset, so a save in the editor changes only
// what the designer changed.
std::string tiledJsonText(const Json& doc);

constexpr const char* kTiledObjectTypesFile = "objecttypes.json";
constexpr const char* kTiledObjectTileset = "tilesets/objects.tsj";
constexpr const char* kTiledObjectArt = "tilesets/objects.png";

}  // namespace elf
