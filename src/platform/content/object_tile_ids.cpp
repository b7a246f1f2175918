/*
 * Keeps the tile ids by which maps refer to object templates stable while templates come and go.
 * readObjectTileIds takes the present ids from the tileset's JSON, and assignObjectTileIds works
 * out the next state from them and the current templates. An id whose template is gone moves to
 * the retired list instead of being freed, so an old map's tile never turns into a different
 * object.
 */
#include "platform/content/object_tile_ids.h"

#include <algorithm>

#include "platform/content/tiled_tileset.h"
#include "platform/content/tiled_values.h"
#include "platform/core/json_read.h"

namespace elf {

// One past the highest id in either list, the maps being sorted by id: live 0 and 3 with retired 5
// give 6, and two empty lists give 0. Gaps are not filled.
int ObjectTileIds::next() const {
  int after = 0;
  if (!live.empty()) after = std::max(after, live.rbegin()->first + 1);
  if (!retired.empty()) after = std::max(after, retired.rbegin()->first + 1);
  return after;
}

namespace {

// The template a tile entry names: its type (the 1.8 format's key, then the newer "class"), else
// the template that had it.
std::string typeOf(const Json& tile) {
  for (const char* key : {"type", "class"}) {
    if (tile.contains(key) && tile[key].is_string() && !tile[key].get<std::string>().empty()) return tile[key];
  }
  return {};
}

std::string retiredOf(const Json& tile) {
  const Json* r = tiledProperty(tiledList(tile, "properties"), kRetiredTileProperty);
  return r && r->is_string() ? r->get<std::string>() : std::string();
}

}  // namespace

// Bad entries are described in errors and left out while the rest are still returned, so a caller
// must look at errors before relying on the result. A tileset without "tiles" gives empty lists
// and no error.
ObjectTileIds readObjectTileIds(const Json& tileset, std::vector<std::string>& errors) {
  ObjectTileIds ids;
  if (!tileset.is_object() || (tileset.contains("tiles") && !tileset["tiles"].is_array())) {
    errors.emplace_back("not a Tiled tileset with a list of tiles");
    return ids;
  }
  std::map<int, std::string> holder;
  std::map<std::string, int> tileOf;
  for (auto& t : tileset.value("tiles", Json::array())) {
    if (!t.is_object() || !t.contains("id") || !t["id"].is_number_integer() || t["id"].get<int64_t>() < 0 ||
        t["id"].get<int64_t>() >= kMaxTilesetTiles) {
      errors.push_back("a tile entry has no id from 0 to " + std::to_string(kMaxTilesetTiles - 1) + ": " +
                       jsonExcerpt(t));
      continue;
    }
    int id = t["id"].get<int>();
    // A type wins over the retired property, so an entry carrying both counts as live.
    std::string type = typeOf(t), gone = type.empty() ? retiredOf(t) : std::string();
    std::string name = type.empty() ? gone : type;
    if (name.empty()) {
      errors.push_back("tile " + std::to_string(id) + " names no template (no type, no \"" + kRetiredTileProperty +
                       "\" property)");
      continue;
    }
    // The first entry keeps the id. Together with the next check this makes ids and names one to
    // one across live and retired.
    if (auto same = holder.find(id); same != holder.end()) {
      errors.push_back(
          "tile " + std::to_string(id) + " is given to both " + same->second + " and " + name +
          " (two branches each gave it out?): keep it for the template the maps mean and delete the other's entry, "
          "which then gets a new id; place that one again where a map holds it by this tile");
      continue;
    }
    if (auto other = tileOf.find(name); other != tileOf.end()) {
      errors.push_back(name + " has both tile " + std::to_string(other->second) + " and tile " + std::to_string(id) +
                       "; keep the one the maps hold and delete the other entry");
      continue;
    }
    holder[id] = name;
    tileOf[name] = id;
    (type.empty() ? ids.retired : ids.live)[id] = name;
  }
  return ids;
}

// With live 0 Coin and 1 Spike, retired 2 Door, and templates Coin, Door and Key all drawn, the
// result is live 0 Coin, 2 Door, 3 Key and retired 1 Spike.
ObjectTileIds assignObjectTileIds(const ObjectTileIds& before, const std::map<std::string, bool>& templates) {
  ObjectTileIds after;
  for (auto& [id, name] : before.live) (templates.count(name) ? after.live : after.retired)[id] = name;
  // A template that comes back under its old name is what the maps holding its tile meant.
  for (auto& [id, name] : before.retired) (templates.count(name) ? after.live : after.retired)[id] = name;
  std::map<std::string, int> given;
  for (auto& [id, name] : after.live) given[name] = id;
  int next = before.next();
  for (auto& [name, drawn] : templates) {
    // The flag matters only for handing out a new id; a template that already has one keeps it
    // even when no longer drawn. New ids follow name order, so equal input gives equal ids.
    if (drawn && !given.count(name)) after.live[next++] = name;
  }
  return after;
}

}  // namespace elf
