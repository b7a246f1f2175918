#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// World values are derived on demand from the parent chain (positions in world units, angles in
// degrees).
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_watcher.h"

namespace elf {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return *owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = q;
    touch();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

  // Inline for objects at the root, which is most of them: physics reads and writes these for
  // every moving body each step.
  Vec3 position() const { return parent_ ? positionUnderParent() : localPosition_; }
  void setPosition(Vec3 world) { parent_ ? setPositionUnderParent(world) : setLocalPosition(world); }
  Quat rotation() const;
  void setRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  Vec3 lossyScale() const;

  // Rotates by Euler angles (degrees) about this object's own axes, or about the world's.
  void rotate(Vec3 degrees, bool worldSpace = false);
  void translate(Vec3 delta) { setPosition(position() + delta); }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

  Transform* parent() const { return parent_; }
  // Re-parents, keeping the world position, rotation and scale when asked (as an editor does).
  void setParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& other) const;
  Transform& root();

  // Grows each time the local values change; physics uses it to see objects moved by code.
  uint32_t version() const { return version_; }

 private:
  void touch();
  Vec3 positionUnderParent() const;
  void setPositionUnderParent(Vec3 world);
  void detach();

  friend class SceneObject;  // keeps its watcher here, beside what a move touches

  // A body's position written back each physics step touches these alone: kept together, they
  // share a cache line.
  Transform* parent_ = nullptr;
  Vec3 localPosition_;
  uint32_t version_ = 0;
  ObjectWatcher* watcher_ = nullptr;
  std::vector<Transform*> children_;
  SceneObject* owner_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
};

}  // namespace elf
