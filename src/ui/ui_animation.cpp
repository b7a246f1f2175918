/*
 * Moves an interface group's alpha and position through a named state. Play chooses the state,
 * restarts the clock and shows its first pose at once; onFrame then advances it and runs its end
 * calls. Poses are computed from the position noted in onCreate, so repeated plays do not drift.
 */
#include "ui/ui_animation.h"

#include "platform/ui/ui.h"

namespace elf {

ELF_REGISTER(UiAnimationState)
ELF_REGISTER(UiAnimation)

void UiAnimationState::describe(TypeBuilder<UiAnimationState>& t) {
  t.field("name", &UiAnimationState::name)
      .field("duration", &UiAnimationState::duration)
      .field("fromAlpha", &UiAnimationState::fromAlpha)
      .field("toAlpha", &UiAnimationState::toAlpha)
      .field("fromOffset", &UiAnimationState::fromOffset)
      .field("toOffset", &UiAnimationState::toOffset)
      .field("onEnd", &UiAnimationState::onEnd);
}

void UiAnimation::describe(TypeBuilder<UiAnimation>& t) {
  t.field("states", &UiAnimation::states).field("playOnEnable", &UiAnimation::playOnEnable);
}

void UiAnimation::onCreate() {
  if (auto* r = getComponent<RectTransform>()) basePosition_ = r->anchoredPosition, baseKnown_ = true;
}

void UiAnimation::onEnable() {
  if (!playOnEnable.empty()) Play(playOnEnable);
}

void UiAnimation::Play(const std::string& state) {
  for (const UiAnimationState& s : states) {
    if (s.name != state) continue;
    current_ = state;
    elapsed_ = 0;
    playing_ = true;
    apply(s, 0);
    return;
  }
  log::warning("UI: '{}' has no animation state '{}'", name(), state);
}

void UiAnimation::apply(const UiAnimationState& s, float t) {
  if (auto* g = getComponent<CanvasGroup>()) g->alpha = lerp(s.fromAlpha, s.toAlpha, t);
  if (auto* r = getComponent<RectTransform>(); r && baseKnown_) {
    // Moving from offset (0, -100) to (0, 0), t = 0.25 puts the group 75 units below its base
    // position.
    r->anchoredPosition = basePosition_ + s.fromOffset + (s.toOffset - s.fromOffset) * t;
  }
}

void UiAnimation::onFrame() {
  if (!playing_) return;
  const UiAnimationState* s = nullptr;
  for (const UiAnimationState& st : states) {
    if (st.name == current_) s = &st;
  }
  // The state is looked up by name each frame because the list may change during play; if it has
  // gone, the animation stops without running end calls.
  if (!s) {
    playing_ = false;
    return;
  }
  elapsed_ += engine().time().unscaledDeltaTime();
  // A duration of zero or less finishes on the first frame and avoids the division.
  float t = s->duration > 0 ? clamp01(elapsed_ / s->duration) : 1.0f;
  apply(*s, t);
  if (t < 1) return;
  // Cleared before the calls, so one that plays another state is not stopped again.
  playing_ = false;
  std::vector<AuthoredCall> calls = s->onEnd;  // a call may replace this object's states
  invokeAll(calls);
}

}  // namespace elf
