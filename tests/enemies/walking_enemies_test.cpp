// Goblins, plain patrollers and knife goblins in the small hero level: one physics step a frame.
#include <gtest/gtest.h>

#include "enemies/enemie1.h"
#include "enemies/goblin.h"
#include "enemies/goblin_knife.h"
#include "player/hero_fixture.h"

namespace elf::test {
namespace {

// A small controller with the states the enemies ask for. Walk is the default; the others are
// entered from any state by a trigger of the same name.
std::shared_ptr<AnimatorController> enemyAnimations() {
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Walk";
  for (const char* f : {"Vertical", "Horizontal", "Speed"}) c->parameters.push_back({f, AnimatorParameterKind::Float});
  for (const char* s : {"Walk", "Attack", "Idle", "Death"}) {
    if (std::string(s) != "Walk") c->parameters.push_back({s, AnimatorParameterKind::Trigger});
    AnimatorState st;
    st.name = s;
    // One blank frame is enough, as the tests look at state names. Nothing in it marks the end of
    // a death, so OnDeath is called by hand.
    st.frames = {std::make_shared<SpriteData>()};
    c->states.push_back(st);
    if (std::string(s) != "Walk") c->transitions.push_back({"Any", s, {{s, ConditionMode::If}}});
  }
  return c;
}

// Builds enemies by hand from code, so each test sets just the speed, data and walls it is about.
class Enemies : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    controller();
    effect = &engine.createObjectIn(engine.templates(), "Blood");
  }
  // An enemy's object switched off: body, box and animator on the enemy layer, `T` added.
  template <class T>
  T& enemy(const std::string& name, Vec2 at, float scaleX = 1) {
    // The object is left switched off, so the caller can still set data and sounds before the
    // enemy starts.
    SceneObject& o = engine.createObject(name);
    o.setActive(false);
    o.setLayer(physics(engine).layers().index("Enemie"));
    o.transform().setPosition(Vec3(at));
    o.transform().setLocalScale({scaleX, 1, 1});
    o.addComponent<RigidBody>();
    o.addComponent<BoxCollider>().size = {0.8f, 0.8f};
    o.addComponent<Animator>().controller = enemyAnimations();
    T& e = o.addComponent<T>();
    // Goblins and knife goblins get handles to their own box and animator; the plain patroller
    // gets none.
    if constexpr (!std::is_same_v<T, Enemie1>) {
      e.box = Handle<BoxCollider>(o.getComponent<BoxCollider>());
      e.animator = Handle<Animator>(o.getComponent<Animator>());
    }
    return e;
  }
  // A scaleX of -1 places the goblin mirrored, which sends a horizontal one to the left. Without
  // data it walks by its defaults.
  Goblin& goblin(Vec2 at, float scaleX = 1, std::shared_ptr<GoblinEnemyData> data = nullptr) {
    Goblin& g = enemy<Goblin>("Goblin", at, scaleX);
    g.EnemyData = std::move(data);
    g.HitSound = namedClip("goblin_hit");
    g.HitEffect = Handle<SceneObject>(effect);
    g.object().setActive(true);
    return g;
  }
  GoblinKnife& knife(Vec2 at) {
    GoblinKnife& k = enemy<GoblinKnife>("Knife", at);
    k.StabSound = namedClip("stab");
    k.StabLaughtSound = namedClip("stab_laugh");
    k.StartAttackSound = namedClip("goblin_charge");
    k.BloodEffect = Handle<SceneObject>(effect);
    k.object().setActive(true);
    return k;
  }
  static float x(const Component& c) { return c.transform().position().x; }
  static float y(const Component& c) { return c.transform().position().y; }
  static float scaleX(const Component& c) { return c.transform().localScale().x; }
  SceneObject* effect = nullptr;
};

// Makes a new asset on each call, so goblins in one test do not share settings by accident.
std::shared_ptr<GoblinEnemyData> data(bool vertical, float speed, bool ignoreWall) {
  auto d = std::make_shared<GoblinEnemyData>();
  d->isVertical = vertical;
  d->speed = speed;
  d->ignoreWall = ignoreWall;
  return d;
}

TEST_F(Enemies, AGoblinWalksTheWayItIsPlacedAndFacesIt) {
  Goblin& left = goblin({0, 5}, -1);
  // Also mirrored, to show that the mirroring does not send a vertical goblin down.
  Goblin& up = goblin({5, 5}, -1, data(true, 2, false));
  // One frame to start and 25 to walk: 2 units at 4 per second, and 1 unit at 2 per second, from 5
  // to 6.
  frames(26);  // half a second of walking
  EXPECT_NEAR(x(left), -2, 0.1f) << "placed mirrored: toward negative x at the default 4";
  EXPECT_LT(scaleX(left), 0);
  EXPECT_NEAR(y(up), 6, 0.1f);
  EXPECT_GT(scaleX(up), 0) << "a vertical goblin ends up unmirrored";
  EXPECT_FLOAT_EQ(up.animator->getFloat("Vertical"), 1);
  EXPECT_FLOAT_EQ(up.animator->getFloat("Horizontal"), 0);
}

