// The witch flying from point to point and shooting at each stop, driven by a stand-in witch
// whose machine runs in her frame step (0.02 s frames).
#include "witch/witch_action_shoot_on_position.h"

#include <gtest/gtest.h>

#include "player/hero_fixture.h"

namespace elf::test {
namespace {

// A witch that writes down each shot: the template, where she stood and the frame.
class FixtureWitch : public Component, public WitchCaster {
 public:
  struct Shot {
    std::string projectile;
    Vec2 at;
    uint64_t frame;
    DirectionsEnum direction;
  };
  StateMachine machine;
  std::vector<Shot> shots;
  std::vector<bool> facings;  // each facing change, mirrored or not
  bool inverted = false;

  Transform& WitchTransform() override { return transform(); }
  Animator* WitchAnimator() override { return object().getComponent<Animator>(); }
  void Shoot(const Handle<SceneObject>& tmpl) override {
    shots.push_back(
        {tmpl ? tmpl->name() : "", transform().position().xy(), engine().time().frameCount(), ShootDirection});
  }
  void UpdateScale(Vec3 position) override { UpdateScale(position.x > transform().position().x); }
  void UpdateScale(bool mirrored) override {
    if (mirrored == inverted) return;
    inverted = mirrored;
    facings.push_back(mirrored);
  }
  void onFrame() override { machine.Update(); }
  static void describe(TypeBuilder<FixtureWitch>&) {}
};
ELF_REGISTER(FixtureWitch)

class ShootOnPosition : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    SceneObject& o = engine.createObject("Witch");
    o.setActive(false);  // switched on with its controller in place
    o.transform().setPosition({0, 10, 0});
    auto c = std::make_shared<AnimatorController>();
    c->parameters.push_back({"Attack", AnimatorParameterKind::Trigger});
    c->parameters.push_back({"Speed", AnimatorParameterKind::Float});
    c->defaultState = "Fly";
    c->states.emplace_back().name = "Fly";
    o.addComponent<Animator>().controller = c;
    witch = &o.addComponent<FixtureWitch>();
    o.setActive(true);
    for (const char* n : {"FireSpell", "DoubleFireSpell"})
      spells.emplace_back(&engine.createObjectIn(engine.templates(), n));
  }
  std::vector<Handle<SceneObject>> column(std::vector<Vec2> at) {
    std::vector<Handle<SceneObject>> out;
    for (Vec2 p : at) {
      SceneObject& o = engine.createObject("Point");
      o.transform().setPosition(Vec3(p));
      out.emplace_back(&o);
    }
    return out;
  }
  WitchActionShootOnPosition& queue(std::vector<Handle<SceneObject>> projectiles, int shoots,
                                    std::vector<Handle<SceneObject>> positions, bool random = false) {
    auto action =
        std::make_unique<WitchActionShootOnPosition>(*witch, std::move(projectiles), shoots, std::move(positions),
                                                     10.0f, DirectionsEnum::NONE, random, engine.random());
    WitchActionShootOnPosition& a = *action;
    witch->machine.Add(std::move(action));
    witch->machine.Start();
    return a;
  }
  // Runs until the action is over (at most `limit` frames); true when it ended.
  bool runOut(int limit) {
    return runner.runUntil([&] { return witch->machine.CurrentState == -1 || !witch->machine.Running; }, limit);
  }
  FixtureWitch* witch = nullptr;
  std::vector<Handle<SceneObject>> spells;
};

TEST_F(ShootOnPosition, TenShotsOverThreePointsGoRoundInOrderOneAQuarterSecondAfterEachStop) {
  auto points = column({{4, 10}, {4, 6}, {4, 2}});
  WitchActionShootOnPosition& action = queue(spells, 10, points);
  std::vector<uint64_t> stops;
  bool wasMoving = true;
  for (int f = 0; f < 2000 && witch->shots.size() < 10; ++f) {
    frames(1);
    if (wasMoving && !action.CanMove) stops.push_back(engine.time().frameCount());
    wasMoving = action.CanMove;
  }
  ASSERT_EQ(witch->shots.size(), 10u);
  ASSERT_TRUE(runOut(5)) << "the tenth shot ends the action";
  const Vec2 expected[] = {{4, 10}, {4, 6}, {4, 2}};
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(distance(witch->shots[i].at, expected[i % 3]), 0, WitchActionShootOnPosition::kArrival);
    EXPECT_EQ(witch->shots[i].projectile, i % 2 ? "DoubleFireSpell" : "FireSpell") << "the spells in turn";
    EXPECT_EQ(witch->shots[i].direction, DirectionsEnum::NONE);
    ASSERT_LT(i, stops.size());
    EXPECT_EQ(witch->shots[i].frame - stops[i], 13u) << "0.25 s of standing, counted in 0.02 s frames";
  }
  EXPECT_EQ(witch->object().getComponent<Animator>()->getFloat("Speed"), 0) << "still at the end";
}

TEST_F(ShootOnPosition, SheFacesTheHeroOnHerLeftAtEachStop) {
  makeHero({-5, 10});
  queue({spells[0]}, 1, column({{4, 10}}));
  ASSERT_TRUE(runOut(200));
  ASSERT_EQ(witch->shots.size(), 1u);
  ASSERT_GE(witch->facings.size(), 2u);
  EXPECT_TRUE(witch->facings.front()) << "mirrored as the action starts";
  EXPECT_FALSE(witch->facings.back()) << "turned back toward the hero before shooting";
}

// A random order over a list too short to give another point must not stall the script.
TEST_F(ShootOnPosition, AShortPointListNeverStallsARandomOrder) {
  queue({spells[0]}, 3, column({{4, 10}}), true);
  ASSERT_TRUE(runOut(400)) << "three shots from the single point";
  ASSERT_EQ(witch->shots.size(), 3u);
  for (auto& s : witch->shots) EXPECT_NEAR(distance(s.at, {4, 10}), 0, WitchActionShootOnPosition::kArrival);

  witch->shots.clear();
  witch->transform().setPosition({1, 1, 0});
  queue({spells[0]}, 2, {}, true);
  ASSERT_TRUE(runOut(100)) << "no points: she shoots where she is";
  ASSERT_EQ(witch->shots.size(), 2u);
  EXPECT_NEAR(distance(witch->shots[0].at, {1, 1}), 0, 1e-4f);

  witch->shots.clear();
  queue({}, 5, column({{4, 10}, {4, 6}}));
  EXPECT_TRUE(runOut(400)) << "nothing to fire ends the action";
  EXPECT_TRUE(witch->shots.empty());
}

}  // namespace
}  // namespace elf::test
