#pragma once
// Services that take part in the frame (input, physics, animation, rendering, audio) implement
// the points they need; the engine calls them in the documented frame order.
namespace elf {

class Engine;
class SceneObject;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void pollInput(Engine&) {}     // 1
  virtual void physicsStep(Engine&) {}   // 2, after components' physics steps and waits
  virtual void animate(Engine&) {}       // 6
  virtual void lateFrame(Engine&) {}     // 7, after components' late steps (camera follow)
  virtual void render(Engine&) {}        // 7
  virtual void endFrame(Engine&) {}      // 9, after removals and a scene change
  virtual void sceneChanged(Engine&) {}  // a new scene became active
};

}  // namespace elf
