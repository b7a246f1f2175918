/*
 * Removes the owning object: by itself once Delay seconds have passed since onStart, or when one
 * of the registered operations is called. Every path ends in the engine's destroy, including the
 * ones named Disable.
 */
#include "framework/destroy_game_object_timer.h"

namespace elf {

// The cast picks the DestroyGameObject without arguments; the bare name has two overloads and
// would not compile.
void DestroyGameObjectTimer::describe(TypeBuilder<DestroyGameObjectTimer>& t) {
  t.field("Delay", &DestroyGameObjectTimer::Delay)
      .field("anim", &DestroyGameObjectTimer::anim)
      .operation("DestroyGameObject",
                 static_cast<void (DestroyGameObjectTimer::*)()>(&DestroyGameObjectTimer::DestroyGameObject))
      .operation("DisableGameObject", &DestroyGameObjectTimer::DisableGameObject);
}

// A negative delay is treated as 0.
void DestroyGameObjectTimer::DestroyGameObject(float delay) { engine().destroy(object(), delay > 0 ? delay : 0); }

void DestroyGameObjectTimer::DestroyGameObject() { engine().destroy(object()); }

void DestroyGameObjectTimer::DisableGameObject() {
  cancelInvoke();
  engine().destroy(object());
}

void DestroyGameObjectTimer::DisableGameObjectTimer(float delay) {
  if (delay > 0) {
    invoke("DisableGameObject", delay);
  } else {
    cancelInvoke();
    engine().destroy(object());
  }
}

void DestroyGameObjectTimer::onStart() {
  if (Delay > 0) engine().destroy(object(), Delay);
}

void DestroyGameObjectTimer::onEnable() {
  if (Animator* a = anim.get()) a->rebind();
}

ELF_REGISTER(DestroyGameObjectTimer)

}  // namespace elf
