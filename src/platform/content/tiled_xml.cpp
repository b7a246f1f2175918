/*
 * Rebuilds Tiled's XML as the JSON tree that the JSON reader expects. readTiledFile picks the
 * parser by file extension; readTiledXml parses the text and hands the root element to XmlReader,
 * which walks it recursively, copying attributes with their JSON types and turning child elements
 * into lists. Little is judged here: a number that does not parse stays text for the later checks
 * to report. Nesting depth is the exception, and its failure travels through the reader's `why`,
 * since the functions that build values have no other way to report it.
 */
#include "platform/content/tiled_xml.h"

#include <cerrno>
#include <cstdlib>
#include <pugixml.hpp>
#include <unordered_set>

#include "platform/content/scene_files.h"
#include "platform/core/json_read.h"

namespace elf {
namespace {

// Group layers and class members nest; past this the file is no map of ours. The map loader
// has its own, lower limit for groups and says so.
constexpr int kMaxXmlDepth = 64;

// Attributes that the JSON format writes as numbers or booleans; every other one is text.
const std::unordered_set<std::string>& numberKeys() {
  // A key left out of this set goes out as text, which tiledInt and tiledNumber reject, so an
  // attribute they are to read must be listed here.
  static const std::unordered_set<std::string> keys{
      "width",  "height",    "tilewidth", "tileheight", "nextlayerid",      "nextobjectid", "firstgid",
      "id",     "x",         "y",         "offsetx",    "offsety",          "opacity",      "rotation",
      "gid",    "tilecount", "columns",   "margin",     "spacing",          "imagewidth",   "imageheight",
      "tileid", "duration",  "parallaxx", "parallaxy",  "compressionlevel", "hexsidelength"};
  return keys;
}
const std::unordered_set<std::string>& boolKeys() {
  static const std::unordered_set<std::string> keys{"infinite", "visible", "locked", "repeatx", "repeaty"};
  return keys;
}

// A number as JSON writes it; text that is none stays text, so the loader names the key.
Json number(const char* text) {
  std::string s = text;
  // Without this test, empty text would count as fully parsed and come out as 0.
  if (s.empty()) return s;
  char* end = nullptr;
  errno = 0;
  long long i = std::strtoll(s.c_str(), &end, 10);
  // Whole numbers are tried first so that ids stay integers: "12" gives 12, while "12.5" stops at
  // the point and falls through to the double below. An integer too large for 64 bits falls
  // through as well and becomes a double, which tiledInt refuses.
  if (errno == 0 && end && *end == '\0') return int64_t(i);
  errno = 0;
  double d = std::strtod(s.c_str(), &end);
  if (end && *end == '\0' && errno == 0) return d;
  return s;
}

// Tiled writes layer flags as 0 and 1 but bool properties as true and false, so both spellings are
// taken.
Json boolean(const std::string& s) {
  if (s == "1" || s == "true") return true;
  if (s == "0" || s == "false") return false;
  return s;
}

void copyAttributes(const pugi::xml_node& node, Json& out) {
  for (auto& a : node.attributes()) {
    std::string key = a.name();
    if (numberKeys().count(key)) out[key] = number(a.value());
    else if (boolKeys().count(key)) out[key] = boolean(a.value());
    else out[key] = a.value();
  }
}

class XmlReader {
 public:
  // Empty until a depth limit is hit. Property values are returned as Json, so this text is their
  // only sign of failure and callers test it after reading them.
  std::string why;

  bool map(const pugi::xml_node& node, Json& out) {
    out = Json::object();
    out["type"] = "map";
    copyAttributes(node, out);
    properties(node, out);
    out["tilesets"] = Json::array();
    for (auto& ts : node.children("tileset")) {
      Json t;
      if (!tileset(ts, t)) return false;
      out["tilesets"].push_back(std::move(t));
    }
    return layers(node, out, 0);
  }

