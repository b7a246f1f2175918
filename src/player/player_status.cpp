// The hero's status-effect slot and its footsteps.
#include <array>
#include <string_view>

#include "platform/render/sprite_renderer.h"
#include "platform/render/tile_grid.h"
#include "platform/ui/ui_image.h"
#include "player/hit_effect.h"
#include "player/player_controller.h"
#include "player/player_sound_controller.h"

namespace elf {

// Puts an effect in the slot, replacing the one running. Returns false when nothing was applied,
// or when the effect is a killing one and the death itself is refused, as for a hero already dead.
bool PlayerController::Kill(std::shared_ptr<HitEffect> effect) {
  if (!effect || heldAtExit_) return false;
  // The old effect finishes before the new one starts, so what it undoes cannot overwrite what the
  // new one sets. This also holds when the same asset is applied again.
  if (hitEffect_) hitEffect_->OnFinish();  // the canvas stays up for the new one
  hitEffect_ = effect;
  SetIcon();
  SetSlider(1);
  currentHitEffectTime_ = 0;
  effect->OnStart();
  ShowCanvas(true);
  // The death overload clears the slot through RemoveHitEffect, so a killing effect is started and
  // finished within this call.
  if (effect->Kill) return Kill(effect->DeathType);
  return true;
}

// Runs at the top of onFrame, before its checks for death and lost control, so an effect keeps
// counting down while the hero cannot be steered.
void PlayerController::UpdateHitEffect() {
  if (!hitEffect_) return;
  currentHitEffectTime_ += engine().time().deltaTime();
  float duration = hitEffect_->Duration;
  // The bar shows the share left: 0.5 s into a 2 s effect gives (2 - 0.5) / 2 = 0.75. The test on
  // duration avoids dividing by zero.
  SetSlider(duration > 0 ? (duration - currentHitEffectTime_) / duration : 0);
  if (currentHitEffectTime_ > duration) RemoveHitEffect();
  else hitEffect_->OnUpdate();
}

void PlayerController::RemoveHitEffect() {
  ShowCanvas(false);
  // The slot is emptied before OnFinish, so code reached from there sees no active effect, while
  // the local pointer keeps the object alive until it is done.
  std::shared_ptr<HitEffect> ending = std::move(hitEffect_);
  hitEffect_.reset();
  if (ending) ending->OnFinish();
}

void PlayerController::ShowCanvas(bool shown) {
  if (SceneObject* c = Canvas.get()) c->setActive(shown);
}

// The icon and the bar may be interface images or plain sprites above the hero.
void PlayerController::SetIcon() {
  SceneObject* o = HitEffectImage.get();
  if (!o) return;
  if (UiImage* image = o->getComponent<UiImage>()) image->sprite = hitEffect_->Icon;
  else if (SpriteRenderer* r = o->getComponent<SpriteRenderer>()) r->sprite = hitEffect_->Icon;
}

void PlayerController::SetSlider(float fill) {
  SceneObject* o = HitEffectSlider.get();
  if (!o) return;
  // The frame that ends an effect overshoots: 2.1 s into 2 s gives -0.05, which would mirror a
  // sprite bar scaled by it.
  fill = fill < 0 ? 0 : fill > 1 ? 1 : fill;
  if (UiImage* image = o->getComponent<UiImage>()) {
    image->filled = true;
    image->fillAmount = fill;
  } else {
    Vec3 s = o->transform().localScale();
    o->transform().setLocalScale({fill, s.y, s.z});
  }
}

// Called by the walking animation at each step: one sound per 0.3 s of real time, and a dust or
// splash mark, also at most one per 0.3 s unless the floor changed.
void PlayerController::FootStep() {
  double now = engine().time().realTime();
  // Real time, so the gap between steps does not stretch or shrink with game speed.
  if (now <= nextFootStep) return;
  nextFootStep = now + 0.3;
  if (PlayerSoundController* sc = soundController.get()) sc->PlayFootStep(currentTile_);
  std::string n = currentTile_ ? currentTile_->name : std::string();
  if (now <= nextFootStepEffect_ && n == lastFootStepTile_) return;
  lastFootStepTile_ = n;
  nextFootStepEffect_ = now + 0.3;
  PlaceFootStepEffect(n);
}

// Gives the position in FootStepsEffects, so the authored order of that list must match these
// numbers; -1 means the floor leaves no mark.
static int footStepEffectIndex(const std::string& n) {
  auto is = [&n](std::initializer_list<std::string_view> names) {
    for (std::string_view s : names)
      if (n == s) return true;
    return false;
  };
  if (is({"grass_rule_set", "earth_type"})) return 0;
  if (is({"grass_type", "grass_tileset_70", "grass_tileset_71"})) return 1;
  if (is({"flowers_animated"})) return 2;
  if (is({"water_type", "water_tile"})) return 3;
  // The prefix takes in house tiles that are not listed, such as "house_2".
  if (is({"rock_type", "house_4"}) || n.rfind("house", 0) == 0) return 4;
  return -1;
}

void PlayerController::PlaceFootStepEffect(const std::string& tile) {
  int index = footStepEffectIndex(tile);
  if (index < 0) return;
  // A short list or an unset entry ends in the warning below instead of an out-of-range read.
  SceneObject* effect = size_t(index) < FootStepsEffects.size() ? FootStepsEffects[size_t(index)].get() : nullptr;
  if (!effect) {
    log::warning("PLAYER: no footstep effect {} for the floor '{}'", index, tile);
    return;
  }
  Vec3 at = transform().position() - transform().up() * 0.3f;
  SceneObject& copy = engine().instantiate(*effect, at);
  // Switched on explicitly, so an original kept inactive still gives a visible mark.
  copy.setActive(true);
}

}  // namespace elf
