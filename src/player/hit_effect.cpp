/*
 * Applies timed effects to the active player: OnStart changes a field of the controller and
 * OnFinish puts back a fixed normal value, not the one found at the start. Confusion and stun also
 * hang a copy of a prop on the player through PropEffect, which remembers it in clone. Every step
 * looks the player up again and copes with there being none.
 */
#include "player/hit_effect.h"

#include "level/level.h"
#include "player/player_controller.h"

namespace elf {

void HitEffect::describe(TypeBuilder<HitEffect>& t) {
  t.field("Name", &HitEffect::Name)
      .field("Duration", &HitEffect::Duration)
      .field("Kill", &HitEffect::Kill)
      .field("DeathType", &HitEffect::DeathType)
      .field("Icon", &HitEffect::Icon);
}

// Without a player or a prop to copy it returns early and leaves an earlier clone in place.
void PropEffect::PlaceProp(const Handle<SceneObject>& prop) {
  PlayerController* hero = PlayerController::Active();
  SceneObject* original = prop.get();
  if (!hero || !original) return;
  // The asset is shared: a second application replaces the first one's prop.
  DestroyProp();
  Transform& at = hero->transform();
  // The offset follows the player's own up direction, so the prop stays over the head when the
  // player is tilted.
  SceneObject& copy = hero->engine().instantiate(*original, at.position() + at.up() * 1.2f);
  copy.transform().setParent(&at, true);
  // Set after parenting, as a local scale is relative to the parent.
  copy.transform().setLocalScale({1, 1, 1});
  clone = Handle<SceneObject>(&copy);
  CounterFlip();
}

// As a child the prop inherits the player's mirroring, so a player whose x scale is not positive
// gets invertedVector on the prop to counter it. The scale is set outright, not multiplied, so
// repeated calls do not flip it back and forth.
void PropEffect::CounterFlip() {
  SceneObject* prop = clone.get();
  PlayerController* hero = PlayerController::Active();
  if (!prop || !hero) return;
  prop->transform().setLocalScale(hero->transform().localScale().x > 0 ? Vec3{1, 1, 1} : invertedVector);
}

// Resetting the handle makes a second call do nothing.
void PropEffect::DestroyProp() {
  if (SceneObject* prop = clone.get()) prop->engine().destroy(*prop);
  clone.reset();
}

void ConfusionEffect::describe(TypeBuilder<ConfusionEffect>& t) {
  t.inherits<HitEffect>().field("ConfusionProp", &ConfusionEffect::ConfusionProp);
}

void ConfusionEffect::OnStart() {
  PlaceProp(ConfusionProp);
  if (PlayerController* hero = PlayerController::Active()) hero->invertedControls = true;
}

void ConfusionEffect::OnFinish() {
  if (PlayerController* hero = PlayerController::Active()) hero->invertedControls = false;
  // Outside the player check, so the prop goes even when no player is active.
  DestroyProp();
}

void FastEffect::describe(TypeBuilder<FastEffect>& t) {
  t.inherits<HitEffect>().field("FastRatio", &FastEffect::FastRatio);
}
// Fast and slow write the same movementEffects field, with one ratio for both components; 1 is the
// neutral value OnFinish returns to.
void FastEffect::OnStart() {
  if (PlayerController* hero = PlayerController::Active()) hero->movementEffects = {FastRatio, FastRatio};
}
void FastEffect::OnFinish() {
  if (PlayerController* hero = PlayerController::Active()) hero->movementEffects = {1, 1};
}

void SlowEffect::describe(TypeBuilder<SlowEffect>& t) {
  t.inherits<HitEffect>().field("SlowRatio", &SlowEffect::SlowRatio);
}
void SlowEffect::OnStart() {
  if (PlayerController* hero = PlayerController::Active()) hero->movementEffects = {SlowRatio, SlowRatio};
}
void SlowEffect::OnFinish() {
  if (PlayerController* hero = PlayerController::Active()) hero->movementEffects = {1, 1};
}

void StunEffect::describe(TypeBuilder<StunEffect>& t) { t.inherits<HitEffect>().field("Effect", &StunEffect::Effect); }
void StunEffect::OnStart() {
  if (PlayerController* hero = PlayerController::Active()) hero->canControl = false;
  PlaceProp(Effect);
}
void StunEffect::OnFinish() {
  if (PlayerController* hero = PlayerController::Active()) hero->canControl = true;
  DestroyProp();
}

// A new kind of effect needs its own line here and an entry in the list below that ties it to
// HitEffect.
ELF_REGISTER(HitEffect)
ELF_REGISTER(ConfusionEffect)
ELF_REGISTER(FastEffect)
ELF_REGISTER(SlowEffect)
ELF_REGISTER(StunEffect)
[[maybe_unused]] static const bool kEffectKinds =
    registerAssetBase<ConfusionEffect, HitEffect>() && registerAssetBase<FastEffect, HitEffect>() &&
    registerAssetBase<SlowEffect, HitEffect>() && registerAssetBase<StunEffect, HitEffect>();

}  // namespace elf
