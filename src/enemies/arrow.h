#pragma once
// An arrow: flies straight, sticks in whatever can be killed and kills it, or stops at a wall.
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/sprite_renderer.h"

namespace elf {

class Arrow : public Component {
 public:
  Handle<SceneObject> parent;  // the shooter, never hit
  Handle<RigidBody> rb;
  Handle<BoxCollider> boxCollision;
  Handle<SceneObject> trail;
  Handle<SpriteRenderer> render;
  Handle<SceneObject> BloodEffect;  // template
  AudioClip ArrowHitSound;
  float speed = 10;

  static constexpr float kLifetime = 10, kStuckFor = 5, kStoppedFor = 1;

  void ShowTrail();

  void onCreate() override;
  void onFrame() override;
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<Arrow>& t);

 private:
  void Stop();
  void StickInto(SceneObject& other, class IHit& victim);
};

}  // namespace elf
