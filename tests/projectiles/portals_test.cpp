// Portals and dimension portals with a real hero (0.02 s frames, one physics step each).
#include <gtest/gtest.h>

#include "level/main_level.h"
#include "platform/render/camera.h"
#include "player/hero_fixture.h"
#include "projectiles/dimension_portal.h"
#include "projectiles/portal.h"

namespace elf::test {
namespace {

class Portals : public HeroTest {
 protected:
  // Builds either kind of portal as a trigger on the "Object" layer and leaves it switched off, so
  // the caller can fill in the links before it becomes active.
  template <class T>
  T& disc(const std::string& name, Vec2 at) {
    SceneObject& o = engine.createObject(name);
    o.setActive(false);
    o.setLayer(physics(engine).layers().index("Object"));
    o.transform().setPosition(Vec3(at));
    auto& c = o.addComponent<CircleCollider>();
    c.radius = 0.4f;
    c.isTrigger = true;
    T& p = o.addComponent<T>();
    p.PortalSound = namedClip("portal");
    return p;
  }
  // Both links are in place before either portal is switched on, so neither is ever active without
  // its other side.
  std::pair<Portal*, Portal*> pair(Vec2 a, Vec2 b) {
    Portal& pa = disc<Portal>("A", a);
    Portal& pb = disc<Portal>("B", b);
    pa.LinkPortal = Handle<Portal>(&pb);
    pb.LinkPortal = Handle<Portal>(&pa);
    pa.object().setActive(true);
    pb.object().setActive(true);
    return {&pa, &pb};
  }
};

TEST_F(Portals, AHeroGoesThroughAndOnlyComesBackAfterLeavingTheOtherSide) {
  makeHero({0, 0});
  auto [a, b] = pair({3, 0}, {3, 6});
  frames(1);
  hold(Key::D, 1);
  frames(45);  // into A, out of B, on to the right
  EXPECT_NEAR(position().y, 6, 0.01f) << "came out of B";
  EXPECT_GT(position().x, 4) << "and walked on: no trip back while standing in B";
  EXPECT_EQ(played("portal"), 1u);
  // Arriving puts the hero inside B's own trigger, which would count as an entry and send it
  // straight back. The mark set on arrival makes B ignore that touch, and the hero's exit clears
  // it, so the next entry works.
  EXPECT_FALSE(b->ignoreCollision) << "cleared once the hero left B";
  hold(Key::A, 1);
  frames(20);  // back into B
  EXPECT_NEAR(position().y, 0, 0.01f) << "B sends it back to A";
  EXPECT_EQ(played("portal"), 2u);
  frames(30);
  // The same holds on the return: the hero arrives inside A, walks out to the left, and the sound
  // count stays at two.
  EXPECT_LT(position().x, 2.5f);
  EXPECT_EQ(played("portal"), 2u) << "never traded back and forth";
}

// Closed while the hero still stands in it after an arrival, a portal hears no exit; opened
// again, it must send the hero through on the next entry rather than ignore it.
TEST_F(Portals, APortalClosedUnderAnArrivedHeroForgetsItsIgnoreMark) {
  makeHero({0, 0});
  auto [a, b] = pair({3, 0}, {3, 6});
  frames(1);
  hold(Key::D, 1);
  // Stops on the first frame that finds the hero at B's height, 6, so that B can be closed before
  // the hero has walked out of it. The 60 frames only bound the wait if the passage fails.
  for (int i = 0; i < 60 && position().y < 5; ++i) frames(1);  // through A, standing in B
  ASSERT_NEAR(position().y, 6, 0.01f);
  ASSERT_TRUE(b->ignoreCollision);
  b->object().setActive(false);
  frames(30);  // walks on, away from the closed portal
  hold(Key::A, 1);
  frames(1);
  // StartGrow switches B on again. If the mark had survived the closing, this entry would be
  // ignored and the hero would walk on at height 6.
  b->StartGrow();
  frames(40);  // back through B's place
  EXPECT_NEAR(position().y, 0, 0.01f) << "B sends it back to A";
  (void)a;
}

TEST_F(Portals, APortalOpensFromNothingInASixthOfASecondAndClosesAway) {
  auto [a, b] = pair({0, 10}, {5, 10});
  (void)b;
  frames(1);
  a->StartShrink();
  // A sixth of a second is about 8.3 frames, so ten are enough to finish closing. The portal
  // switches itself off and gets its full scale back.
  frames(10);
  EXPECT_FALSE(a->object().activeSelf());
  EXPECT_EQ(a->transform().localScale(), (Vec3{1, 1, 1})) << "ready to open again";
  a->StartGrow();
  EXPECT_TRUE(a->object().activeSelf());
  EXPECT_EQ(a->transform().localScale(), (Vec3{0, 0, 0}));
  // Five frames are 0.1 s, with the opening still under way; five more pass the 0.167 s it needs,
  // and Grow drops once the full scale is reached.
  frames(5);
  EXPECT_TRUE(a->Grow);
  frames(5);
  EXPECT_FALSE(a->Grow);
  EXPECT_EQ(a->transform().localScale(), (Vec3{1, 1, 1}));
  float before = a->transform().eulerAngles().z;
  frames(10);
  EXPECT_NE(a->transform().eulerAngles().z, before) << "spinning again";
}

TEST_F(Portals, ABossCanMoveAnythingThroughAPortal) {
  auto [a, b] = pair({0, 10}, {5, 10});
  (void)a;
  SceneObject& witch = engine.createObject("Witch");
  // The call goes to the portal of arrival, which moves the given transform to its own place. It
  // takes any transform, not just the hero's, and sets the ignore mark as for a normal passage, so
  // whatever arrives is not sent back at once.
  b->OnStartTransition(&witch.transform());
  EXPECT_EQ(witch.transform().position(), (Vec3{5, 10, 0}));
  EXPECT_TRUE(b->ignoreCollision);
}

class Dimensions : public Portals {
 protected:
  // Camera and MainLevel are both added before the object is switched on, so each can find the
  // other when it starts.
  MainLevel& framing() {
    SceneObject& cam = engine.createObject("Main Camera");
    cam.setActive(false);
    cam.addComponent<Camera>();
    auto& m = cam.addComponent<MainLevel>();
    cam.setActive(true);
    return m;
  }
  SceneObject& area(const std::string& name, Vec2 at) {
    SceneObject& o = engine.createObject(name);
    o.transform().setPosition(Vec3(at));
    o.transform().setLocalScale({10, 6, 1});
    auto sprite = std::make_shared<SpriteData>();
    sprite->rect = {0, 0, 16, 16};
    o.addComponent<SpriteRenderer>().sprite = sprite;
    return o;
  }
};

TEST_F(Dimensions, PassingSwitchesSectionsMovesTheRespawnReframesAndCloses) {
  MainLevel& m = framing();
  SceneObject& first = engine.createObject("FirstPart");
  SceneObject& second = engine.createObject("SecondPart");
  second.setActive(false);
  SceneObject& nextArea = area("NextArea", {40, 0});
  SceneObject& respawn = engine.createObject("NewCheckPoint");
  respawn.transform().setPosition({41, 1, 0});
  respawn.transform().setLocalScale({-1, 1, 1});
  makeHero({0, 0});
  DimensionPortal& gate = disc<DimensionPortal>("Gate", {2, 0});
  DimensionPortal& exit = disc<DimensionPortal>("Exit", {40, 0});
  // The gate knows only where it leads. What changes on passing, from the sections and the respawn
  // point to the framing, is set on the exit and applied on arrival there.
  gate.LinkPortal = Handle<DimensionPortal>(&exit);
  exit.MainLevel = Handle<MainLevel>(&m);
  exit.box = Handle<CircleCollider>(exit.object().getComponent<CircleCollider>());
  exit.CheckPoint = Handle<SceneObject>(&respawn);
  exit.LevelSize = Handle<SceneObject>(&nextArea);
  exit.DisableLevel = Handle<SceneObject>(&first);
  exit.EnableLevel = Handle<SceneObject>(&second);
  gate.object().setActive(true);  // the exit stays closed until used
  frames(1);
  hold(Key::D, 1);
  frames(15);
  EXPECT_NEAR(position().x, 40, 0.5f);
  EXPECT_FALSE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
  EXPECT_TRUE(exit.object().activeSelf());
  // The exit's collider is off once the hero has arrived, so standing in the exit or walking
  // through it triggers nothing while it waits to close.
  EXPECT_FALSE(exit.box->enabled());
  EXPECT_EQ(hero->CheckPoint.get(), &respawn);
  // The respawn point is mirrored with scale x -1, and the hero takes its facing from it, although
  // D is held and it walked in facing right.
  EXPECT_LT(hero->transform().localScale().x, 0) << "facing as the checkpoint says";
  Vec3 cam = Camera::main(engine)->transform().position();
  EXPECT_NEAR(cam.x, 40, 1.2f) << "reframed at once (a shake may be under way)";
  // The passage happens somewhere within the 15 frames above, so after 60 more the exit has been
  // open between 1.2 and 1.5 s. It may be closing or already gone, and the check allows both; the
  // next 20 frames leave time to finish.
  frames(60);
  EXPECT_TRUE(exit.Shrink || !exit.object().activeSelf());
  frames(20);
  EXPECT_FALSE(exit.object().activeSelf()) << "gone after 1 s and its closing";
  hero->Kill();
  // Called directly, so the test need not play the death animation. The hero must come back at x
  // 41, the new point, and not at 0 where it was made.
  Level::ResetPlayer();  // what the end of the death animation asks for
  EXPECT_FALSE(hero->dead);
  EXPECT_NEAR(position().x, 41, 0.01f) << "a later death respawns at the new checkpoint";
  EXPECT_LT(hero->transform().localScale().x, 0);
}

TEST_F(Dimensions, AFarEndWithoutARespawnPointKeepsTheHeroesOwn) {
  MainLevel& m = framing();
  SceneObject& earlier = engine.createObject("CheckPoint");
  earlier.transform().setPosition({-3, 0, 0});
  makeHero({0, 0});
  // Set before the passage. The exit's own CheckPoint stays empty, and an empty handle must not
  // replace this one, or a later death would have nowhere to respawn.
  hero->SetCheckPoint(Handle<SceneObject>(&earlier));
  DimensionPortal& gate = disc<DimensionPortal>("Gate", {2, 0});
  DimensionPortal& exit = disc<DimensionPortal>("Exit", {40, 0});
  gate.LinkPortal = Handle<DimensionPortal>(&exit);
  // MainLevel is the only handle the exit gets. The passage works without a box, sections, an area
  // or a respawn point, but not without this one, as the next test shows.
  exit.MainLevel = Handle<MainLevel>(&m);
  gate.object().setActive(true);
  frames(1);
  hold(Key::D, 1);
  frames(15);
  ASSERT_NEAR(position().x, 40, 0.5f) << "passed";
  EXPECT_EQ(hero->CheckPoint.get(), &earlier);
  EXPECT_GT(hero->transform().localScale().x, 0) << "facing right, as with no checkpoint";
}

TEST_F(Dimensions, ADestinationWithoutItsFramingIgnoresTheArrival) {
  makeHero({0, 0});
  DimensionPortal& gate = disc<DimensionPortal>("Gate", {2, 0});
  DimensionPortal& exit = disc<DimensionPortal>("Exit", {40, 0});
  gate.LinkPortal = Handle<DimensionPortal>(&exit);
  gate.object().setActive(true);
  frames(1);
  hold(Key::D, 1);
  // Twice the 15 frames that are enough for a passage in the tests above, so a hero still near the
  // gate was refused and not merely slow. The exit must not have been switched on either.
  frames(30);
  EXPECT_LT(position().x, 10) << "stays where it entered";
  EXPECT_FALSE(exit.object().activeSelf());
}

}  // namespace
}  // namespace elf::test
