#include "platform/core/scene_object.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace elf {

SceneObject::SceneObject(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)), transform_(*this) {
  engine.handles().enter(*this);
}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::parent() const {
  Transform* p = transform_.parent();
  return p ? &p->object() : nullptr;
}

bool SceneObject::parentActive() const {
  SceneObject* p = parent();
  return p ? p->activeInHierarchy_ : true;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

// Brings activeInHierarchy in line with the flags for the whole subtree first, then makes the
// enable or disable calls, parents first: a component being enabled already sees every object
// that is switching on with it as active.
void SceneObject::refreshActive() {
  std::vector<SceneObject*> changed;
  collectActiveChanges(changed);
  engine_->applyActiveChanges(changed);
}

void SceneObject::collectActiveChanges(std::vector<SceneObject*>& changed) {
  bool should = activeSelf_ && parentActive() && scene_->live() && !destroyPending_;
  if (should == activeInHierarchy_) return;
  activeInHierarchy_ = should;
  changed.push_back(this);
  for (Transform* c : transform_.children()) c->object().collectActiveChanges(changed);
}

void SceneObject::parentChanged(bool) {
  SceneObject* p = parent();
  if (p && p->scene_ != scene_) engine_->moveToScene(*this, *p->scene_);
  refreshActive();
}

Component& SceneObject::addComponent(const TypeInfo& type) {
  if (!type.createComponent) {
    log::error("OBJECT: '{}' cannot add {}: not a component that can be made", name_, type.name);
  }
  auto c = type.createComponent();
  Component& ref = *c;
  attach(std::move(c), type);
  return ref;
}

void SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  c->object_ = this;
  c->type_ = &type;
  engine_->handles().enter(*c);
  components_.push_back(std::move(c));
  engine_->componentAttached(*components_.back());
}

}  // namespace elf
