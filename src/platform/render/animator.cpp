/*
 * Runs a sprite state machine: each advance() moves the clip time, calls the events passed on the
 * way, takes at most one transition and puts the resulting frame on the object's SpriteRenderer.
 * rebind() pins the controller in bound_ and builds values_ in step with its parameters, so one
 * index serves both lists. Each new state comes in through enter(), which sets the time and marks
 * the events of its first moment as due.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/render/animation_system.h"

namespace elf {
namespace {
const std::string kNoState;
constexpr float kEps = 1e-5f;
}  // namespace

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("controller", &Animator::controller).field("speed", &Animator::speed);
}

void Animator::onCreate() { rebind(); }

// Re-enabling carries on from the old state and time, unless the controller was swapped meanwhile.
void Animator::onEnable() {
  if (bound_ != controller) rebind();
  engine().service<AnimationSystem>().add(*this);
}

void Animator::onDisable() {
  if (auto* s = engine().findService<AnimationSystem>()) s->remove(*this);
}

// The renderer is looked up before enter(), which shows a frame at once. Without a controller
// state_ stays -1, and an unknown default state falls back to state 0.
void Animator::rebind() {
  bound_ = controller;
  renderer_ = getComponent<SpriteRenderer>();
  values_.clear();
  state_ = -1;
  if (!bound_) return;
  for (auto& p : bound_->parameters) values_.push_back({p.defaultFloat, p.defaultBool});
  int start = bound_->defaultState.empty() ? 0 : bound_->stateIndex(bound_->defaultState);
  enter(start < 0 ? 0 : start, 0);
}

// The upper bound matters for a controller with no states, where rebind() still enters index 0.
const AnimatorState* Animator::state() const {
  return bound_ && state_ >= 0 && size_t(state_) < bound_->states.size() ? &bound_->states[size_t(state_)] : nullptr;
}

const std::string& Animator::currentState() const {
  const AnimatorState* s = state();
  return s ? s->name : kNoState;
}

float Animator::normalizedTime() const {
  const AnimatorState* s = state();
  return s && s->length() > 0 ? time_ / s->length() : 0.0f;
}

int Animator::parameter(std::string_view name, AnimatorParameterKind kind) const {
  int i = bound_ ? bound_->parameterIndex(name) : -1;
  if (i < 0 || bound_->parameters[size_t(i)].kind != kind) {
    // Said once per name: callers set parameters every frame.
    if (warned_.insert(std::string(name)).second)
      log::warning("ANIMATION: '{}' has no {} parameter '{}'", this->name(), enumName(kind), name);
    return -1;
  }
  return i;
}

void Animator::setFloat(std::string_view n, float v) {
  if (int i = parameter(n, AnimatorParameterKind::Float); i >= 0) values_[size_t(i)].f = v;
}
float Animator::getFloat(std::string_view n) const {
  int i = parameter(n, AnimatorParameterKind::Float);
  return i >= 0 ? values_[size_t(i)].f : 0.0f;
}
void Animator::setBool(std::string_view n, bool v) {
  if (int i = parameter(n, AnimatorParameterKind::Bool); i >= 0) values_[size_t(i)].b = v;
}
bool Animator::getBool(std::string_view n) const {
  int i = parameter(n, AnimatorParameterKind::Bool);
  return i >= 0 && values_[size_t(i)].b;
}
void Animator::setTrigger(std::string_view n) {
  if (int i = parameter(n, AnimatorParameterKind::Trigger); i >= 0) values_[size_t(i)].b = true;
}
void Animator::resetTrigger(std::string_view n) {
  if (int i = parameter(n, AnimatorParameterKind::Trigger); i >= 0) values_[size_t(i)].b = false;
}

void Animator::play(std::string_view name, int layer, float normalizedTime) {
  if (layer > 0) log::warning("ANIMATION: '{}': there is no layer {}", this->name(), layer);
  int i = bound_ ? bound_->stateIndex(name) : -1;
  if (i < 0) {
    log::warning("ANIMATION: '{}' has no state '{}'", this->name(), name);
    return;
  }
  const AnimatorState& s = bound_->states[size_t(i)];
  enter(i, std::max(0.0f, normalizedTime) * s.length());
  // enter() clears atEnd_ and shows a frame, so the flag is set after it and the frame shown
  // again. Without the flag a loop played at 1 would wrap to frame 0.
  atEnd_ = normalizedTime >= 1;
  show();
}

void Animator::enter(int state, float time) {
  state_ = state;
  time_ = time;
  atEnd_ = false;
  starting_ = true;
  show();
}

int Animator::frameAt(float time) const {
  const AnimatorState* s = state();
  if (!s || s->frames.empty()) return 0;
  int n = int(s->frames.size());
  if (atEnd_) return n - 1;
  int f = int(std::floor(time * s->fps + kEps));
  // With 4 frames at 8 fps, 0.75 s gives f = 6: a loop shows frame 2, a one-shot stays on 3. The
  // second modulo brings a negative f into range, -1 becoming 3.
  return s->loop ? ((f % n) + n) % n : std::clamp(f, 0, n - 1);
}

void Animator::show() {
  frame_ = frameAt(time_);
  const AnimatorState* s = state();
  if (renderer_ && s && !s->frames.empty()) renderer_->sprite = s->frames[size_t(frame_)];
}

// The conditions must all hold together. An unknown parameter fails the transition, which lets
// tryTransitions() use the index unchecked.
bool Animator::conditionsHold(const AnimatorTransition& t, float normalized) const {
  if (t.hasExitTime && normalized + kEps < t.exitTime) return false;
  for (auto& c : t.conditions) {
    int i = bound_->parameterIndex(c.parameter);
    if (i < 0) return false;
    const Value& v = values_[size_t(i)];
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If:
        ok = v.b;
        break;
      case ConditionMode::IfNot:
        ok = !v.b;
        break;
      case ConditionMode::Greater:
        ok = v.f > c.threshold;
        break;
      case ConditionMode::Less:
        ok = v.f < c.threshold;
        break;
      case ConditionMode::Equals:
        ok = v.f == c.threshold;
        break;
      case ConditionMode::NotEqual:
        ok = v.f != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::tryTransitions() {
  const std::string& current = currentState();
  float normalized = normalizedTime();
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& t : bound_->transitions) {
      bool fromAny = t.from == "Any";
      if ((pass == 0) != fromAny || (!fromAny && t.from != current)) continue;
      if (fromAny && t.to == current && !t.canTransitionToSelf) continue;
      if (!conditionsHold(t, normalized)) continue;
      // Reached only once the whole transition holds, so a failed attempt leaves its triggers set.
      for (auto& c : t.conditions) {  // a trigger is used up by the transition it fires
        int i = bound_->parameterIndex(c.parameter);
        if (bound_->parameters[size_t(i)].kind == AnimatorParameterKind::Trigger) values_[size_t(i)].b = false;
      }
      enter(bound_->stateIndex(t.to), 0);
      return true;
    }
  }
  return false;
}

void Animator::callEvent(const std::string& operation) {
  bool found = false;
  // The size is read again on each turn because a called operation may change the component list.
  // A disabled component counts as found, so it is passed over without an error.
  for (size_t i = 0; i < object().components().size(); ++i) {
    Component* c = object().components()[i].get();
    if (!c->type().operation(operation)) continue;
    found = true;
    if (c->isActiveAndEnabled()) c->call(operation);
  }
  if (!found && warned_.insert("event:" + operation).second)
    log::error("ANIMATION: '{}': no component has the operation '{}' that state '{}' calls", name(), operation,
               currentState());
}

// Covers the time after `from` up to `to`; includeFrom also takes an event exactly at `from`, as a
// state's first moment needs.
void Animator::fireEvents(float from, float to, bool includeFrom) {
  const AnimatorState* s = state();
  if (!s || s->events.empty() || s->fps <= 0) return;
  float length = s->length();
  int entered = state_;
  auto before = [&](float t) { return includeFrom ? t < from - kEps : t <= from + kEps; };
  for (auto& e : s->events) {
    float t = e.frame / s->fps;
    if (s->loop && length > 0) {
      // Moves t to the first occurrence in the window. With a 0.5 s loop and an event at 0.125 s,
      // going from 0.6 to 1.2 starts at 0.625, then fires again at 1.125.
      t += std::floor((from - t) / length) * length;
      while (before(t)) t += length;
    } else if (before(t)) {
      continue;
    }
    // A long frame may pass a looping clip's event more than once.
    for (; t <= to + kEps; t += length) {
      callEvent(e.call);
      if (state_ != entered) return;  // the event switched state
      if (!s->loop || length <= 0) break;
    }
  }
}

void Animator::advance(float seconds) {
  if (!bound_ || !state()) return;
  const AnimatorState* s = state();
  int was = state_;
  float before = time_;
  float after = before + seconds * speed * s->speed;
  // A one-shot stops at its length, so an exit time of 1 can hold and its past events do not fire
  // again.
  if (!s->loop) after = std::min(after, s->length());
  atEnd_ = false;
  time_ = after;
  fireEvents(before, after, starting_);
  starting_ = false;
  // Transitions are tried only if no event changed the state. The new state's events at time 0
  // fire in this same update, and starting_ is cleared so the next one does not repeat them.
  if (state_ == was && tryTransitions()) {
    fireEvents(0, 0, true);
    starting_ = false;
  }
  show();
}

ELF_REGISTER(Animator)

}  // namespace elf
