#pragma once
// Runs an AnimatorController on its object, showing frames on the SpriteRenderer of the same
// object and calling clip events. AnimationSystem advances it while it is enabled.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/render/animator_controller.h"
#include "platform/render/sprite_renderer.h"

namespace elf {

class Animator : public Component {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1;

  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);

  // Jumps to a state at once, at `normalizedTime` (0 start, 1 end) of it. `layer` is accepted
  // for callers written against layered controllers: there is one layer, and -1 or 0 name it.
  void play(std::string_view state, int layer = -1, float normalizedTime = 0);
  // Back to the default state and parameter values, as when first enabled.
  void rebind();
  const std::string& currentState() const;
  bool isInState(std::string_view state) const { return currentState() == state; }
  float normalizedTime() const;
  int currentFrame() const { return frame_; }

  // One update of `seconds`: transitions, time, events, then the frame shown.
  void advance(float seconds);

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  static void describe(TypeBuilder<Animator>& t);

 private:
  struct Value {
    float f = 0;
    bool b = false;
  };
  const AnimatorState* state() const;
  int parameter(std::string_view name, AnimatorParameterKind kind) const;
  bool conditionsHold(const AnimatorTransition& t, float normalized) const;
  bool tryTransitions();
  void enter(int state, float time);
  void fireEvents(float from, float to, bool includeFrom);
  void callEvent(const std::string& operation);
  void show();
  int frameAt(float time) const;

  std::shared_ptr<AnimatorController> bound_;
  std::vector<Value> values_;
  int state_ = -1;
  float time_ = 0;
  int frame_ = 0;
  bool atEnd_ = false;     // shown at the very end by play(..., 1)
  bool starting_ = false;  // events at the state's first moment are still due
  mutable std::set<std::string> warned_;
  SpriteRenderer* renderer_ = nullptr;
};

}  // namespace elf
