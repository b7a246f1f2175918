#include "platform/content/tiled_properties.h"

#include "platform/core/json_read.h"

namespace elf {

std::string tiledColor(const std::string& c) {
  // Tiled writes #AARRGGBB; the game reads #RRGGBBAA.
  if (c.size() == 9 && c[0] == '#') {
    std::string out = c.substr(3);
    out.insert(out.begin(), '#');
    return out + c.substr(1, 2);
  }
  return c;
}

namespace {

// One value as the field of kind `kind` expects it.
Json convertValue(const Json& value, const std::string& tiledType, const std::string& kind, LoadContext& ctx) {
  // Ids stay as written: one past 32 bits names no object, never the object its low bits do.
  if (tiledType == "object") {
    if (!value.is_number_integer()) return value;
    return value == 0 ? Json() : Json{{"ref", value}};
  }
  if (tiledType == "color" && value.is_string()) return tiledColor(value.get<std::string>());
  if (value.is_string() && (kind == "list" || kind == "record" || kind == "vector2" || kind == "vector3")) {
    // Tiled has no lists or vectors: designers write them as JSON text, "[1, 2]".
    Json parsed = readJsonOrDiscarded(value.get<std::string>());
    if (parsed.is_discarded()) ctx.error("expected JSON text for a " + kind + ", found " + jsonExcerpt(value));
    else return parsed;
  }
  if (kind == "object" && value.is_number_integer()) return value == 0 ? Json() : Json{{"ref", value}};
  if (kind == "object" && value.is_string()) {
    // An object property can only point into the same map; a template to clone is written as
    // JSON text, {"template": "UI/PlayerUI"}. Anything else is reported by the field itself.
    Json parsed = readJsonOrDiscarded(value.get<std::string>());
    if (parsed.is_object()) return parsed;
  }
  return value;
}

Json& componentEntry(Json& object, const std::string& type) {
  Json& list = object["components"];
  if (!list.is_array()) list = Json::array();
  for (auto& c : list) {
    if (c.value("type", std::string()) == type) return c;
  }
  list.push_back(Json{{"type", type}});
  return list.back();
}

std::string fieldKind(const TypeInfo* type, const std::string& field) {
  if (!type) return {};
  const FieldInfo* f = type->field(field);
  return f ? f->kind : std::string();
}

void setField(Json& object, const std::string& typeName, const std::string& field, const Json& value,
              const std::string& tiledType, LoadContext& ctx) {
  const TypeInfo* type = TypeRegistry::instance().find(typeName);
  if (!type || !type->isComponent) {
    ctx.error("unknown component type '" + typeName + "'");
    return;
  }
  if (field == "enabled") {
    componentEntry(object, typeName)["enabled"] = value;
    return;
  }
  componentEntry(object, typeName)[field] = convertValue(value, tiledType, fieldKind(type, field), ctx);
}

}  // namespace

void applyTiledProperties(const Json& properties, Json& object, LoadContext& ctx,
                          std::initializer_list<std::string_view> reserved) {
  if (properties.is_null()) return;
  if (!properties.is_array()) {
    ctx.error("properties must be a list");
    return;
  }
  for (auto& p : properties) {
    std::string name = p.value("name", std::string());
    std::string tiledType = p.value("type", std::string("string"));
    const Json value = p.contains("value") ? p["value"] : Json();
    ctx.setField(name);
    if (std::find(reserved.begin(), reserved.end(), name) != reserved.end()) continue;
    if (name == "layer" || name == "active") {
      object[name] = value;
    } else if (tiledType == "class") {
      std::string typeName = p.value("propertytype", name);
      if (!value.is_object()) {
        ctx.error("expected the members of " + typeName);
        continue;
      }
      componentEntry(object, typeName);  // present even when every member keeps its default
      for (auto& [member, v] : value.items()) {
        // Class members carry no Tiled type of their own: the field's kind says what it is.
        std::string kind = fieldKind(TypeRegistry::instance().find(typeName), member);
        std::string memberType = kind == "object" && v.is_number_integer() ? "object"
                                 : kind == "color" && v.is_string()        ? "color"
                                                                           : "";
        setField(object, typeName, member, v, memberType, ctx);
      }
    } else if (auto dot = name.find('.'); dot != std::string::npos) {
      setField(object, name.substr(0, dot), name.substr(dot + 1), value, tiledType, ctx);
    } else {
      ctx.error("property '" + name + "' sets nothing: name a component (class property) or write Component.field");
    }
  }
  ctx.setField("");
}

}  // namespace elf
