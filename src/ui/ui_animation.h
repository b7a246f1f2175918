#pragma once
// A small animation controller for interface groups: named states that move the group's alpha
// and offset over a time, and call authored operations when they end (the curtain's "Out"
// hides the curtain). It runs only while enabled, so screens use its enabled flag as "already
// leaving". Unscaled time: menus and curtains move while the game is frozen.
#include <string>
#include <vector>

#include "level/authored_calls.h"
#include "platform/core/core.h"

namespace elf {

struct UiAnimationState {
  std::string name;
  float duration = 0.3f;  // seconds
  float fromAlpha = 1, toAlpha = 1;
  Vec2 fromOffset, toOffset;  // canvas units added to the authored anchored position
  std::vector<AuthoredCall> onEnd;
  static void describe(TypeBuilder<UiAnimationState>& t);
};

class UiAnimation : public Component {
 public:
  std::vector<UiAnimationState> states;
  std::string playOnEnable;  // state played whenever it is enabled; empty plays nothing

  // Plays a state by name from its start; an unknown name is logged and nothing moves.
  void Play(const std::string& state);
  const std::string& current() const { return current_; }
  bool playing() const { return playing_; }

  void onCreate() override;
  void onEnable() override;
  void onFrame() override;
  static void describe(TypeBuilder<UiAnimation>& t);

 private:
  void apply(const UiAnimationState& s, float t);
  std::string current_;
  float elapsed_ = 0;
  bool playing_ = false;
  Vec2 basePosition_;
  bool baseKnown_ = false;
};

}  // namespace elf
