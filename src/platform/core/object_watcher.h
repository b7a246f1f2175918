#pragma once
// Hears of an object's moves and layer changes as they happen, so a system can follow the few
// objects that changed instead of looking at every one of them each step. One per object at most
// (the physics world, for objects with colliders or bodies).

namespace elf {

class SceneObject;

class ObjectWatcher {
 public:
  // Its transform, or a parent's, was set.
  virtual void objectMoved(SceneObject& object) = 0;
  virtual void objectLayerChanged(SceneObject& object) = 0;

 protected:
  ~ObjectWatcher() = default;
};

}  // namespace elf