  bool tileset(const pugi::xml_node& node, Json& out) {
    out = Json::object();
    copyAttributes(node, out);
    // Only the attributes, such as "firstgid" and "source", go out in this case.
    if (node.attribute("source")) return true;  // an external tileset: the map names it
    if (auto image = node.child("image")) imageOf(image, out);
    properties(node, out);
    Json tiles = Json::array();
    for (auto& tile : node.children("tile")) {
      Json t;
      copyAttributes(tile, t);
      if (auto image = tile.child("image")) imageOf(image, t);
      properties(tile, t);
      if (auto animation = tile.child("animation")) {
        t["animation"] = Json::array();
        for (auto& frame : animation.children("frame")) {
          Json f;
          copyAttributes(frame, f);
          t["animation"].push_back(std::move(f));
        }
      }
      tiles.push_back(std::move(t));
    }
    // The key is left out when there are no tiles; the tileset reader treats a missing "tiles" as
    // an empty list.
    if (!tiles.empty()) out["tiles"] = std::move(tiles);
    return why.empty();
  }

 private:
  static void imageOf(const pugi::xml_node& image, Json& out) {
    out["image"] = image.attribute("source").value();
    if (auto w = image.attribute("width")) out["imagewidth"] = number(w.value());
    if (auto h = image.attribute("height")) out["imageheight"] = number(h.value());
  }

  // Depth 64 still passes and 65 fails. Group layers and class properties draw on the same count,
  // so together they bound the recursion.
  bool tooDeep(int depth) {
    if (depth <= kMaxXmlDepth) return false;
    why = "nests more than " + std::to_string(kMaxXmlDepth) + " levels of layers or properties";
    return true;
  }

  bool layers(const pugi::xml_node& parent, Json& out, int depth) {
    if (tooDeep(depth)) return false;
    out["layers"] = Json::array();
    // Walks all children in one pass rather than kind by kind, because the order of layers in the
    // file is their drawing order and different kinds may alternate.
    for (auto& node : parent.children()) {
      std::string kind = node.name();
      Json layer;
      if (kind == "layer") {
        layer["type"] = "tilelayer";
        copyAttributes(node, layer);
        tileData(node.child("data"), layer);
      } else if (kind == "objectgroup") {
        layer["type"] = "objectgroup";
        copyAttributes(node, layer);
        layer["objects"] = Json::array();
        for (auto& o : node.children("object")) layer["objects"].push_back(object(o, depth));
      } else if (kind == "imagelayer") {
        layer["type"] = "imagelayer";
        copyAttributes(node, layer);
        if (auto image = node.child("image")) layer["image"] = image.attribute("source").value();
      } else if (kind == "group") {
        layer["type"] = "group";
        copyAttributes(node, layer);
        if (!layers(node, layer, depth + 1)) return false;
      } else {
        continue;  // tilesets, properties and the editor's own elements
      }
      properties(node, layer, depth);
      // Catches a depth failure in this layer's own properties and in those of its objects,
      // neither of which returns a status.
      if (!why.empty()) return false;
      out["layers"].push_back(std::move(layer));
    }
    return true;
  }

  // CSV and base64 stay text for the layer decoder, which checks them against the layer's
  // size; the oldest form, one <tile> element per cell, becomes a list.
  static void tileData(const pugi::xml_node& data, Json& layer) {
    if (!data) return;
    std::string encoding = data.attribute("encoding").value();
    if (encoding.empty()) {
      Json cells = Json::array();
      // A cell without a gid is an empty one, which the JSON layout writes as 0.
      for (auto& t : data.children("tile")) cells.push_back(number(t.attribute("gid").as_string("0")));
      layer["data"] = std::move(cells);
      return;
    }
    layer["encoding"] = encoding;
    if (auto c = data.attribute("compression")) layer["compression"] = c.value();
    layer["data"] = data.child_value();
  }

