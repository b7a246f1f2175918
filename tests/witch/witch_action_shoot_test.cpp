// The witch shooting on a rhythm while she patrols, driven by a stand-in witch whose machine
// runs in her frame step (0.02 s frames).
#include "witch/witch_action_shoot.h"

#include <gtest/gtest.h>

#include "player/hero_fixture.h"

namespace elf::test {
namespace {

class PatrolWitch : public Component, public WitchCaster {
 public:
  struct Shot {
    std::string projectile;
    Vec2 at;
    uint64_t frame;
  };
  StateMachine machine;
  std::vector<Shot> shots;
  std::vector<uint64_t> cues;  // frames in which "Attack" was set
  bool inverted = false;

  Transform& WitchTransform() override { return transform(); }
  Animator* WitchAnimator() override { return object().getComponent<Animator>(); }
  void Shoot(const Handle<SceneObject>& tmpl) override {
    shots.push_back({tmpl ? tmpl->name() : "", transform().position().xy(), engine().time().frameCount()});
  }
  void UpdateScale(Vec3 position) override { UpdateScale(position.x > transform().position().x); }
  void UpdateScale(bool mirrored) override { inverted = mirrored; }
  void onFrame() override {
    machine.Update();
    // A cue shows as the attack state one animation step later: noted, and flown on.
    Animator* a = WitchAnimator();
    if (a && a->isInState("Attack")) {
      cues.push_back(engine().time().frameCount() - 1);
      a->play("Fly");
    }
  }
  static void describe(TypeBuilder<PatrolWitch>&) {}
};
ELF_REGISTER(PatrolWitch)

class PatrolShoot : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    SceneObject& o = engine.createObject("Witch");
    o.setActive(false);
    o.transform().setPosition({0, 10, 0});
    auto c = std::make_shared<AnimatorController>();
    c->parameters.push_back({"Attack", AnimatorParameterKind::Trigger});
    c->parameters.push_back({"Speed", AnimatorParameterKind::Float});
    c->defaultState = "Fly";
    c->states.emplace_back().name = "Fly";
    c->states.emplace_back().name = "Attack";
    AnimatorTransition cue;
    cue.from = "Any";
    cue.to = "Attack";
    cue.conditions.push_back({"Attack", ConditionMode::If});
    c->transitions.push_back(cue);
    o.addComponent<Animator>().controller = c;
    witch = &o.addComponent<PatrolWitch>();
    o.setActive(true);
    for (const char* n : {"FireSpell", "DoubleFireSpell"})
      spells.emplace_back(&engine.createObjectIn(engine.templates(), n));
    for (float x : {-4.0f, 0.0f, 4.0f}) {
      SceneObject& p = engine.createObject("Point");
      p.transform().setPosition({x, 10, 0});
      row.emplace_back(&p);
    }
  }
  // Frames of 0.02 s, in seconds (the timers sum frame times, so a bound may land a frame late).
  static float seconds(uint64_t frameCount) { return float(frameCount) * 0.02f; }
  PatrolWitch* witch = nullptr;
  std::vector<Handle<SceneObject>> spells, row;
};

// Start delay 1 s, then a shot every 0.5 s: she holds still until the first, then patrols the
// row in order; each shot after the first is cued half a second ahead (one spell kind: the first
// one too, a second ahead); the spells go round in turn; the action turns her shots down.
TEST_F(PatrolShoot, TheFirstShotAfterTheStartDelayThenOneEveryIntervalWhilePatrolling) {
  for (size_t kinds : {1u, 2u}) {
    SCOPED_TRACE(kinds);
    witch->shots.clear();
    witch->cues.clear();
    witch->transform().setPosition({0, 10, 0});
    std::vector<Handle<SceneObject>> list(spells.begin(), spells.begin() + long(kinds));
    witch->machine.Clear();
    witch->machine.Add(std::make_unique<WitchActionShoot>(*witch, list, 5, 1.0f, 0.5f, row, 8.0f,
                                                          DirectionsEnum::BOTTOM, false, engine.random()));
    uint64_t began = engine.time().frameCount();
    witch->machine.Start();
    EXPECT_EQ(witch->ShootDirection, DirectionsEnum::BOTTOM);
    EXPECT_TRUE(witch->inverted) << "mirrored as the action starts";
    frames(50);
    EXPECT_EQ(witch->transform().position().xy(), Vec2(0, 10)) << "still during the start delay";
    ASSERT_TRUE(runner.runUntil([&] { return !witch->machine.Running; }, 400));
    ASSERT_EQ(witch->shots.size(), 5u);
    EXPECT_NEAR(seconds(witch->shots[0].frame - began), 1.0f, 0.021f);
    for (size_t i = 1; i < 5; ++i) {
      EXPECT_NEAR(seconds(witch->shots[i].frame - witch->shots[i - 1].frame), 0.5f, 0.021f);
      EXPECT_EQ(witch->shots[i].projectile, spells[i % kinds]->name());
    }
    EXPECT_NE(witch->shots[4].at, Vec2(0, 10)) << "she patrols between shots";
    ASSERT_GE(witch->cues.size(), 4u);
    EXPECT_EQ(witch->cues.size(), kinds == 1 ? 5u : 4u) << "the first shot is cued only for a single kind";
    if (kinds == 1) {
      EXPECT_NEAR(seconds(witch->shots[0].frame - witch->cues[0]), 1.0f, 0.021f) << "a second ahead";
    }
    EXPECT_NEAR(seconds(witch->shots.back().frame - witch->cues.back()), 0.5f, 0.021f) << "half a second ahead";
  }
}

}  // namespace
}  // namespace elf::test
