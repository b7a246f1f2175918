/*
 * Turns the registered component types and the templates of the content library into the data of
 * four Tiled files, and lays out JSON as text. One pass over the templates builds the object types
 * and notes which templates draw a sprite; the ids of the previous tileset and that list then
 * decide each template's tile. The id fixes both the tile's entry and its cell in the atlas, so
 * the picture and the tileset have to be built from the same assignment. Nothing is written to
 * disk here: the caller gets the data, with any trouble in reading the old ids in `errors`. The
 * text functions at the end call each other recursively and share only the nesting level.
 */
#include "platform/content/tiled_project.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/content/content_library.h"
#include "platform/content/object_tile_ids.h"
#include "platform/content/tiled_tileset.h"
#include "platform/content/tiled_values.h"
#include "platform/content/tiled_xml.h"
#include "platform/render/sprite_renderer.h"

namespace elf {
namespace {

// A field as a Tiled class member: Tiled's own kinds where they fit, else JSON text.
OrderedJson member(const FieldInfo& f, const Json& value) {
  OrderedJson m;
  m["name"] = f.name;
  if (f.kind == "float" && value.is_number()) {
    // The field is a float: its shortest text, 0.3 rather than the double 0.300000012.
    m["type"] = "float";
    m["value"] = std::strtod(fmt::format("{}", value.get<float>()).c_str(), nullptr);
  } else if (f.kind == "bool" || f.kind == "int" || f.kind == "float") {
    m["type"] = f.kind;
    // A null default still needs a value of the declared type, so it becomes false for a bool and
    // 0 for a number.
    m["value"] =
        value.is_null() ? OrderedJson(f.kind == "bool" ? OrderedJson(false) : OrderedJson(0)) : OrderedJson(value);
  } else if (f.kind == "object") {
    m["type"] = "object";
    // Zero is Tiled's "no object"; convertValue turns it back into null when a map is loaded.
    m["value"] = 0;
  } else if (f.kind == "color") {
    m["type"] = "color";
    std::string c = value.is_string() ? value.get<std::string>() : "#ffffffff";
    // The reverse of tiledColor: "#11223344" becomes "#44112233". A colour without alpha has 7
    // characters and keeps its order.
    if (c.size() == 9) c = "#" + c.substr(7, 2) + c.substr(1, 6);  // Tiled writes alpha first
    std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    m["value"] = c;
  } else {
    m["type"] = "string";
    // Kinds Tiled lacks, such as lists and vectors, go out as JSON text, which convertValue parses
    // again on loading.
    m["value"] = value.is_string() ? value.get<std::string>() : value.is_null() ? std::string() : value.dump();
  }
  return m;
}

// Sorted by name, so the output does not depend on the order of registration. Types without a
// factory are dropped because the callers create a sample of each to read its defaults.
std::vector<TypeInfo*> componentTypes() {
  std::vector<TypeInfo*> all = TypeRegistry::instance().all();
  std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; });
  std::erase_if(all, [](TypeInfo* t) { return !t->isComponent || !t->createComponent; });
  return all;
}

// Ids count up from 1 in name order, so a new component type shifts the ids of those sorted after
// it. The defaults are whatever a freshly created component writes for its fields.
OrderedJson classTypes() {
  OrderedJson types = OrderedJson::array();
  int id = 1;
  for (TypeInfo* t : componentTypes()) {
    auto sample = t->createComponent();
    OrderedJson members = OrderedJson::array();
    for (auto& f : t->fields) members.push_back(member(f, f.write(static_cast<const Component*>(sample.get()))));
    types.push_back(OrderedJson{{"id", id++}, {"name", t->name}, {"type", "class"}, {"members", members}});
  }
  return types;
}

// The members of a template's component that differ from the component's defaults, as the
// class property's value.
OrderedJson changedMembers(const Component& c) {
  const TypeInfo& t = c.type();
  auto sample = t.createComponent();
  OrderedJson value = OrderedJson::object();
  for (auto& f : t.fields) {
    Json mine = f.write(&c), plain = f.write(sample.get());
    if (mine == plain || f.kind == "object") continue;  // links are made in the map
    // Passed through member() so that the value has the same form as the default in the class
    // type, for instance alpha first in a colour.
    value[f.name] = member(f, mine)["value"];
  }
  return value;
}

// A template whose tree is null still gets its type, with no properties. Components without fields
// are left out, having nothing to set.
OrderedJson objectType(const std::string& name, const SceneObject* root) {
  OrderedJson props = OrderedJson::array();
  if (root) {
    std::vector<const Component*> components;
    for (auto& c : root->components()) {
      if (c->type().isComponent && c->type().createComponent && !c->type().fields.empty())
        components.push_back(c.get());
    }
    std::sort(components.begin(), components.end(), [](auto* a, auto* b) { return a->type().name < b->type().name; });
    for (const Component* c : components) {
      props.push_back(OrderedJson{{"name", c->type().name},
                                  {"propertytype", c->type().name},
                                  {"type", "class"},
                                  {"value", changedMembers(*c)}});
    }
  }
  return OrderedJson{{"color", "#ffe0a040"}, {"name", name}, {"properties", props}};
}