TEST_F(Enemies, GoblinsTurnAtEachOtherAndAtWallsUnlessTheyIgnoreWalls) {
  Goblin& a = goblin({-2, 5});
  Goblin& b = goblin({2, 5}, -1);
  // The boxes are 0.8 wide, so 3.2 units lie between them and close at 8 per second in 0.4 s. The
  // other 0.4 s let them walk apart again.
  frames(40);
  EXPECT_LT(a.movement.x, 0) << "both turned where they met";
  EXPECT_GT(b.movement.x, 0);
  EXPECT_LT(x(a), -0.5f);
  EXPECT_GT(x(b), 0.5f);

  block("Wall", {3, -5}, {1, 3});
  block("EnemyWall", {6, -5}, {1, 3}, false, "WallEnemie");
  // One that ignores walls is authored with a trigger body, so walls do not stop it either.
  Goblin& ghost = enemy<Goblin>("Ghost", {0, -5});
  ghost.EnemyData = data(false, 4, true);
  ghost.box->isTrigger = true;
  ghost.object().setActive(true);
  Goblin& plain = goblin({0, -8}, 1);
  block("Wall2", {3, -8}, {1, 1});
  frames(75);  // 1.5 s: 6 units if nothing stops it
  // The first wall ends at 3.5, so the ghost's centre must be beyond it even after it has turned
  // back at the enemy wall.
  EXPECT_GT(x(ghost), 3.5f) << "through the wall";
  EXPECT_LT(x(ghost), 6) << "but not through the enemies' wall";
  EXPECT_LT(ghost.movement.x, 0);
  // This goblin has a solid box and its own wall on another row, so the two cases cannot disturb
  // each other.
  EXPECT_LT(x(plain), 3) << "a goblin that respects walls turns at the first";
  EXPECT_LT(plain.movement.x, 0);
}

TEST_F(Enemies, AGoblinKillsTheHeroByTouchAndWalksOn) {
  makeHero({2, 0});
  Goblin& g = goblin({0, 0});
  frames(20);
  EXPECT_TRUE(hero->dead);
  // The goblin stays close to the hero for several frames, yet the hit and its effect come once.
  EXPECT_EQ(played("goblin_hit"), 1u);
  EXPECT_GT(g.movement.x, 0) << "no turn at the hero";
  int blood = 0;
  // The template is called Blood too but is not visited, so the count is of clones alone.
  engine.forEachObject([&](SceneObject& o) { blood += o.name() == "Blood"; });
  EXPECT_EQ(blood, 1);
}

TEST_F(Enemies, AGoblinThatWalksThroughWallsStillKillsTheHero) {
  makeHero({2, 0});
  Goblin& ghost = enemy<Goblin>("Ghost", {0, 0});
  ghost.EnemyData = data(false, 4, true);
  // With a trigger box the touch is an overlap and not a collision, so the kill must work that way
  // too.
  ghost.box->isTrigger = true;
  ghost.object().setActive(true);
  frames(20);
  EXPECT_TRUE(hero->dead);
  EXPECT_GT(ghost.movement.x, 0);
}

TEST_F(Enemies, AKilledGoblinDiesOnceTellsItsSpawnerAndRevivesWhenSwitchedOn) {
  Goblin& g = goblin({0, 5});
  frames(2);
  int told = 0;
  g.OnDeathEvent = [&](Goblin& who) { told += &who == &g; };
  EXPECT_TRUE(g.Kill());
  // The second kill is refused, so a caller can tell whether its own blow was the one that
  // counted.
  EXPECT_FALSE(g.Kill());
  EXPECT_FALSE(g.box->enabled());
  float stoppedAt = x(g);
  frames(5);
  // An exact comparison: the goblin must stop at the kill itself, without sliding on.
  EXPECT_EQ(x(g), stoppedAt);
  EXPECT_EQ(g.animator->currentState(), "Death");
  g.OnDeath();  // the death animation's end
  EXPECT_FALSE(g.object().activeSelf());
  EXPECT_EQ(told, 1);
  // Switching the object on is the whole revival. It must undo what the kill changed: the dead
  // mark, the disabled box and the animation.
  g.object().setActive(true);
  EXPECT_FALSE(g.dead);
  EXPECT_TRUE(g.box->enabled());
  EXPECT_EQ(g.animator->currentState(), "Walk");
  frames(5);
  EXPECT_GT(x(g), stoppedAt);
}

