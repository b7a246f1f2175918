#pragma once
// Data-driven animation controllers, authored as data assets:
//   {"type": "AnimatorController", "defaultState": "Idle",
//    "parameters": [{"name": "Speed", "kind": "Float"}, {"name": "Death", "kind": "Trigger"}],
//    "states": [{"name": "Walk", "fps": 8, "loop": true, "frames": ["art/hero#walk_0", ...],
//                "events": [{"frame": 1, "call": "FootStep"}]}],
//    "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater",
//    "threshold": 0.1}]},
//                    {"from": "Any", "to": "Dead", "conditions": [{"parameter": "Death", "mode": "If"}]},
//                    {"from": "Dead", "to": "Gone", "hasExitTime": true, "exitTime": 1}]}
// A transition from "Any" is tried before the current state's own, each list in authored order.
#include <string>
#include <vector>

#include "platform/core/data_asset.h"
#include "platform/render/sprite.h"

namespace elf {

enum class AnimatorParameterKind { Float, Bool, Trigger };
ELF_ENUM_NAMES(AnimatorParameterKind, {AnimatorParameterKind::Float, "Float"}, {AnimatorParameterKind::Bool, "Bool"},
               {AnimatorParameterKind::Trigger, "Trigger"})

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
ELF_ENUM_NAMES(ConditionMode, {ConditionMode::If, "If"}, {ConditionMode::IfNot, "IfNot"},
               {ConditionMode::Greater, "Greater"}, {ConditionMode::Less, "Less"}, {ConditionMode::Equals, "Equals"},
               {ConditionMode::NotEqual, "NotEqual"})

struct AnimatorParameter {
  std::string name;
  AnimatorParameterKind kind = AnimatorParameterKind::Float;
  float defaultFloat = 0;
  bool defaultBool = false;
  static void describe(TypeBuilder<AnimatorParameter>& t);
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
  static void describe(TypeBuilder<AnimatorCondition>& t);
};

struct AnimatorTransition {
  std::string from;  // a state's name, or "Any"
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;                // normalized time of the state it leaves
  bool canTransitionToSelf = false;  // for "Any": may restart the state it is in
  static void describe(TypeBuilder<AnimatorTransition>& t);
};

struct AnimationEvent {
  int frame = 0;     // fires when this frame is reached
  std::string call;  // an operation of a component on the animated object
  static void describe(TypeBuilder<AnimationEvent>& t);
};

struct AnimatorState {
  std::string name;
  std::vector<Sprite> frames;
  float fps = 12;  // frames per second
  bool loop = true;
  float speed = 1;
  std::vector<AnimationEvent> events;
  float length() const { return fps > 0 && !frames.empty() ? float(frames.size()) / fps : 0.0f; }
  static void describe(TypeBuilder<AnimatorState>& t);
};

struct AnimatorController {
  std::string defaultState;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  int stateIndex(std::string_view name) const;      // -1 when unknown
  int parameterIndex(std::string_view name) const;  // -1 when unknown
  // Checks names between the parts: states, parameters and transitions that refer to them.
  void validate(LoadContext& ctx) const;
  static void describe(TypeBuilder<AnimatorController>& t);
};

}  // namespace elf
