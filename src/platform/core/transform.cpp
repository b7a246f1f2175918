/*
 * Derives world position, rotation and scale from local values by recursing up through the
 * parents, and turns world values into local ones with the inverse steps. parent_ and children_
 * mirror each other, so setParent and detach change both sides. Changes travel the other way:
 * touch goes down the whole subtree, telling the watchers.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace elf {

void Transform::touch() {
  ++version_;
  if (watcher_) watcher_->objectMoved(*owner_);
  for (Transform* c : children_) c->touch();
}

// Needs a parent, as does the setter below.
Vec3 Transform::positionUnderParent() const { return parent_->transformPoint(localPosition_); }

void Transform::setPositionUnderParent(Vec3 world) { setLocalPosition(parent_->inverseTransformPoint(world)); }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::setRotation(Quat world) { setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world); }

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale().scaled(localScale_) : localScale_; }

void Transform::rotate(Vec3 degrees, bool worldSpace) {
  Quat q = Quat::euler(degrees);
  if (worldSpace) {
    // Multiplying on the left turns about the world's axes, on the right about the object's own.
    setRotation(q * rotation());
  } else {
    setLocalRotation(localRotation_ * q);
  }
}

Vec3 Transform::transformPoint(Vec3 local) const {
  // Scale, then rotate, then move: at x = 1 with scale 2 and no rotation, local x = 3 gives 7.
  Vec3 p = localPosition_ + localRotation_ * local.scaled(localScale_);
  return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
  Vec3 r = localRotation_.inverse() * (p - localPosition_);
  // An axis scaled to zero cannot be undone and yields 0.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(r.x, localScale_.x), safeDiv(r.y, localScale_.y), safeDiv(r.z, localScale_.z)};
}

void Transform::detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  // A parent from the object's own subtree would close a loop, and the walks up the parents would
  // not end.
  if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
  // Read before detach(), while the old parent still counts.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  bool wasActive = owner_->activeInHierarchy();
  detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    // World scale 6 under a parent of scale 2 becomes local 3; where the parent's scale is 0, the
    // world figure is taken as it is.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    setLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  } else {
    touch();
  }
  // Comes last because it reads the new parent to settle the scene and active state.
  owner_->parentChanged(wasActive);
}

// Follows names through direct children, the first match winning: "a/b" looks for "a" here, then
// "b" under it. An empty path gives null, not this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_) {
      if (c->object().name() == part) {
        next = c;
        break;
      }
    }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

// Also true for the transform itself.
bool Transform::isChildOf(const Transform& other) const {
  for (const Transform* p = this; p; p = p->parent_) {
    if (p == &other) return true;
  }
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace elf
