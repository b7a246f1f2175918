#include "support/witch_stand_in.h"

#include "player/hero_fixture.h"

namespace elf::test {

// An empty template handle is still recorded, as a shot with an empty name.
void StandInWitch::Shoot(const Handle<SceneObject>& tmpl) {
  shots.push_back(
      {tmpl ? tmpl->name() : "", transform().position().xy(), engine().time().frameCount(), ShootDirection});
}

void StandInWitch::UpdateScale(bool mirrored) {
  // Repeated calls with the same facing leave no entry; as `inverted` starts false, a first call
  // with false is not noted either.
  if (mirrored == inverted) return;
  inverted = mirrored;
  facings.push_back(mirrored);
}

void StandInWitch::onFrame() {
  machine.Update();
  // A cue shows as the attack state one animation step later: noted, and flown on.
  Animator* a = WitchAnimator();
  if (a && a->isInState("Attack")) {
    // An attack state seen in frame 41 is noted as a cue of frame 40.
    cues.push_back(engine().time().frameCount() - 1);
    a->play("Fly");
  }
}
ELF_REGISTER(StandInWitch)

std::shared_ptr<AnimatorController> witchAnimations(std::initializer_list<const char*> triggers,
                                                    std::initializer_list<const char*> states) {
  auto c = std::make_shared<AnimatorController>();
  c->parameters.push_back({"Speed", AnimatorParameterKind::Float});
  c->defaultState = "Fly";
  c->states.emplace_back().name = "Fly";
  for (const char* s : states) c->states.emplace_back().name = s;
  addTriggerStates(*c, triggers);
  return c;
}

StandInWitch& makeStandInWitch(Engine& engine) {
  SceneObject& o = engine.createObject("Witch");
  o.setActive(false);  // switched on with its animator in place
  o.transform().setPosition({0, 10, 0});
  o.addComponent<Animator>().controller = witchAnimations({"Attack", "Idle"});
  StandInWitch& witch = o.addComponent<StandInWitch>();
  o.setActive(true);
  return witch;
}

std::vector<Handle<SceneObject>> pointsAt(Engine& engine, const std::vector<Vec2>& at, const std::string& name) {
  std::vector<Handle<SceneObject>> out;
  for (Vec2 p : at) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(Vec3(p));
    out.emplace_back(&o);
  }
  return out;
}

std::vector<Handle<SceneObject>> templatesNamed(Engine& engine, std::initializer_list<const char*> names) {
  std::vector<Handle<SceneObject>> out;
  for (const char* n : names) out.emplace_back(&engine.createObjectIn(engine.templates(), n));
  return out;
}

// Static members outlast a test, so counts carry over until this runs.
void CastCounter::reset() {
  stageNow = nullptr;
  inStage.clear();
  byName.clear();
  last = nullptr;
}

void CastCounter::onCreate() {
  last = &object();
  // Without `stageNow` neither map counts, though `last` is already set.
  if (!stageNow) return;
  ++inStage[stageNow()];
  ++byName[name()];
}
ELF_REGISTER(CastCounter)

}  // namespace elf::test
