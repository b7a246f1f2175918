/*
 * Counts time towards a random cooldown and then releases one goblin, taken from the reuse queue
 * if possible and otherwise copied from the template. Goblins come back through their death
 * callback or through a goblin killer, and both paths end in AddInactivePrefab, which lowers the
 * alive count and queues the object. That count is what holds releases below MaxAlive.
 */
#include "enemies/goblin_spawner.h"

#include "enemies/goblin.h"
#include "enemies/goblin_killer.h"
#include "level/level.h"

namespace elf {

void GoblinSpawner::describe(TypeBuilder<GoblinSpawner>& t) {
  t.field("Prefabs", &GoblinSpawner::Prefabs)
      .field("StartTransform", &GoblinSpawner::StartTransform)
      .field("EndTransform", &GoblinSpawner::EndTransform)
      .field("Positions", &GoblinSpawner::Positions)
      .field("Delay", &GoblinSpawner::Delay)
      .field("MinCooldown", &GoblinSpawner::MinCooldown)
      .field("MaxCooldown", &GoblinSpawner::MaxCooldown)
      .field("MaxAlive", &GoblinSpawner::MaxAlive)
      .field("SpawnedPrefabs", &GoblinSpawner::SpawnedPrefabs)
      .field("SpawnTime", &GoblinSpawner::SpawnTime)
      .field("CurrentTime", &GoblinSpawner::CurrentTime)
      .field("AlivePrefabs", &GoblinSpawner::AlivePrefabs)
      .field("SpawnSound", &GoblinSpawner::SpawnSound)
      .field("Spawning", &GoblinSpawner::Spawning)
      .atLeast("Prefabs", 1);
}

void GoblinSpawner::onStart() {
  for (GoblinKiller* k : engine().findComponents<GoblinKiller>(true)) {
    // A killer that already has a spawner keeps it.
    if (!k->goblinSpawner.get()) k->goblinSpawner = Handle<GoblinSpawner>(this);
  }
  // Delay applies to the first release only; later waits are drawn between the two cooldowns.
  SpawnTime = Delay;
}

void GoblinSpawner::SetSpawing(bool value) {
  // Switching on a spawner that is already running must not restart its countdown.
  if (Spawning && value) return;
  CurrentTime = 0;
  Spawning = value;
  SpawnTime = engine().random().range(MinCooldown, MaxCooldown);
}

// Time keeps running while the limit is reached: a goblin comes as soon as one is removed.
void GoblinSpawner::onFrame() {
  if (!Spawning) return;
  CurrentTime += engine().time().deltaTime();
  // The small tolerance lets a sum of frame times that falls just short of SpawnTime through
  // rounding still count as reached.
  if (CurrentTime + 1e-4f < SpawnTime || float(AlivePrefabs) >= MaxAlive) return;
  CurrentTime = 0;
  SpawnTime = engine().random().range(MinCooldown, MaxCooldown);
  Release();
}

SceneObject* GoblinSpawner::NextGoblin() {
  while (!InnactivePrefabs.empty()) {
    SceneObject* o = InnactivePrefabs.front().get();
    InnactivePrefabs.pop_front();
    // Queued goblins may have been destroyed meanwhile, so empty handles are dropped until a live
    // one turns up.
    if (o) return o;
  }
  const SceneObject* tmpl = Prefabs.empty() ? nullptr : Prefabs[0].get();
  if (!tmpl) {
    log::warning("GOBLIN SPAWNER: '{}' has no goblin template", name());
    return nullptr;
  }
  // The copy stays inactive so that its callback and position are set before it wakes in Release.
  SceneObject& copy = engine().instantiateInactive(*tmpl, object().scene(), nullptr, nullptr);
  if (Goblin* g = copy.getComponent<Goblin>()) {
    // The callback holds a handle instead of a raw pointer, because a goblin may outlive its
    // spawner.
    Handle<GoblinSpawner> self(this);
    g->OnDeathEvent = [self](Goblin& dead) {
      if (GoblinSpawner* s = self.get()) s->OnGoblinDeath(dead);
    };
  }
  return &copy;
}

Vec3 GoblinSpawner::SpawnPoint() {
  Random& rng = engine().random();
  if (!Positions.empty()) {
    SceneObject* spot = Positions[size_t(rng.range(0, int(Positions.size())))].get();
    return spot ? spot->transform().position() : transform().position();
  }
  SceneObject *a = StartTransform.get(), *b = EndTransform.get();
  if (!a || !b) return transform().position();
  Vec3 p = a->transform().position(), q = b->transform().position();
  // The corners may be given in either order: x values 5 and -3 give a range from -3 to 5.
  return {rng.range(std::min(p.x, q.x), std::max(p.x, q.x)), rng.range(std::min(p.y, q.y), std::max(p.y, q.y)), 0};
}

void GoblinSpawner::Release() {
  if (SpawnSound) Level::PlaySound(SpawnSound, engine().random().range(2.0f, 5.0f), 0.2f);
  SceneObject* goblin = NextGoblin();
  // Without a goblin nothing is counted, so the alive limit stays correct.
  if (!goblin) return;
  ++AlivePrefabs;
  ++SpawnedPrefabs;
  goblin->transform().setPosition(SpawnPoint());
  goblin->setActive(true);
}

void GoblinSpawner::OnGoblinDeath(Goblin& goblin) {
  goblin.object().setActive(false);
  AddInactivePrefab(goblin.object());
}

void GoblinSpawner::AddInactivePrefab(SceneObject& obj) {
  // Must run once per released goblin, or the count drifts from the number really out.
  --AlivePrefabs;
  InnactivePrefabs.push_back(Handle<SceneObject>(&obj));
}

ELF_REGISTER(GoblinSpawner)

}  // namespace elf
