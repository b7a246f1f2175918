// Archers, bows and their arrows in the small hero level (0.02 s frames, one physics step each).
#include <gtest/gtest.h>

#include "enemies/archer_sight.h"
#include "enemies/arrow.h"
#include "enemies/bow.h"
#include "enemies/goblin.h"
#include "enemies/goblin_archer.h"
#include "player/hero_fixture.h"

namespace elf::test {
namespace {

// Hero level with an arrow template that archers and bows clone. The arrow's box is a trigger on a
// kinematic body, so it meets things by overlap and is not pushed by them.
class Archers : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    controller();
    // The template has the same name as its clones, yet the tests expect arrows() and
    // find("Arrow") to come back empty when none has been shot. It must therefore stay among the
    // templates.
    SceneObject& tmpl = engine.createObjectIn(engine.templates(), "Arrow");
    tmpl.addComponent<RigidBody>().bodyType = BodyType::Kinematic;
    auto& box = tmpl.addComponent<BoxCollider>();
    box.size = {0.5f, 0.1f};
    box.isTrigger = true;
    auto& r = tmpl.addComponent<SpriteRenderer>();
    r.sortingLayer = "Objects";
    arrowTemplate = &tmpl.addComponent<Arrow>();
    arrowTemplate->boxCollision = Handle<BoxCollider>(&box);
    arrowTemplate->render = Handle<SpriteRenderer>(&r);
    arrowTemplate->ArrowHitSound = namedClip("arrow_hit");
  }
  // Arrows in play. One already marked for destruction is left out, although its object may still
  // be there until the frame ends.
  std::vector<Arrow*> arrows() {
    std::vector<Arrow*> out;
    engine.forEachObject([&](SceneObject& o) {
      if (o.name() == "Arrow" && o.activeInHierarchy() && !o.destroyPending()) out.push_back(o.getComponent<Arrow>());
    });
    return out;
  }
  // The archer is switched on last, when its body, arrow and data are all in place.
  GoblinArcher& archer(Vec2 at, std::shared_ptr<GoblinArcherData> data) {
    SceneObject& o = engine.createObject("Archer");
    o.setActive(false);
    o.setLayer(physics(engine).layers().index("Enemie"));
    o.transform().setPosition(Vec3(at));
    o.addComponent<RigidBody>().bodyType = BodyType::Kinematic;
    auto& box = o.addComponent<BoxCollider>();
    box.size = {0.8f, 0.8f};
    GoblinArcher& a = o.addComponent<GoblinArcher>();
    a.box = Handle<BoxCollider>(&box);
    a.Arrow = Handle<Arrow>(arrowTemplate);
    a.EnemyData = std::move(data);
    a.ArrowShootSound = namedClip("arrow_shoot");
    o.setActive(true);
    return a;
  }
  Arrow* arrowTemplate = nullptr;
};

// Data for an archer that turns to the hero; data left at its defaults makes a fixed one.
std::shared_ptr<GoblinArcherData> turning() {
  auto d = std::make_shared<GoblinArcherData>();
  d->lookAtPlayer = true;
  return d;
}

TEST_F(Archers, AFixedArcherShootsEveryTwelveTenthsOfASecond) {
  archer({0, 5}, std::make_shared<GoblinArcherData>());
  std::vector<int> shotAt;
  size_t seen = 0;
  // 200 frames are 4 s, enough for shots near frames 61, 121 and 181.
  for (int f = 1; f <= 200; ++f) {
    frames(1);
    if (arrows().size() > seen) shotAt.push_back(f);
    // Taken anew each frame, so an arrow that goes away lowers the count and the next shot is
    // still noticed.
    seen = arrows().size();
  }
  ASSERT_GE(shotAt.size(), 3u);
  EXPECT_NEAR(shotAt[0], 61, 1) << "1 s of start delay and 0.2 s of draw";
  EXPECT_NEAR(shotAt[1] - shotAt[0], 60, 1);
  EXPECT_NEAR(shotAt[2] - shotAt[1], 60, 1);
  EXPECT_GT(arrows()[0]->transform().position().x, 5) << "horizontal by default, along its right";
}

