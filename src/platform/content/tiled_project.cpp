#include "platform/content/tiled_project.h"

#include <algorithm>

#include "platform/content/tiled_properties.h"

namespace elf {
namespace {

// A field as a Tiled class member: Tiled's own kinds where they fit, else JSON text.
OrderedJson member(const FieldInfo& f, const Json& value) {
  OrderedJson m;
  m["name"] = f.name;
  if (f.kind == "bool" || f.kind == "int" || f.kind == "float") {
    m["type"] = f.kind;
    m["value"] =
        value.is_null() ? OrderedJson(f.kind == "bool" ? OrderedJson(false) : OrderedJson(0)) : OrderedJson(value);
  } else if (f.kind == "object") {
    m["type"] = "object";
    m["value"] = 0;
  } else if (f.kind == "color") {
    m["type"] = "color";
    std::string c = value.is_string() ? value.get<std::string>() : "#ffffffff";
    if (c.size() == 9) c = "#" + c.substr(7, 2) + c.substr(1, 6);  // Tiled writes alpha first
    std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    m["value"] = c;
  } else {
    m["type"] = "string";
    m["value"] = value.is_string() ? value.get<std::string>() : value.is_null() ? std::string() : value.dump();
  }
  return m;
}

}  // namespace

OrderedJson tiledProject(const std::vector<std::string>& templateNames) {
  OrderedJson types = OrderedJson::array();
  int id = 1;
  std::vector<TypeInfo*> all = TypeRegistry::instance().all();
  std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name < b->name; });
  for (TypeInfo* t : all) {
    if (!t->isComponent || !t->createComponent) continue;
    auto sample = t->createComponent();
    OrderedJson members = OrderedJson::array();
    for (auto& f : t->fields) members.push_back(member(f, f.write(static_cast<const Component*>(sample.get()))));
    types.push_back(OrderedJson{{"id", id++},
                                {"name", t->name},
                                {"type", "class"},
                                {"color", "#ff6f9fd8"},
                                {"drawFill", true},
                                {"useAs", {"property"}},
                                {"members", members}});
  }
  for (auto& name : templateNames) {
    types.push_back(OrderedJson{{"id", id++},
                                {"name", name},
                                {"type", "class"},
                                {"color", "#ffe0a040"},
                                {"drawFill", true},
                                {"useAs", {"object", "tile"}},
                                {"members", OrderedJson::array()}});
  }
  OrderedJson p;
  p["automappingRulesFile"] = "";
  p["commands"] = OrderedJson::array();
  p["compatibilityVersion"] = 1100;
  p["extensionsPath"] = "extensions";
  p["folders"] = {"."};
  p["propertyTypes"] = types;
  return p;
}

}  // namespace elf