// The first sprite a template draws: its own, else its children's.
Sprite spriteOf(const SceneObject* root) {
  if (!root) return nullptr;
  for (SpriteRenderer* r : root->getComponentsInChildren<SpriteRenderer>(true)) {
    // drawInCell reads the image without a null check, so a sprite without one must not get past
    // here.
    if (r->sprite && r->sprite->image) return r->sprite;
  }
  return nullptr;
}

// Pixels per side of a cell, and cells per row. Tile id 10 lies in column 2, row 1, so its cell
// starts at pixel (32, 16).
constexpr int kCell = 16, kColumns = 8;

// The sprite shrunk (nearest pixel, same proportions) to fit one cell, centred on it.
void drawInCell(const SpriteData& s, int cell, Image& atlas) {
  int w = s.rect.w, h = s.rect.h;
  if (w <= 0 || h <= 0) return;
  // Capped at 1, so small sprites are never enlarged. A 64x32 sprite gets scale 0.25 and becomes
  // 16x8, placed 4 pixels below the top of its cell.
  float scale = std::min(1.0f, float(kCell) / float(std::max(w, h)));
  // At least one pixel each way: a 100x1 sprite would otherwise round to height 0 and vanish.
  int dw = std::max(1, int(std::lround(w * scale))), dh = std::max(1, int(std::lround(h * scale)));
  int ox = (cell % kColumns) * kCell + (kCell - dw) / 2, oy = (cell / kColumns) * kCell + (kCell - dh) / 2;
  for (int y = 0; y < dh; ++y) {
    for (int x = 0; x < dw; ++x) {
      int sx = s.rect.x + std::min(w - 1, int(float(x) / scale)),
          sy = s.rect.y + std::min(h - 1, int(float(y) / scale));
      // A rect may reach past its image; those pixels are skipped and stay transparent in the
      // atlas.
      if (sx < 0 || sy < 0 || sx >= s.image->width || sy >= s.image->height) continue;
      const uint8_t* from = &s.image->rgba[(size_t(sy) * size_t(s.image->width) + size_t(sx)) * 4];
      uint8_t* to = &atlas.rgba[(size_t(oy + y) * size_t(atlas.width) + size_t(ox + x)) * 4];
      std::copy(from, from + 4, to);
    }
  }
}

// The tile ids the object tileset gave out before. A file that is there but cannot be read is an
// error, never a fresh start: maps hold its tiles by number.
ObjectTileIds previousTiles(const std::filesystem::path& root, std::vector<LoadError>& errors) {
  auto file = root / kTiledObjectTileset;
  std::error_code missing;
  if (!std::filesystem::exists(file, missing)) return {};
  Json ts;
  std::string why;
  std::vector<std::string> problems;
  ObjectTileIds ids;
  // A file that does not parse and ids that do not add up end in the same list, and each problem
  // becomes one error for the caller.
  if (readTiledFile(file, ts, why)) ids = readObjectTileIds(ts, problems);
  else problems.push_back(why);
  for (auto& p : problems) {
    errors.push_back({file.string(), "", "",
                      p + "; maps hold these tiles by number, so it is not written again until it is mended"});
  }
  return ids;
}

// A retired tile has no type, only a property with its old template's name. The map loader
// therefore refuses an object placed with it and can say which template it was.
Json tileEntry(int id, const std::string& name, bool retired) {
  if (!retired) return Json{{"id", id}, {"type", name}};
  return Json{{"id", id},
              {"properties", Json::array({Json{{"name", kRetiredTileProperty}, {"type", "string"}, {"value", name}}})}};
}

}  // namespace

