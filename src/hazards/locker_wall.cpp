/*
 * Subscribes to its key on creation. When the key is taken, Open() turns the wall collider off at
 * once, so the way is free while the routine still shrinks the section.
 */
#include "hazards/locker_wall.h"

namespace elf {

void LockerWall::describe(TypeBuilder<LockerWall>& t) {
  t.field("KeyRef", &LockerWall::KeyRef)
      .field("Wall", &LockerWall::Wall)
      .field("OnDestroyEffect", &LockerWall::OnDestroyEffect)
      .operation("Open", &LockerWall::Open);
  // Without its key a locked wall can never open: the way behind it would be shut for good.
  t.contentRule([](const LockerWall& w, LoadContext& ctx) {
    if (w.KeyRef) return;
    ctx.setField("KeyRef");
    ctx.error("a locked wall names the key that opens it");
  });
}

void LockerWall::onCreate() {
  if (hazards::Key* key = KeyRef.get()) key->OnGetKeyEvent.add(Callback::of(this, &LockerWall::Open));
  else log::error("LOCKED WALL: '{}' names no key; it stays locked", name());
}

void LockerWall::Open() {
  if (Wallcollider* w = Wall.get()) w->setEnabled(false);
  // The shrinking needs an active object to run on; an inactive wall has nothing to show and is
  // destroyed directly.
  if (object().activeInHierarchy()) startRoutine(ShrinkAway());
  else engine().destroy(object());
}

Routine LockerWall::ShrinkAway() {
  if (SceneObject* fx = OnDestroyEffect.get()) engine().instantiate(*fx, transform().position());
  // Only x decides when it ends: with a physics step of 0.02 s each pass takes off 0.1, so an x
  // scale of 2 lasts about 20 steps.
  while (transform().localScale().x > 0) {
    float step = engine().time().physicsStep();
    transform().setLocalScale(transform().localScale() - Vec3{1, 1, 1} * (kShrinkRate * step));
    // Without this wait the loop would finish in one go and no shrinking would be seen.
    co_await Wait::physicsStep();
  }
  object().setActive(false);
}

ELF_REGISTER(LockerWall)

}  // namespace elf