// A draw begins when sight of the hero is gained, not while it merely lasts. The walls take sight
// away and give it back, first before a draw and then in the middle of one.
TEST_F(Archers, ATurningArcherShootsOnlyWhileItSeesTheHeroAndNeverLetsADrawnArrowGo) {
  makeHero({-6, 0});
  GoblinArcher& a = archer({0, 0}, turning());
  frames(2);
  EXPECT_LT(a.transform().localScale().x, 0) << "faces the hero on its left";
  EXPECT_TRUE(arrows().empty()) << "seen from the first frame: no shot until sight is lost once";
  SceneObject& wall = block("Wall", {-3, 0}, {1, 3});
  frames(2);
  EXPECT_FALSE(a.isPlayerVisible);
  engine.destroy(wall);
  frames(2);
  EXPECT_TRUE(a.isPlayerVisible);
  // The sound marks the start of the draw. The arrow itself comes 0.2 s later, which leaves time
  // to block the view in between.
  EXPECT_EQ(played("arrow_shoot"), 1u) << "a fresh draw";
  SceneObject& wall2 = block("Wall", {-3, 0}, {1, 3});  // sight lost during the draw
  // 15 frames are 0.3 s, longer than the 0.2 s draw, so an arrow kept ready through the loss of
  // sight would be out by now.
  frames(15);
  EXPECT_TRUE(arrows().empty());
  engine.destroy(wall2);
  // Sight regained starts a new draw from the beginning, and 0.3 s is enough for exactly one
  // arrow.
  frames(15);
  ASSERT_EQ(arrows().size(), 1u);
  frames(30);
  EXPECT_TRUE(hero->dead) << "a mirrored archer's arrow still flies at the hero";
}

TEST_F(Archers, AnArrowSticksInAGoblinMovesWithItAndGoesFiveSecondsLater) {
  SceneObject& g = engine.createObject("Goblin");
  g.setActive(false);
  g.setLayer(physics(engine).layers().index("Enemie"));
  g.transform().setPosition({4, 5, 0});
  g.addComponent<RigidBody>().bodyType = BodyType::Kinematic;
  g.addComponent<BoxCollider>().size = {0.8f, 0.8f};
  Goblin& goblin = g.addComponent<Goblin>();
  g.setActive(true);
  frames(1);
  goblin.movement = {};  // held still until struck
  // Launched by cloning the template directly, four units left of the goblin on the same row, so
  // no archer is needed.
  SceneObject& a = engine.instantiate(arrowTemplate->object(), Vec3{0, 5, 0});
  frames(30);
  EXPECT_TRUE(goblin.dead);
  EXPECT_EQ(played("arrow_hit"), 1u);
  EXPECT_FALSE(a.getComponent<Arrow>()->enabled()) << "stuck";
  EXPECT_EQ(a.getComponent<SpriteRenderer>()->sortingLayer, "BehindWall");
  g.transform().translate({0, 2, 0});
  EXPECT_NEAR(a.transform().position().y, 7, 1e-4f) << "it moves with what it is stuck in";
  // With the 30 frames before, 4.6 s have passed since the launch, so the five seconds cannot be
  // over whenever it struck.
  frames(200);  // about 4.5 s after it struck
  EXPECT_NE(engine.find("Arrow", true), nullptr);
  // Now 5.8 s since the launch. It struck within the first 0.6 s, so its time ran out at 5.6 s at
  // the latest.
  frames(60);
  EXPECT_EQ(engine.find("Arrow", true), nullptr);
}

