/*
 * Turns authored JSON into live scene objects in two phases. loadObject builds each object
 * switched off, from a template or from nothing, registers its names for links, applies its values
 * and recurses into its children, noting the wanted active flag by object slot. Only after the
 * whole list or tree exists do loadObjects and loadTree resolve deferred links and switch the
 * roots on. Most mistakes are recorded in the context and loading goes on.
 */
#include "platform/core/object_loader.h"

#include "platform/core/content_lookups.h"
#include "platform/core/json_read.h"
#include "platform/core/world_limits.h"

namespace elf {
namespace {

// The parts of a placed template may be named by the file's links (a panel's bar), unless an
// object of the file, or another part, has the name.
void addPlacedParts(SceneObject& placed, LoadContext& ctx) {
  // Walks every level below the placed object but leaves out that object itself, which loadObject
  // registers under its own name. Placing the same template twice repeats its part names, so those
  // then name nothing.
  for (Transform* child : placed.transform().children()) {
    ctx.addPartReferenceTarget(child->object().name(), child->object());
    addPlacedParts(child->object(), ctx);
  }
}
// A key that loadObject or applyObjectValues learns to read must be added here too, or each use of
// it is reported as unknown.
const std::initializer_list<std::string_view> kObjectKeys = {"name",     "id",    "active",   "layer",      "position",
                                                             "rotation", "scale", "template", "components", "children"};
}  // namespace

const SceneObject* ObjectLoader::templateByName(const std::string& path, LoadContext& ctx) {
  return ctx.engine() ? contentLookups(*ctx.engine()).templateByName(path, ctx) : nullptr;
}

void ObjectLoader::readComponent(Component& c, const Json& j, LoadContext& ctx) {
  // The caller's field is put back at the end, so errors it records afterwards still name the
  // right place.
  std::string field = ctx.field();
  ctx.setField("");
  c.type().readFields(static_cast<Component*>(&c), j, ctx, {"type", "enabled"});
  if (j.contains("enabled")) {
    if (j["enabled"].is_boolean()) c.setEnabled(j["enabled"].get<bool>());
    else ctx.error("'enabled' must be true or false");
  }
  ctx.setField(field);
}

// A missing key leaves the object's current value alone, which is how a placed template keeps what
// its file entry does not override. "active" is only checked here; the load methods apply it.
void ObjectLoader::applyObjectValues(SceneObject& o, const Json& j, LoadContext& ctx) {
  ctx.setEngine(o.engine());
  Transform& t = o.transform();
  if (j.contains("name") && j["name"].is_string()) o.setName(j["name"].get<std::string>());
  if (j.contains("layer")) {
    ctx.setField("layer");
    const Json& l = j["layer"];
    if (l.is_number_integer()) {
      o.setLayer(l.get<int>());
    } else if (l.is_string()) {
      int layer = contentLookups(o.engine()).layerByName(l.get<std::string>());
      // The lookup answers a negative number for an unknown name, and the object then keeps its
      // layer.
      if (layer < 0) ctx.error("unknown layer '" + l.get<std::string>() + "'");
      else o.setLayer(layer);
    } else {
      ctx.error("expected a layer name or number");
    }
  }
  if (j.contains("position")) {
    ctx.setField("position");
    // Starts from the current position, so whatever the read leaves untouched keeps its value.
    Vec3 p = t.localPosition();
    FieldTraits<Vec3>::read(j["position"], p, ctx);
    if (withinWorld(p)) t.setLocalPosition(p);
    else ctx.error("must lie within 1000000 units of the origin, found " + jsonExcerpt(j["position"]));
  }
  if (j.contains("rotation")) {
    ctx.setField("rotation");
    const Json& r = j["rotation"];
    Vec3 e;
    // Failure shows only as a longer error list, so the count before and after decides whether the
    // rotation is applied. Unlike position and scale, e starts at zero: 90 means (0, 0, 90)
    // whatever the template had.
    size_t errors = ctx.errors().size();
    if (r.is_number()) detail::readNumber(r, e.z, ctx);
    else FieldTraits<Vec3>::read(r, e, ctx);
    if (ctx.errors().size() == errors) t.setLocalEulerAngles(e);
  }
  if (j.contains("scale")) {
    ctx.setField("scale");
    Vec3 s = t.localScale();
    const Json& sj = j["scale"];
    // A single number scales x and y and sets z to 1, so 2 gives (2, 2, 1). If reading the number
    // fails, s still holds the current scale.
    if (float k = 0; sj.is_number() && detail::readNumber(sj, k, ctx)) s = {k, k, 1};
    else if (!sj.is_number()) FieldTraits<Vec3>::read(sj, s, ctx);
    // Two numbers describe a flat scale, so a z inherited from a template is dropped.
    if (sj.is_array() && sj.size() == 2) s.z = 1;
    // Absolute values let negative scales through, and a NaN fails the comparison and is reported.
    if (std::fabs(s.x) <= kMaxWorldSize && std::fabs(s.y) <= kMaxWorldSize && std::fabs(s.z) <= kMaxWorldSize)
      t.setLocalScale(s);
    else ctx.error("must be from -10000 to 10000 each way, found " + jsonExcerpt(sj));
  }
  // Cleared so that messages about components do not blame the last field read above.
  ctx.setField("");
  if (j.contains("components")) {
    const Json& list = j["components"];
    if (!list.is_array()) {
      ctx.error("'components' must be a list");
      return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const Json& cj = list[i];
      // Until its type is known an entry can be named only by position, such as "components[1]".
      ctx.setField("components[" + std::to_string(i) + "]");
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
        ctx.error("a component needs a \"type\"");
        continue;
      }
      std::string typeName = cj["type"].get<std::string>();
      const TypeInfo* type = TypeRegistry::instance().find(typeName);
      // The registry also holds types that are not components, and a component without a factory
      // cannot be added.
      if (!type || !type->isComponent || !type->createComponent) {
        ctx.error("unknown component type '" + typeName + "'");
        continue;
      }
      // A template's component of this type takes the overrides; otherwise a new one is added.
      Component* target = nullptr;
      for (auto& c : o.components()) {
        // Compares type records by address, so a derived type does not match its base. The first
        // match wins, so two entries of one type in the list both write to the same component, the
        // later one last.
        if (&c->type() == type) {
          target = c.get();
          break;
        }
      }
      if (!target) target = &o.addComponent(*type);
      ctx.setField("");
      readComponent(*target, cj, ctx);
    }
  }
  ctx.setField("");
  if (j.contains("active") && !j["active"].is_boolean()) ctx.error("'active' must be true or false");
}