  Json object(const pugi::xml_node& node, int depth) {
    Json o;
    copyAttributes(node, o);
    if (node.child("point")) o["point"] = true;
    if (node.child("ellipse")) o["ellipse"] = true;
    for (const char* shape : {"polygon", "polyline"}) {
      auto poly = node.child(shape);
      if (!poly) continue;
      Json points = Json::array();
      std::string list = poly.attribute("points").value();
      // Splits "0,0 16,0 16,8" at the spaces into three pairs, and each pair at its comma into x
      // and y. A doubled space gives an empty piece, which has no comma and adds no point.
      for (size_t at = 0; at < list.size();) {
        size_t end = list.find(' ', at);
        std::string pair = list.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (auto comma = pair.find(','); comma != std::string::npos)
          points.push_back(
              Json{{"x", number(pair.substr(0, comma).c_str())}, {"y", number(pair.substr(comma + 1).c_str())}});
        // Without a further space this was the last pair, and moving to the end of the list stops
        // the loop.
        at = end == std::string::npos ? list.size() : end + 1;
      }
      o[shape] = std::move(points);
    }
    properties(node, o, depth);
    return o;
  }

  void properties(const pugi::xml_node& node, Json& out, int depth = 0) {
    auto list = node.child("properties");
    if (!list) return;
    Json props = Json::array();
    for (auto& p : list.children("property")) {
      Json entry{{"name", p.attribute("name").value()}};
      std::string type = p.attribute("type").as_string("string");
      entry["type"] = type;
      if (auto pt = p.attribute("propertytype")) entry["propertytype"] = pt.value();
      // The value sits one level below its owner: a property of a layer at depth 3 is read at 4,
      // and the members of a class value there at 5.
      entry["value"] = propertyValue(p, type, depth + 1);
      props.push_back(std::move(entry));
    }
    out["properties"] = std::move(props);
  }

  Json propertyValue(const pugi::xml_node& p, const std::string& type, int depth) {
    if (type == "class") {
      Json members = Json::object();
      if (tooDeep(depth)) return members;
      // Class members become one object keyed by member name, unlike the outer list of name, type
      // and value entries. Their declared types survive only in how each value was converted.
      for (auto& m : p.child("properties").children("property"))
        members[m.attribute("name").value()] = propertyValue(m, m.attribute("type").as_string("string"), depth + 1);
      return members;
    }
    // Long text is written as the element's content rather than a value attribute.
    std::string text = p.attribute("value") ? p.attribute("value").value() : p.child_value();
    // A property of type "object" holds the id of another map object, so it is read as a number.
    if (type == "int" || type == "float" || type == "object") return number(text.c_str());
    if (type == "bool") return boolean(text);
    return text;
  }
};

}  // namespace

// The extension is compared exactly, case included; any other file is read as JSON by
// readTiledFile.
bool isTiledXml(const std::filesystem::path& file) { return file.extension() == ".tmx" || file.extension() == ".tsx"; }

// The root element decides between map and tileset, whatever the file is called. On failure `out`
// may hold a partly built tree, so use it only when the answer is true.
bool readTiledXml(const std::string& text, Json& out, std::string& why) {
  pugi::xml_document doc;
  // pugixml expands only XML's own five entities: a document type cannot make the text grow.
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
  if (!parsed) {
    why = std::string("not valid XML (at byte ") + std::to_string(parsed.offset) + ": " + parsed.description() + ")";
    return false;
  }
  XmlReader reader;
  bool ok = false;
  if (auto map = doc.child("map")) ok = reader.map(map, out);
  else if (auto ts = doc.child("tileset")) {
    ok = reader.tileset(ts, out);
    out["type"] = "tileset";
  } else {
    why = "not a Tiled map or tileset (no <map> or <tileset> element)";
    return false;
  }
  if (!ok) why = reader.why;
  return ok;
}

bool readTiledFile(const std::filesystem::path& file, Json& out, std::string& why) {
  std::string text;
  if (!readTextFile(file, text, &why)) return false;
  if (isTiledXml(file)) {
    if (readTiledXml(text, out, why)) return true;
    // The parser knows only the text, so the file's path is put in front of its reason here.
    why = file.string() + " is " + why;
    return false;
  }
  std::string error;
  if (!readJson(text, out, &error)) {
    why = file.string() + " is " + error;
    return false;
  }
  return true;
}

}  // namespace elf