TEST_F(Enemies, APlainPatrollerGoesBackAndForthBetweenWalls) {
  block("L", {-3, 5}, {1, 1});
  block("R", {3, 5}, {1, 1});
  Enemie1& e = enemy<Enemie1>("Walker", {0, 5});
  e.object().setActive(true);
  float lowest = 0, highest = 0;
  for (int i = 0; i < 200; ++i) {
    frames(1);
    lowest = std::min(lowest, x(e));
    highest = std::max(highest, x(e));
  }
  // The walls' faces are at 2.5 and the box reaches 0.4 from its centre, so it turns near 2.1 on
  // both sides.
  EXPECT_NEAR(highest, 2.1f, 0.2f);
  EXPECT_NEAR(lowest, -2.1f, 0.2f);
}

// The knife goblin stands at the origin in each case; what changes is where the hero is and
// whether a wall hides it.
TEST_F(Enemies, AKnifeGoblinChargesOnlyAHeroItCanSee) {
  struct Case {
    const char* what;
    Vec2 hero;
    bool wall;
    bool charges;
  } cases[] = {
      {"in sight", {6, 0}, false, true},
      {"on the other side", {-6, 0}, false, true},
      {"behind a wall", {6, 0}, true, false},
      {"beyond 25 units", {27, 0}, false, false},
      {"on its row, between the band's edges", {6, 0.2f}, false, true},
      {"outside the band", {6, 1.5f}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeHero(c.hero);
    SceneObject* wall = c.wall ? &block("Wall", {3, 0}, {1, 3}) : nullptr;
    GoblinKnife& k = knife({0, 0});
    frames(3);
    // Any sideways movement is a charge, since a knife goblin that sees nobody stands still.
    EXPECT_EQ(k.movement.x != 0, c.charges);
    if (c.charges) {
      EXPECT_EQ(k.movement.x > 0, c.hero.x > 0);
      EXPECT_EQ(k.animator->currentState(), "Attack");
    }
    // The wall is null in the cases without one, so the list is checked before each destroy.
    for (SceneObject* o : {&k.object(), &hero->object(), wall})
      if (o) engine.destroy(*o);
    // Lets the destruction take effect, so the next case does not meet the old hero or wall.
    frames(1);
  }
  // Three cases charge, but the six take only 4 frames each here, about half a second in all, so
  // the later charges fall within the first one's second.
  EXPECT_EQ(played("goblin_charge"), 1u) << "a charge from standing is announced, once a second at most";
}

TEST_F(Enemies, AKnifeGoblinStabsTheHeroAndGoblinsAndStopsTurnedAtAWall) {
  makeHero({5, 0});
  GoblinKnife& k = knife({0, 0});
  frames(70);
  EXPECT_TRUE(hero->dead);
  EXPECT_TRUE(k.attack);
  EXPECT_EQ(played("stab"), 1u);
  EXPECT_EQ(played("stab_laugh"), 1u);

  block("Wall", {-4, 5}, {1, 3});
  GoblinKnife& charger = knife({0, 5});
  frames(1);
  charger.Attack();  // as if it had seen the hero on its left
  // The hero lies to the right, so the direction is set by hand to send the charge at the wall on
  // the left.
  charger.movement.x = -1;
  // Still on its way: the wall's face is at -3.5, 3.1 units from the front of its box. The 40
  // frames that follow bring it there.
  frames(20);
  EXPECT_EQ(charger.movement, (Vec2{-1, 0}));
  frames(40);
  EXPECT_EQ(charger.movement, (Vec2{0, 0})) << "stopped at the wall";
  // It charged to the left, so a positive scale means that it now faces right, with its back to
  // the wall.
  EXPECT_GT(scaleX(charger), 0) << "and turned away from it";
  EXPECT_FALSE(charger.attack);
  EXPECT_EQ(charger.animator->currentState(), "Idle");

  // The goblin is mirrored and walks left, straight toward the knife on its right-hand course.
  Goblin& next = goblin({-1, -5}, -1);
  GoblinKnife& stabber = knife({-3, -5});
  frames(1);
  // Only the movement is set, without Attack, so the stab is shown to depend on the knife moving.
  stabber.movement.x = 1;  // charging toward the goblin
  frames(20);
  EXPECT_TRUE(next.dead) << "a charging knife kills what it runs into";
  // One stab for the hero and one for this goblin; the charge into the wall added none.
  EXPECT_EQ(played("stab"), 2u);
}

}  // namespace
}  // namespace elf::test