// Returns null only when the entry is not a JSON object. The result is still off: the caller must
// set it active from `wanted` once it is ready.
SceneObject* ObjectLoader::loadObject(Engine& engine, Scene& scene, const Json& j, LoadContext& ctx,
                                      SceneObject* parent, ActiveFlags& wanted) {
  if (!j.is_object()) {
    ctx.error("an object must be written as {...}");
    return nullptr;
  }
  std::string name = j.value("name", std::string("Object"));
  ctx.setObject(name);
  ctx.setField("");
  // An unknown key is reported but does not stop the object, so a misspelt "postion" costs only
  // that value.
  for (auto& [key, value] : j.items()) {
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
      ctx.error("unknown object key '" + key + "'");
  }
  SceneObject* o = nullptr;
  bool templateActive = true;
  if (j.contains("template")) {
    std::string path = j["template"].is_string() ? j["template"].get<std::string>() : "";
    const SceneObject* tmpl = templateByName(path, ctx);
    // After this error a plain object is built below instead, so the entry's children and links to
    // it still work.
    if (!tmpl) {
      ctx.setField("template");
      ctx.error("unknown template '" + path + "'");
    } else {
      o = &engine.instantiateInactive(*tmpl, scene, parent, &templateActive);
      addPlacedParts(*o, ctx);
    }
  }
  if (!o) {
    o = &engine.createObjectIn(scene, name, parent);
    o->setActive(false);
  }
  // Authored values go in while the object is off, so its components start with them.
  if (!j.contains("active") || !j["active"].is_boolean()) {
    wanted[o->id().index] = templateActive;
  } else {
    wanted[o->id().index] = j["active"].get<bool>();
  }
  o->setName(name);
  ctx.addReferenceTarget(name, *o);
  if (j.contains("id")) {
    // A whole-number id is found only by a whole-number link; a text id is one more name.
    const Json& id = j["id"];
    // dump writes the number in decimal, so id 7 is registered as "7" among the ids, apart from
    // the names.
    if (id.is_number_integer()) ctx.addIdReferenceTarget(id.dump(), *o);
    else if (id.is_string()) ctx.addReferenceTarget(id.get<std::string>(), *o);
    else {
      ctx.setField("id");
      ctx.error("'id' must be a whole number or text, found " + jsonExcerpt(id));
      ctx.setField("");
    }
  }
  applyObjectValues(*o, j, ctx);
  if (j.contains("children")) {
    if (!j["children"].is_array()) ctx.error("'children' must be a list");
    else
      for (auto& child : j["children"]) {
        // The child's flag can be set at once because its parent is still off; the tree comes
        // alive when its root is switched on.
        if (SceneObject* c = loadObject(engine, scene, child, ctx, o, wanted)) c->setActive(wanted[c->id().index]);
      }
  }
  return o;
}

void ObjectLoader::loadObjects(Engine& engine, Scene& scene, const Json& objects, LoadContext& ctx,
                               SceneObject* parent) {
  if (!objects.is_array()) {
    ctx.error("'objects' must be a list");
    return;
  }
  ctx.setEngine(engine);
  ActiveFlags wanted;
  std::vector<SceneObject*> roots;
  for (auto& j : objects) {
    if (SceneObject* o = loadObject(engine, scene, j, ctx, parent, wanted)) roots.push_back(o);
  }
  // Must come after the loop, so a link may name an object further down the list, and before the
  // activation below, so components start with their links in place.
  ctx.resolveDeferred();
  for (SceneObject* o : roots) o->setActive(wanted[o->id().index]);
}

SceneObject* ObjectLoader::loadTree(Engine& engine, Scene& scene, const Json& object, LoadContext& ctx,
                                    SceneObject* parent) {
  ctx.setEngine(engine);
  ActiveFlags wanted;
  SceneObject* o = loadObject(engine, scene, object, ctx, parent, wanted);
  // Runs even when the tree could not be built, so that fixups already waiting in the context are
  // still carried out.
  ctx.resolveDeferred();
  if (o) o->setActive(wanted[o->id().index]);
  return o;
}

}  // namespace elf