TiledProjectFiles tiledProjectFiles(Engine& engine) {
  TiledProjectFiles out;
  ContentLibrary& lib = content(engine);
  ObjectTileIds before = previousTiles(lib.root(), out.errors);
  std::map<std::string, bool> templates;
  std::map<std::string, Sprite> sprites;
  out.objectTypes = OrderedJson::array();
  for (auto& name : lib.templateNames()) {
    LoadContext ctx(engine, name);
    const SceneObject* root = lib.templateTree(name, ctx);
    out.objectTypes.push_back(objectType(name, root));
    Sprite s = spriteOf(root);
    // Templates that draw nothing are passed on too, marked false, so that assignObjectTileIds can
    // tell them from removed ones.
    templates[name] = bool(s);
    if (s) sprites[name] = s;
  }
  ObjectTileIds ids = assignObjectTileIds(before, templates);
  OrderedJson& p = out.project;
  p["automappingRulesFile"] = "";
  p["commands"] = OrderedJson::array();
  p["extensionsPath"] = "extensions";
  p["folders"] = {"."};
  p["objectTypesFile"] = kTiledObjectTypesFile;
  p["propertyTypes"] = classTypes();

  // Rounded up to whole rows: 16 gives 2 rows, 17 gives 3, and 0 still gives 1, so the picture is
  // never empty.
  int rows = std::max(1, (ids.next() + kColumns - 1) / kColumns);
  out.objectArt.name = kTiledObjectArt;
  out.objectArt.width = kColumns * kCell;
  out.objectArt.height = rows * kCell;
  out.objectArt.rgba.assign(size_t(out.objectArt.width) * size_t(out.objectArt.height) * 4, 0);
  // Keyed by id, so live and retired tiles come out together in ascending order.
  std::map<int, Json> entries;
  for (auto& [id, name] : ids.retired) entries[id] = tileEntry(id, name, true);
  for (auto& [id, name] : ids.live) {
    entries[id] = tileEntry(id, name, false);
    // A template that no longer draws keeps its tile, empty.
    if (auto s = sprites.find(name); s != sprites.end()) drawInCell(*s->second, id, out.objectArt);
  }
  Json tiles = Json::array();
  for (auto& [id, entry] : entries) tiles.push_back(std::move(entry));
  out.objectTileset =
      Json{{"columns", kColumns},
           {"image", "objects.png"},
           {"imageheight", out.objectArt.height},
           {"imagewidth", out.objectArt.width},
           {"margin", 0},
           {"name", "objects"},
           {"properties", Json::array({Json{{"name", kTemplateTilesetProperty}, {"type", "bool"}, {"value", true}}})},
           {"spacing", 0},
           {"tilecount", kColumns * rows},
           {"tiledversion", "1.8.2"},
           {"tileheight", kCell},
           {"tiles", tiles},
           {"tilewidth", kCell},
           {"type", "tileset"},
           {"version", "1.8"}};
  return out;
}

namespace {

std::string scalarText(const Json& v) {
  if (v.is_string()) {
    // dump() adds the quotes and the escapes; the loop then escapes slashes as well, so
    // UI/PlayerUI is written as "UI\/PlayerUI".
    std::string s = v.dump();
    std::string out;
    for (char c : s) {
      if (c == '/') out += "\\/";
      else out += c;
    }
    return out;
  }
  // Whole floats lose their fraction, 2.0 becoming 2. The bound keeps the cast well inside
  // int64_t, and the finite test keeps infinities and NaN away from it.
  if (v.is_number_float() && std::isfinite(v.get<double>()) && v.get<double>() == std::floor(v.get<double>()) &&
      std::fabs(v.get<double>()) < 1e15)
    return std::to_string(int64_t(v.get<double>()));
  return v.dump();
}

std::string valueText(const Json& v, int level);

// Keys sit one space deeper than 4 * level. The caller has already indented the opening brace, so
// only the later lines are padded here. At level 0 the first key shares the brace's line: {"a":1}
// becomes { "a":1 with the closing brace on the next line.
std::string objectText(const Json& d, int level) {
  if (d.empty()) return "{}";
  std::string pad(size_t(4 * level), ' '), members;
  for (auto& [k, v] : d.items()) {
    if (!members.empty()) members += ",\n";
    members += pad + " " + scalarText(Json(k)) + ":";
    if (v.is_object() && !v.empty())
      members += "\n" + std::string(size_t(4 * (level + 1)), ' ') + objectText(v, level + 1);
    else members += valueText(v, level + 1);
  }
  if (level == 0) return "{" + members.substr(pad.size()) + "\n}";
  return "{\n" + members + "\n" + pad + "}";
}

// Scalars alone stay on one line, as in [1, 2]. One object or array among the items puts each item
// on its own line, with a space after the comma and the bracket right behind the last item.
std::string arrayText(const Json& items, int level) {
  if (items.empty()) return "[]";
  bool flat = std::none_of(items.begin(), items.end(), [](const Json& i) { return i.is_structured(); });
  std::string out = flat ? "[" : "[\n", pad(size_t(4 * (level + 1)), ' ');
  bool first = true;
  for (auto& i : items) {
    if (!first) out += flat ? ", " : ", \n";
    first = false;
    out += flat ? scalarText(i) : pad + valueText(i, level + 1);
  }
  return out + "]";
}

std::string valueText(const Json& v, int level) {
  if (v.is_object()) return objectText(v, level);
  if (v.is_array()) return arrayText(v, level);
  return scalarText(v);
}

}  // namespace

// `doc` must be an object: an array passed here would be written with its indices as keys.
std::string tiledJsonText(const Json& doc) { return objectText(doc, 0); }

}  // namespace elf
