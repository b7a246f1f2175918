/*
 * Maps the controller's parts to named fields, looks up states and parameters by name, and checks
 * a loaded controller for broken references. The parts refer to each other by name, and the
 * Animator turns those names into indexes while it runs. validate() uses the same two lookups, so
 * a name it accepts is one the Animator will find.
 */
#include "platform/render/animator_controller.h"

namespace elf {

// These strings are the keys that authored assets use, here and in the describe() methods below,
// so renaming one means changing the assets too.
void AnimatorParameter::describe(TypeBuilder<AnimatorParameter>& t) {
  t.field("name", &AnimatorParameter::name)
      .field("kind", &AnimatorParameter::kind)
      .field("defaultFloat", &AnimatorParameter::defaultFloat)
      .field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorCondition::describe(TypeBuilder<AnimatorCondition>& t) {
  t.field("parameter", &AnimatorCondition::parameter)
      .field("mode", &AnimatorCondition::mode)
      .field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::describe(TypeBuilder<AnimatorTransition>& t) {
  t.field("from", &AnimatorTransition::from)
      .field("to", &AnimatorTransition::to)
      .field("conditions", &AnimatorTransition::conditions)
      .field("hasExitTime", &AnimatorTransition::hasExitTime)
      .field("exitTime", &AnimatorTransition::exitTime)
      .field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void AnimationEvent::describe(TypeBuilder<AnimationEvent>& t) {
  t.field("frame", &AnimationEvent::frame).field("call", &AnimationEvent::call);
}

void AnimatorState::describe(TypeBuilder<AnimatorState>& t) {
  t.field("name", &AnimatorState::name)
      .field("frames", &AnimatorState::frames)
      .field("fps", &AnimatorState::fps)
      .field("loop", &AnimatorState::loop)
      .field("speed", &AnimatorState::speed)
      .field("events", &AnimatorState::events);
}

void AnimatorController::describe(TypeBuilder<AnimatorController>& t) {
  t.field("defaultState", &AnimatorController::defaultState)
      .field("parameters", &AnimatorController::parameters)
      .field("states", &AnimatorController::states)
      .field("transitions", &AnimatorController::transitions);
}

// Exact, case-sensitive search; of two states with the same name the first is found.
int AnimatorController::stateIndex(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return int(i);
  }
  return -1;
}

int AnimatorController::parameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return int(i);
  }
  return -1;
}

// Goes on after an error, so one load can report several problems. setField() is called before
// each group of checks to say which entry the messages belong to.
void AnimatorController::validate(LoadContext& ctx) const {
  if (states.empty()) ctx.error("a controller needs at least one state");
  if (!defaultState.empty() && stateIndex(defaultState) < 0) {
    ctx.setField("defaultState");
    ctx.error("no state '" + defaultState + "'");
  }
  for (size_t i = 0; i < states.size(); ++i) {
    ctx.setField("states[" + std::to_string(i) + "]");
    const AnimatorState& s = states[i];
    if (s.frames.empty()) ctx.error("state '" + s.name + "' has no frames");
    if (s.fps < 0) ctx.error("state '" + s.name + "': fps must not be negative");
    for (auto& e : s.events) {
      // A state with 4 frames accepts events at 0 to 3. The negative test comes first because the
      // cast would turn -1 into a huge number.
      if (e.frame < 0 || size_t(e.frame) >= s.frames.size())
        ctx.error("state '" + s.name + "': event '" + e.call + "' at frame " + std::to_string(e.frame) +
                  ", which the state does not have");
    }
  }
  for (size_t i = 0; i < transitions.size(); ++i) {
    ctx.setField("transitions[" + std::to_string(i) + "]");
    const AnimatorTransition& t = transitions[i];
    if (t.from != "Any" && stateIndex(t.from) < 0) ctx.error("from unknown state '" + t.from + "'");
    if (stateIndex(t.to) < 0) ctx.error("to unknown state '" + t.to + "'");
    if (t.conditions.empty() && !t.hasExitTime) ctx.error("needs conditions or an exit time, or it fires every frame");
    for (auto& c : t.conditions) {
      int p = parameterIndex(c.parameter);
      if (p < 0) {
        ctx.error("unknown parameter '" + c.parameter + "'");
        // Without an index the kind check below has nothing to look at.
        continue;
      }
      // Threshold modes go with Float, If and IfNot with Bool or Trigger: Greater on a Float
      // passes, If on a Float is an error. The Animator keeps a number and a flag per parameter
      // and its setters write only the one that fits the kind, so a mismatched condition would
      // test a value that stays at its default.
      bool numeric = c.mode == ConditionMode::Greater || c.mode == ConditionMode::Less ||
                     c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual;
      if (numeric != (parameters[size_t(p)].kind == AnimatorParameterKind::Float))
        ctx.error("condition on '" + c.parameter + "' does not suit its kind");
    }
  }
  // Clears the last transition's path, so later messages are not pinned to it.
  ctx.setField("");
}

ELF_REGISTER(AnimatorParameter)
ELF_REGISTER(AnimatorCondition)
ELF_REGISTER(AnimatorTransition)
ELF_REGISTER(AnimationEvent)
ELF_REGISTER(AnimatorState)
ELF_REGISTER(AnimatorController)
[[maybe_unused]] static const bool elf_validated_controller = registerAssetValidator<AnimatorController>();

}  // namespace elf
