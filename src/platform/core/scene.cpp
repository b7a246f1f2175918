/*
 * Keeps a scene's objects in one owning list and looks up scene builders by name.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace elf {

Scene::~Scene() {
  // Children first, so no transform outlives the parent it points at.
  while (!objects_.empty()) objects_.pop_back();
}

std::vector<SceneObject*> Scene::roots() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_) {
    if (!o->transform().parent()) out.push_back(o.get());
  }
  return out;
}

SceneObject& Scene::adopt(std::unique_ptr<SceneObject> object) {
  object->scene_ = this;
  objects_.push_back(std::move(object));
  return *objects_.back();
}

// Hands ownership to the caller, or null if the object is not in this scene. Erasing keeps the
// order of the rest, which the destructor relies on.
std::unique_ptr<SceneObject> Scene::release(SceneObject& object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == &object; });
  if (it == objects_.end()) return nullptr;
  auto owned = std::move(*it);
  objects_.erase(it);
  return owned;
}

// A builder added under the name wins; otherwise resolvers are asked in the order added, until one
// answers.
std::optional<SceneBuilder> SceneCatalog::find(const std::string& name) const {
  if (auto it = builders_.find(name); it != builders_.end()) return it->second;
  for (auto& r : resolvers_) {
    if (auto b = r(name)) return b;
  }
  return std::nullopt;
}

}  // namespace elf
