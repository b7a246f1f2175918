#pragma once
// What the level flow, the traps and the enemies ask of the hero, the in-level interface and the
// scene curtain, without knowing their classes: each of those components also implements the
// matching interface here, and the game session holds it as a Seam, so a destroyed one, or a
// component of another type, reads as none.
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "progress/game_help_ui.h"

namespace elf {

// The hero (PlayerController).
class LevelPlayer {
 public:
  virtual ~LevelPlayer() = default;
  // The last checkpoint touched, or none.
  virtual Transform* CheckPointTransform() = 0;
  // Where the next respawn happens (a checkpoint or a portal's exit).
  virtual void SetCheckPoint(Handle<SceneObject> point) = 0;
  // Respawns at `position` (world units); a negative `facing` makes the hero face left.
  virtual void Reset(Vec3 position, float facing) = 0;
  // Dies by `deathType` (the animation trigger, or "Wall" / "Enemy"); false when it is already
  // dead or has won.
  virtual bool Kill(const std::string& deathType) = 0;
  bool Kill() { return Kill("Death"); }
  // Drops into a hole and dies.
  virtual void Fall() = 0;
  // Bounces back the way it came and is briefly out of control.
  virtual void ChangeDirection(bool canChangeInverseDirection) = 0;
  // Stands idle and takes no more steering (the exit was reached).
  virtual void HoldStill() = 0;
  // Stops and plays the win animation.
  virtual void Winner() = 0;
  // Stops where it is (the level is being restarted).
  virtual void Stop() {}
};

// The in-level interface (PlayerUIController).
class LevelInterface {
 public:
  virtual ~LevelInterface() = default;
  virtual void ShowTimerText(const std::string& text) = 0;
  // Shows the help pages; `onClosed` runs when the player closes them.
  virtual void ShowGameHelp(const std::vector<GameHelpPage>& pages, Callback onClosed) = 0;
  virtual void ShowWinPopUp() = 0;
  // Where on screen (fractions of it, from the bottom left) the hero is framed once the level
  // is won, so the win screen leaves him in view.
  virtual Vec2 WinFocus() { return {0.5f, 0.5f}; }
};

// The curtain drawn over scene changes (LevelTransition).
class SceneCurtain {
 public:
  virtual ~SceneCurtain() = default;
  virtual void StartIn() = 0;   // the curtain closes
  virtual void StartOut() = 0;  // the curtain opens
};

// The live target of `id` as interface I, or none.
template <class I>
I* seamOf(ObjectId id) {
  return dynamic_cast<I*>(HandleTable::resolve(id));
}

// A component held for what it implements: reads as I only while the component lives and is
// an I. Anything may be put in; nothing reads as a type it is not. I may be an interface or a
// component class, and only needs to be complete where the seam is read.
template <class I>
class Seam {
 public:
  Seam() = default;
  explicit Seam(const Component* target) : id_(target ? target->id() : ObjectId{}) {}
  explicit Seam(const Component& target) : id_(target.id()) {}

  // Read every frame by traps, enemies and the interface: the cast is made again only when the
  // live target changes (an id reads as none once its target is gone, so a cached cast of a
  // live target stays right).
  I* get() const {
    Identified* target = HandleTable::resolve(id_);
    if (target != castOf_) {
      castOf_ = target;
      cast_ = dynamic_cast<I*>(target);
    }
    return cast_;
  }
  I* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  // The component behind the seam, whatever its type, while it lives and is an I.
  Component* component() const { return get() ? seamOf<Component>(id_) : nullptr; }
  // Is `c` the component held (a component only forgets itself, never another's entry)?
  bool holds(const Component& c) const { return id_ == c.id(); }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

 private:
  ObjectId id_;
  mutable Identified* castOf_ = nullptr;
  mutable I* cast_ = nullptr;
};

}  // namespace elf
