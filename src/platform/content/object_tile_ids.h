#pragma once
// Which tile of the object tileset stands for which template. Maps finished in the editor hold
// these tiles by number, so a number, once given, stays with its template for good: a new
// template takes the number after the highest ever given, and a removed one leaves its tile
// behind marked "retired" (no type, so it places nothing and the map loader reports a map that
// still holds it). The record is the tileset file itself: each tile's "type", or its string
// property "retired" naming the template that had it.
#include <map>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace elf {

struct ObjectTileIds {
  std::map<int, std::string> live;     // tile id -> the template it places
  std::map<int, std::string> retired;  // tile id -> the template that had it, now gone

  // The first id never given out.
  int next() const;
};

// The record an object tileset keeps; `errors` gets what makes it unsafe to number from (a tile
// given twice, a template on two tiles, an entry that is not a tile), each naming the tiles.
ObjectTileIds readObjectTileIds(const Json& tileset, std::vector<std::string>& errors);

// The record after this run, from the templates that exist now (by name: whether it has a sprite
// to show). A template keeps its tile while it exists, drawing or not; a gone one's tile is
// retired; one that comes back gets its old tile again; a drawing template without a tile takes
// the next id, by name.
ObjectTileIds assignObjectTileIds(const ObjectTileIds& before, const std::map<std::string, bool>& templates);

}  // namespace elf
