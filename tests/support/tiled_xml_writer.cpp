/*
 * Turns parsed Tiled JSON into the text of a .tmx map or .tsx tileset by building a pugixml tree
 * from the root down. Both entry points work alike: small helpers copy keys to attributes, the
 * property, layer and tileset functions append child elements, and save serialises the finished
 * tree. Calls append as they run, so their order is the order of attributes and elements in the
 * output. The folder copy at the end sends files through the two entry points and links what needs
 * no conversion.
 */
#include "support/tiled_xml_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "platform/core/json_read.h"

namespace elf::test {
namespace {

namespace fs = std::filesystem;

// Gives a scalar its XML spelling. A string comes back without the quotes dump() would add, and a
// whole float loses its fraction: 16.0 becomes "16", while 0.5 goes through dump() and stays
// "0.5".
std::string text(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (d == double(int64_t(d))) return std::to_string(int64_t(d));
  }
  return v.dump();
}

// Copies one key under the same name and does nothing when the key is absent, so callers can list
// optional keys freely. Booleans become 1 or 0 here, unlike property values, which text() spells
// true or false.
void attribute(pugi::xml_node& node, const Json& j, const char* key) {
  if (!j.contains(key)) return;
  const Json& v = j[key];
  node.append_attribute(key) = v.is_boolean() ? (v.get<bool>() ? "1" : "0") : text(v).c_str();
}

// Tiled leaves out what is at its default.
void attributeUnless(pugi::xml_node& node, const Json& j, const char* key, const Json& fallback) {
  // JSON numbers compare by value across integer and float, so a stored 0.0 counts as the default
  // 0 and is left out too.
  if (j.contains(key) && j[key] != fallback) attribute(node, j, key);
}

// Members of a class value carry no type in the JSON, so it is read off the stored value: 2 gives
// int, 2.0 gives float, and anything not matched here, null included, gives string.
std::string memberType(const Json& v) {
  if (v.is_boolean()) return "bool";
  if (v.is_number_integer() || v.is_number_unsigned()) return "int";
  if (v.is_number_float()) return "float";
  if (v.is_object()) return "class";
  return "string";
}

// Writes one property and calls itself for the members of a class value, so nested classes become
// nested property lists. Members pass an empty propertytype because the JSON value holds none.
void property(pugi::xml_node& list, const std::string& name, const std::string& type, const std::string& propertyType,
              const Json& value) {
  pugi::xml_node p = list.append_child("property");
  p.append_attribute("name") = name.c_str();
  if (type != "string") p.append_attribute("type") = type.c_str();
  if (!propertyType.empty()) p.append_attribute("propertytype") = propertyType.c_str();
  if (type == "class") {
    // A class value without members keeps its property element but gets no empty list inside.
    if (value.empty()) return;
    pugi::xml_node members = p.append_child("properties");
    for (auto& [member, v] : value.items()) property(members, member, memberType(v), "", v);
    return;
  }
  std::string t = text(value);
  // Text with a line break becomes the element's content; other values go into the value
  // attribute.
  if (t.find('\n') != std::string::npos) p.append_child(pugi::node_pcdata).set_value(t.c_str());
  else p.append_attribute("value") = t.c_str();
}

void properties(pugi::xml_node& node, const Json& j) {
  if (!j.contains("properties") || j["properties"].empty()) return;
  pugi::xml_node list = node.append_child("properties");
  for (auto& p : j["properties"])
    property(list, p["name"], p.value("type", std::string("string")), p.value("propertytype", std::string()),
             p["value"]);
}

// Writes the cells of a tile layer in whichever form the JSON holds them: an encoded string is
// passed on undecoded, with its compression named, and an array becomes CSV. The layer must have
// "data", and an array also needs a non-zero "width".
void tileData(pugi::xml_node& layer, const Json& l) {
  pugi::xml_node data = layer.append_child("data");
  const Json& cells = l["data"];
  if (cells.is_string()) {
    data.append_attribute("encoding") = l.value("encoding", std::string("base64")).c_str();
    if (l.contains("compression")) attribute(data, l, "compression");
    data.append_child(pugi::node_pcdata).set_value(("\n   " + cells.get<std::string>() + "\n  ").c_str());
    return;
  }
  data.append_attribute("encoding") = "csv";
  int width = l["width"];
  std::string csv = "\n";
  // The comma follows each cell but the last, even at the end of a row. Width 2 with cells 1, 2,
  // 3, 4 gives the rows "1,2," and "3,4".
  for (size_t i = 0; i < cells.size(); ++i) {
    // Read as unsigned 64-bit because Tiled keeps flip flags in the top bits of a cell, which a
    // signed 32-bit number could not hold.
    csv += std::to_string(cells[i].get<uint64_t>());
    if (i + 1 < cells.size()) csv += ",";
    if ((i + 1) % size_t(width) == 0) csv += "\n";
  }
  data.append_child(pugi::node_pcdata).set_value(csv.c_str());
}

void object(pugi::xml_node& group, const Json& o) {
  pugi::xml_node node = group.append_child("object");
  attribute(node, o, "id");
  attributeUnless(node, o, "name", "");
  // The 1.8 format calls the class "type".
  if (o.contains("class")) node.append_attribute("type") = text(o["class"]).c_str();
  else attributeUnless(node, o, "type", "");
  attributeUnless(node, o, "gid", 0);
  // The position is written even at 0, unlike the size and rotation below.
  for (const char* key : {"x", "y"}) attribute(node, o, key);
  for (const char* key : {"width", "height", "rotation"}) attributeUnless(node, o, key, 0);
  attributeUnless(node, o, "visible", true);
  attribute(node, o, "template");
  properties(node, o);
  if (o.value("point", false)) node.append_child("point");
  if (o.value("ellipse", false)) node.append_child("ellipse");
}

// Appends the layers in list order, which is their drawing order, and calls itself for the
// children of a group. A type that matches none of the three names is written as a group element,
// but its children are visited only when the type is "group".
void layers(pugi::xml_node& parent, const Json& list) {
  for (auto& l : list) {
    std::string type = l["type"];
    const char* element = type == "tilelayer"     ? "layer"
                          : type == "objectgroup" ? "objectgroup"
                          : type == "imagelayer"  ? "imagelayer"
                                                  : "group";
    pugi::xml_node node = parent.append_child(element);
    attribute(node, l, "id");
    attribute(node, l, "name");
    if (type == "tilelayer") {
      attributeUnless(node, l, "x", 0);
      attributeUnless(node, l, "y", 0);
      attribute(node, l, "width");
      attribute(node, l, "height");
    }
    attributeUnless(node, l, "visible", true);
    attributeUnless(node, l, "opacity", 1);
    attributeUnless(node, l, "offsetx", 0);
    attributeUnless(node, l, "offsety", 0);
    properties(node, l);
    if (type == "tilelayer") tileData(node, l);
    if (type == "objectgroup")
      for (auto& o : l["objects"]) object(node, o);
    if (type == "group") layers(node, l["layers"]);
  }
}

// Fills a tileset element for both uses: embedded in a map, where the caller has already added
// firstgid, and as the root of a .tsx file.
void tilesetBody(pugi::xml_node& node, const Json& ts) {
  for (const char* key : {"name", "tilewidth", "tileheight"}) attribute(node, ts, key);
  attributeUnless(node, ts, "spacing", 0);
  attributeUnless(node, ts, "margin", 0);
  attribute(node, ts, "tilecount");
  attribute(node, ts, "columns");
  properties(node, ts);
  auto image = [](pugi::xml_node& at, const Json& j) {
    pugi::xml_node img = at.append_child("image");
    img.append_attribute("source") = text(j["image"]).c_str();
    if (j.contains("imagewidth")) img.append_attribute("width") = text(j["imagewidth"]).c_str();
    if (j.contains("imageheight")) img.append_attribute("height") = text(j["imageheight"]).c_str();
  };
  // A tileset has either one image for the whole sheet, written here, or an image per tile,
  // written in the loop below.
  if (ts.contains("image")) image(node, ts);
  for (auto& t : ts.value("tiles", Json::array())) {
    pugi::xml_node tile = node.append_child("tile");
    attribute(tile, t, "id");
    attributeUnless(tile, t, "type", "");  // the template a tile of the objects tileset places
    properties(tile, t);
    if (t.contains("image")) image(tile, t);
    if (t.contains("animation")) {
      pugi::xml_node animation = tile.append_child("animation");
      for (auto& f : t["animation"]) {
        pugi::xml_node frame = animation.append_child("frame");
        attribute(frame, f, "tileid");
        attribute(frame, f, "duration");
      }
    }
  }
}

std::string save(pugi::xml_document& doc) {
  // The declaration has to be the first node of the document, so it is put in front of the tree
  // already built.
  pugi::xml_node decl = doc.prepend_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  std::ostringstream out;
  doc.save(out, " ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

// Points a tileset reference at its converted file: "walls.tsj" and "walls.json" both become
// "walls.tsx", other names pass unchanged. A name that passes the length check has at least five
// characters, so subtracting the length of either extension cannot wrap below zero.
std::string xmlName(std::string source) {
  for (const char* ext : {".tsj", ".json"}) {
    if (source.size() > 4 && source.compare(source.size() - std::string(ext).size(), std::string::npos, ext) == 0)
      return source.substr(0, source.size() - std::string(ext).size()) + ".tsx";
  }
  return source;
}

// A file that cannot be opened reaches the parser as an empty string, so callers have to check
// what they get back.
Json readJsonFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return readJsonOrDiscarded(s);
}

void write(const fs::path& file, const std::string& s) {
  std::ofstream out(file, std::ios::binary);
  out << s;
}

}  // namespace

// The map must hold "tilesets" and "layers": indexing a const JSON object with a missing key is
// undefined. Tilesets come before layers.
std::string tiledMapXml(const Json& map) {
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("map");
  for (const char* key : {"version", "tiledversion", "orientation", "renderorder", "width", "height", "tilewidth",
                          "tileheight", "infinite", "backgroundcolor", "nextlayerid", "nextobjectid"})
    attribute(node, map, key);
  properties(node, map);
  for (auto& ts : map["tilesets"]) {
    pugi::xml_node t = node.append_child("tileset");
    attribute(t, ts, "firstgid");
    // An external tileset stays a reference with its firstgid; one without a source is written out
    // in place.
    if (ts.contains("source")) t.append_attribute("source") = xmlName(ts["source"]).c_str();
    else tilesetBody(t, ts);
  }
  layers(node, map["layers"]);
  return save(doc);
}

std::string tiledTilesetXml(const Json& tileset) {
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("tileset");
  attribute(node, tileset, "version");
  attribute(node, tileset, "tiledversion");
  tilesetBody(node, tileset);
  return save(doc);
}

// Expects `out` to hold none of these links yet, since creating one over an existing name throws.
// Link targets are made absolute because a relative target would be resolved from the link's own
// folder.
void saveContentAsTiledXml(const fs::path& content, const std::string& scene, const fs::path& out) {
  fs::create_directories(out / "maps");
  fs::create_directories(out / "tilesets");
  for (auto& e : fs::directory_iterator(content)) {
    std::string name = e.path().filename().string();
    if (name != "maps" && name != "tilesets") fs::create_directory_symlink(fs::absolute(e.path()), out / name);
  }
  for (auto& e : fs::directory_iterator(content / "tilesets")) {
    if (e.path().extension() == ".tsj") {
      write(out / "tilesets" / (e.path().stem().string() + ".tsx"), tiledTilesetXml(readJsonFile(e.path())));
    } else {
      // Files beside the tilesets are linked under their own names, so relative paths from a
      // converted tileset still find them.
      fs::create_symlink(fs::absolute(e.path()), out / "tilesets" / e.path().filename());
    }
  }
  Json map = readJsonFile(content / "maps" / (scene + ".tmj"));
  // A failed assertion returns from this function only: the test goes on with the tilesets
  // converted and no map, unless it checks for the failure.
  ASSERT_TRUE(map.is_object()) << scene;
  write(out / "maps" / (scene + ".tmx"), tiledMapXml(map));
}

}  // namespace elf::test