TEST_F(Archers, AnArrowFliesThroughItsShooterAndHarmlessThingsAndStopsAtWalls) {
  SceneObject& shooter = block("Shooter", {0, 5}, {1, 1}, false, "Object");
  block("Decoration", {2, 5}, {1, 1}, true, "BehindWall");
  block("Wall", {5, 5}, {1, 3});
  // The arrow starts inside the shooter's own box. Passing the shooter is what lets it leave
  // without sticking there at once.
  Arrow* a = archer::shoot(engine, Handle<Arrow>(arrowTemplate), {0, 5, 0}, 0, &shooter);
  ASSERT_TRUE(a);
  frames(30);
  EXPECT_FALSE(a->enabled()) << "stopped at the wall";
  // The wall's near face is at 4.5, so a position past 4 shows that it also got through the
  // decoration at 2.
  EXPECT_GT(a->transform().position().x, 4);
  // It had stopped before these 55 frames began, and they last 1.1 s, just over the second it
  // stays.
  frames(55);
  EXPECT_EQ(engine.find("Arrow", true), nullptr) << "gone a second after stopping";
}

// Both sizes run through the same bump, so the bounce is shown not to depend on the shot.
TEST_F(Archers, BumpingABowBouncesTheHeroAndOnlyAFullSizeBowShoots) {
  for (float scale : {0.5f, 1.0f}) {
    SCOPED_TRACE(scale);
    makeHero({0, 0});
    SceneObject& b = block("Bow", {2, 0}, {0.8f, 0.8f}, false, "Object");
    b.transform().setLocalScale({scale, scale, 1});
    Bow& bow = b.addComponent<Bow>();
    bow.Arrow = Handle<Arrow>(arrowTemplate);
    bow.Direction = DirectionsEnum::TOP;
    bow.ArrowShootSound = namedClip("bow_shot");
    hold(Key::D, 1);
    frames(25);
    EXPECT_LT(hero->movement().x, 0) << "bounced back";
    EXPECT_FALSE(hero->dead);
    auto shot = arrows();
    // 0.8 only tells the two tested scales apart here; it is not read from the bow.
    ASSERT_EQ(shot.size(), scale > 0.8f ? 1u : 0u);
    if (!shot.empty()) {
      EXPECT_NEAR(shot[0]->transform().eulerAngles().z, 90, 0.01f) << "shot upwards";
    }
    // The stage is cleared so the next scale begins with one hero and one bow, and the frame below
    // lets the destruction take effect.
    for (Arrow* a : shot) engine.destroy(a->object());
    engine.destroy(b);
    engine.destroy(hero->object());
    frames(1);
  }
  // The sounds are counted over both scales, so the small bow must also have been silent.
  EXPECT_EQ(played("bow_shot"), 1u);
}

TEST_F(Archers, ABumpDoesNotSaveABowBeingDestroyed) {
  makeHero({0, 0});
  SceneObject& b = block("Bow", {2, 0}, {0.8f, 0.8f}, false, "Object");
  Bow& bow = b.addComponent<Bow>();
  bow.Arrow = Handle<Arrow>(arrowTemplate);
  frames(1);
  // The bow starts to go before the hero sets off, so the bump falls within its last second.
  bow.DestroyBow();
  hold(Key::D, 1);
  frames(25);  // bumped while going
  ASSERT_LT(hero->movement().x, 0) << "bounced";
  // With the 25 frames above this makes at least 1.1 s. A bump that restarted or cancelled the
  // wait would leave the bow switched on.
  frames(30);
  EXPECT_FALSE(b.activeSelf()) << "gone 1 s after DestroyBow";
}

TEST_F(Archers, ASweepingBowTurnsBackAtItsLimits) {
  SceneObject& b = engine.createObject("Bow");
  Bow& bow = b.addComponent<Bow>();
  bow.Rotate = true;
  bow.MinRotation = 10;
  bow.MaxRotation = 60;
  b.transform().setEulerAngles({0, 0, 30});
  // Both start outside the sweep, so the first reading replaces them.
  float lowest = 360, highest = 0;
  for (int i = 0; i < 200; ++i) {
    frames(1);
    float z = b.transform().eulerAngles().z;
    lowest = std::min(lowest, z);
    highest = std::max(highest, z);
  }
  // Reaching both limits from 30 takes at least 70 degrees in 4 s, about 0.35 a frame. A tolerance
  // of 0.01 therefore shows that the bow stops on the limit and not a step beyond it.
  EXPECT_NEAR(highest, 60, 0.01f);
  EXPECT_NEAR(lowest, 10, 0.01f);
}

}  // namespace
}  // namespace elf::test
