#pragma once
// A thing in a scene: a name, a physics layer, an active flag, a transform and components.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace elf {

class Scene;
class Engine;

namespace detail {
// A component as a T, or none. dynamic_cast compares type names on its way, which lookups made
// every frame (a button asking for the groups above it) paid again and again; whether a
// component type is a T never changes, so it is found once per type and kept. Type infos live
// for the whole run, so their addresses name the types.
template <class T>
T* componentAs(Component* c) {
  static std::vector<std::pair<const TypeInfo*, bool>> known;
  const TypeInfo* type = &c->type();
  for (const auto& [t, isT] : known) {
    if (t != type) continue;
    if (!isT) return nullptr;
    // An interface beside Component (IHit) lies at an offset only the cast knows; it no longer
    // fails here, which is the dear part.
    if constexpr (std::is_base_of_v<Component, T> && requires { static_cast<T*>(c); }) return static_cast<T*>(c);
    else return dynamic_cast<T*>(c);
  }
  T* found = dynamic_cast<T*>(c);
  known.emplace_back(type, found != nullptr);
  return found;
}
}  // namespace detail

class SceneObject : public Identified {
 public:
  SceneObject(Engine& engine, Scene& scene, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    if (transform_.watcher_) transform_.watcher_->objectLayerChanged(*this);
  }
  ObjectWatcher* watcher() const { return transform_.watcher_; }
  void setWatcher(ObjectWatcher* watcher) { transform_.watcher_ = watcher; }
  // The name of the template this object was cloned from, if any (pools key on it).
  const std::string& templateName() const { return templateName_; }
  void setTemplateName(std::string name) { templateName_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Switches the object on or off; children follow unless they are off themselves.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  SceneObject* parent() const;
  Engine& engine() const { return *engine_; }
  Scene& scene() const { return *scene_; }
  bool destroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c), typeInfo<T>());
    return ref;
  }
  // Adds a component of a type known by name only (content loading).
  Component& addComponent(const TypeInfo& type);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_) {
      if (auto* t = detail::componentAs<T>(c.get()); t && !c->destroyed_) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (auto* t = detail::componentAs<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    return out;
  }
  // This object's and its children's, depth first; inactive children only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children()) {
      if (T* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent()) {
      if (T* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }

  // Engine side.
  void parentChanged(bool wasActiveInHierarchy);
  void refreshActive();
  // Sets the flags of this subtree, listing the objects that changed (parents first).
  void collectActiveChanges(std::vector<SceneObject*>& changed);

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* c : transform_.children()) c->object().collectInChildren(out, includeInactive);
  }
  void attach(std::unique_ptr<Component> c, const TypeInfo& type);
  bool parentActive() const;

  Engine* engine_;
  Scene* scene_;
  std::string name_;
  std::string templateName_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}

}  // namespace elf
