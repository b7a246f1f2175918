#pragma once
// Builds scene objects from their authored JSON form:
//   {"name": "Coin", "id": "coin1", "active": true, "layer": "Object", "position": [1, 2],
//    "rotation": 90, "scale": [1, 1], "template": "Hazards/Coin",
//    "components": [{"type": "Coin", "value": 2}], "children": [...]}
// "rotation" is degrees about z, or [x, y, z] Euler degrees. Errors name the file, the object
// and the field; the object is still built with its defaults where a value was wrong.
#include <functional>
#include <map>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/load_context.h"

namespace elf {

class ObjectLoader {
 public:
  // A template by its content name, from the content of the engine `ctx` loads for.
  static const SceneObject* templateByName(const std::string& path, LoadContext& ctx);

  // These load for `engine`: `ctx` looks up templates, layers and assets in its content.
  // Builds every object of `objects` (a list) into `scene`, then resolves references.
  static void loadObjects(Engine& engine, Scene& scene, const Json& objects, LoadContext& ctx,
                          SceneObject* parent = nullptr);
  // Builds one object tree and resolves its references.
  static SceneObject* loadTree(Engine& engine, Scene& scene, const Json& object, LoadContext& ctx,
                               SceneObject* parent = nullptr);
  // Applies authored overrides to an existing object (a placed template): transform values,
  // and fields of its components by type.
  static void applyObjectValues(SceneObject& object, const Json& j, LoadContext& ctx);
  static void readComponent(Component& c, const Json& j, LoadContext& ctx);

 private:
  using ActiveFlags = std::map<uint32_t, bool>;  // object slot -> authored active flag
  static SceneObject* loadObject(Engine& engine, Scene& scene, const Json& object, LoadContext& ctx,
                                 SceneObject* parent, ActiveFlags& wanted);
};

}  // namespace elf
