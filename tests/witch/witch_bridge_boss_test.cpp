// The witch at the chasm, run through her whole script on a small stand-in of the bridge level:
// a hero, her point lists, two spells, two spike traps, a coin spawner, an exit, and a bridge
// that grows out of a portal. 0.02 s frames.
#include "witch/witch_bridge_boss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "hazards/coin.h"
#include "hazards/coin_spawner.h"
#include "hazards/flag.h"
#include "hazards/spikes.h"
#include "player/hero_fixture.h"
#include "projectiles/portal.h"
#include "projectiles/projectile.h"
#include "projectiles/projectille_group.h"
#include "support/witch_stand_in.h"
#include "witch/witch_go_back_pos.h"

namespace elf::test {
namespace {

// Runs a machine in its frame step, as the witch runs hers.
class MachineDriver : public Component {
 public:
  StateMachine machine;
  void onFrame() override { machine.Update(); }
  static void describe(TypeBuilder<MachineDriver>&) {}
};
ELF_REGISTER(MachineDriver)

class BridgeWitch : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    CastCounter::reset();
    makeHero({0, 0});
  }
  void TearDown() override { CastCounter::reset(); }

  std::vector<Handle<SceneObject>> points(const std::vector<Vec2>& at) { return pointsAt(engine, at); }
  SceneObject& spell(const char* name) {
    SceneObject& o = engine.createObjectIn(engine.templates(), name);
    o.addComponent<CastCounter>();
    return o;
  }

  // The whole encounter, switched on once every part of it is in place.
  WitchBridgeBoss& build(float exitCoins = 0) {
    SceneObject& o = engine.createObject("Witch");
    o.setActive(false);
    o.transform().setPosition({6, 8, 0});
    witch = &o.addComponent<WitchBridgeBoss>();
    witch->VerticalPositions = points({{6, 8}, {6, 4}, {6, 0}});
    witch->HorizontalTopPositions = points({{-4, 10}, {0, 10}, {4, 10}});
    witch->BackPositions = points({{9, 10}, {9, 6}, {9, 2}});
    witch->GoAwayPositions = points({{12, 12}, {20, 12}});
    SceneObject& fire = spell("FireSpell");
    witch->FireSpell = Handle<Projectile>(&fire.addComponent<Projectile>());
    fire.getComponent<Projectile>()->setEnabled(false);  // a marker only: it neither flies nor hits
    witch->DoubleFireSpell = Handle<SceneObject>(&spell("DoubleFireSpell"));

    for (float x : {-2.0f, 2.0f}) {
      SceneObject& s = engine.createObject("Spikes");
      s.transform().setPosition({x, -3, 0});
      s.addComponent<Spikes>();
    }

    SceneObject& spawnerObject = engine.createObject("CoinSpawner");
    spawnerObject.setActive(false);
    spawner = &spawnerObject.addComponent<CoinSpawner>();
    SceneObject& coin = engine.createObjectIn(engine.templates(), "Coin");
    coin.addComponent<Coin>();
    spawner->CoinPrefab = Handle<SceneObject>(&coin);
    std::vector<Vec2> spots;
    for (int i = 0; i < 60; ++i) spots.push_back({float(i % 10) - 5, -6 - float(i / 10)});
    spawner->CoinPositions = points(spots);
    spawner->Delay = 0.5f;
    spawner->MinCooldown = spawner->MaxCooldown = 1;
    spawner->MaxCoins = 100;
    spawner->MaxCoinsAlive = 60;
    spawnerObject.setActive(true);
    witch->coinSpawner = Handle<CoinSpawner>(spawner);

    SceneObject& exit = engine.createObject("Flag");
    flag = &exit.addComponent<Flag>();
    flag->MaxCoins = exitCoins;

    SceneObject& portal = engine.createObject("PortalBridge");
    portal.transform().setPosition({3, -8, 0});
    witch->PortalBridge = Handle<Portal>(&portal.addComponent<Portal>());
    bridge = &engine.createObject("Bridge");
    bridge->transform().setPosition({3, -8, 0});
    plankEnd = &engine.createObject("FarEnd", bridge);
    plankEnd->transform().setLocalPosition({0, -4, 0});
    witch->Bridge = Handle<SceneObject>(bridge);
    SceneObject& dust = engine.createObject("Dust");
    witch->DustBridge = {Handle<SceneObject>(&dust)};
    air = &block("AirCollider", {3, -10}, {2, 1});
    witch->AirCollider = Handle<SceneObject>(air);

    CastCounter::stageNow = [w = witch] { return w->stage(); };
    o.setActive(true);
    return *witch;
  }
  bool finished() const { return witch->stage() == WitchBridgeBoss::kEndStage && !witch->machine().Running; }

  WitchBridgeBoss* witch = nullptr;
  CoinSpawner* spawner = nullptr;
  Flag* flag = nullptr;
  SceneObject* bridge = nullptr;
  SceneObject* plankEnd = nullptr;
  SceneObject* air = nullptr;
};

// Stages follow one another 0, 1, 2, end; each casts its own spells; the spikes come out in
// stage 1 and go back in stage 2; the hero is held for the talks and let go at the end.
TEST_F(BridgeWitch, TheScriptRunsItsFourStagesInTurnAndEnds) {
  build();
  std::vector<int> stages{witch->stage()};
  std::map<int, bool> spikesOutIn;
  bool heldAtStart = false;
  for (int f = 0; f < 30000 && !finished(); ++f) {
    frames(1);
    if (f == 10) heldAtStart = !hero->canControl;
    if (witch->stage() != stages.back()) stages.push_back(witch->stage());
    for (auto& s : witch->SpikeTraps)
      if (s->object().activeSelf() && s->transform().localScale().x >= 1) spikesOutIn[witch->stage()] = true;
  }
  ASSERT_TRUE(finished()) << "the script ends";
  EXPECT_EQ(stages, (std::vector<int>{0, 1, 2, WitchBridgeBoss::kEndStage}));
  EXPECT_TRUE(heldAtStart) << "the hero stands still while she first talks";
  EXPECT_TRUE(hero->canControl) << "and is let go at the end";
  EXPECT_EQ(CastCounter::inStage[0], 30);
  EXPECT_EQ(CastCounter::inStage[1], 35);
  EXPECT_EQ(CastCounter::inStage[2], 48);
  EXPECT_EQ(CastCounter::inStage[WitchBridgeBoss::kEndStage], 0);
  EXPECT_FALSE(spikesOutIn[0]);
  EXPECT_TRUE(spikesOutIn[1]);
  ASSERT_EQ(witch->SpikeTraps.size(), 2u);
  for (auto& s : witch->SpikeTraps) EXPECT_FALSE(s->object().activeSelf()) << "retracted by the end";
  EXPECT_NEAR(distance(witch->transform().position().xy(), {20, 12}), 0, 0.05f) << "she has flown off";
  frames(300);
  EXPECT_EQ(witch->stage(), WitchBridgeBoss::kEndStage) << "nothing follows the end stage";
}

// The bridge scales about its origin at the portal: its near end never leaves the portal, its
// far end reaches out across the chasm, and the way opens only once it is whole, about half a
// second after it appears.
TEST_F(BridgeWitch, TheBridgeGrowsOutOfThePortalAndOnlyThenOpensTheWay) {
  build();
  frames(1);
  EXPECT_FALSE(bridge->activeSelf()) << "hidden until the end";
  ASSERT_TRUE(runner.runUntil([&] { return bridge->activeSelf(); }, 30000));
  uint64_t appeared = engine.time().frameCount();
  Vec2 portal = witch->PortalBridge->transform().position().xy();
  bool sawHalf = false;
  while (bridge->transform().localScale().x < 1) {
    float s = bridge->transform().localScale().x;
    EXPECT_NEAR(distance(bridge->transform().position().xy(), portal), 0, 1e-4f);
    EXPECT_NEAR(distance(plankEnd->transform().position().xy(), portal + Vec2{0, -4} * s), 0, 1e-3f);
    if (s > 0.4f && s < 0.6f) sawHalf = true;
    EXPECT_TRUE(air->activeSelf()) << "the way stays shut while the bridge grows, at scale " << s;
    EXPECT_FALSE(hero->canControl);
    frames(1);
    ASSERT_LT(engine.time().frameCount() - appeared, 60u);
  }
  EXPECT_TRUE(sawHalf);
  EXPECT_NEAR(float(engine.time().frameCount() - appeared) * 0.02f, 0.5f, 0.06f);
  EXPECT_NEAR(distance(plankEnd->transform().position().xy(), portal + Vec2{0, -4}), 0, 1e-4f);
  EXPECT_TRUE(witch->DustBridge[0]->activeSelf());
  frames(2);
  EXPECT_FALSE(air->activeSelf()) << "the way is open";
  EXPECT_TRUE(hero->canControl);
  frames(30);
  EXPECT_FALSE(witch->PortalBridge->object().activeSelf()) << "the portal closes behind the bridge";
}

// The spawner wakes with the level, but its coins belong to the coin stage alone: none before
// stage 2, then a single chain (one coin a second here), and none once the stage is over. The
// exit then asks no more coins than the hero can still get.
TEST_F(BridgeWitch, CoinsComeFromOneChainDuringTheCoinStageAndTheExitAsksNoMore) {
  build(1000);
  ASSERT_TRUE(runner.runUntil([&] { return witch->stage() == 2; }, 30000));
  EXPECT_EQ(spawner->SpawnedCoins, 0) << "no coin before the coin stage";
  uint64_t from = engine.time().frameCount();
  ASSERT_TRUE(runner.runUntil([&] { return witch->stage() == WitchBridgeBoss::kEndStage; }, 30000));
  float seconds = float(engine.time().frameCount() - from) * 0.02f;
  int spawned = spawner->SpawnedCoins;
  EXPECT_GE(spawned, int(seconds) - 1);
  EXPECT_LE(spawned, int(seconds) + 1) << "a second chain would place about twice as many";
  frames(500);
  EXPECT_EQ(spawner->SpawnedCoins, spawned) << "stopped with the stage";
  int lying = int(engine.findComponents<Coin>().size());
  EXPECT_EQ(flag->MaxCoins, float(lying + Level::CurrentLevel()->coins));
  EXPECT_LT(flag->MaxCoins, 1000);
}

// Continue while a chain runs, or while the first one waits to start, makes no second chain.
TEST_F(BridgeWitch, ContinueNeverStartsASecondChain) {
  SceneObject& o = engine.createObject("CoinSpawner");
  o.setActive(false);
  auto& s = o.addComponent<CoinSpawner>();
  SceneObject& coin = engine.createObjectIn(engine.templates(), "Coin");
  coin.addComponent<Coin>();
  s.CoinPrefab = Handle<SceneObject>(&coin);
  std::vector<Vec2> spots;
  for (int i = 0; i < 20; ++i) spots.push_back({float(i), 0});
  s.CoinPositions = points(spots);
  s.Delay = 1;
  s.MinCooldown = s.MaxCooldown = 1;
  s.MaxCoins = 100;
  s.MaxCoinsAlive = 20;
  o.setActive(true);
  s.Continue();  // during the delayed start
  frames(100);
  s.Continue();  // during the chain
  frames(390);   // 9.8 s in all: 1 s of delay, then a coin at 2, 3, ... 9 s
  EXPECT_EQ(s.SpawnedCoins, 8);
  s.Stop();
  s.Continue();  // after a stop, a single chain again
  s.Continue();
  frames(230);  // 4.6 s more: a coin every second
  EXPECT_EQ(s.SpawnedCoins, 12);
}

// The retreat's first target is chosen from where she is when the stage is built; each arrival
// then sends her to the nearest point of a lower index (not merely the next lower one), ending
// at the first point.
TEST_F(BridgeWitch, TheRetreatGoesToTheNearestLowerPointFromWhereTheStageWasBuilt) {
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    Vec2 builtAt;   // where she is when the action is made
    Vec2 startsAt;  // where she is when it begins
    std::vector<int> visits;
  };
  const Case cases[] = {
      {"nearest lower skips a point", {{0, 0}, {10, 0}, {1, 1}, {20, 0}}, {1.2f, 1.2f}, {20, 0}, {2, 0}},
      {"each lower point in turn", {{0, 0}, {2, 0}, {4, 0}, {6, 0}}, {4.1f, 0}, {4.1f, 0}, {2, 1, 0}},
      {"a tie keeps the higher index", {{0, 0}, {-2, 0}, {2, 0}, {9, 9}}, {4, 0}, {4, 0}, {2, 0}},
      {"the first target is kept when she has moved", {{0, 0}, {5, 0}, {10, 0}}, {0.5f, 0}, {10, 0}, {0}},
      {"one point", {{3, 3}}, {8, 8}, {8, 8}, {0}},
  };
  SceneObject& o = engine.createObject("Witch");
  o.setActive(false);
  auto& boss = o.addComponent<WitchBridgeBoss>();
  boss.setEnabled(false);  // no script of her own here
  auto& driver = o.addComponent<MachineDriver>();
  o.setActive(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    o.transform().setPosition(Vec3(c.builtAt));
    auto made = std::make_unique<WitchGoBackPos>(boss, points(c.points));
    WitchGoBackPos& action = *made;
    o.transform().setPosition(Vec3(c.startsAt));
    std::vector<int> visits{action.CurrentPosition};
    driver.machine.Clear();
    driver.machine.Add(std::move(made));
    driver.machine.Start();
    for (int f = 0; f < 1000 && !action.Done(); ++f) {
      frames(1);
      if (action.CurrentPosition != visits.back() && !action.Done()) visits.push_back(action.CurrentPosition);
    }
    EXPECT_TRUE(action.Done());
    EXPECT_EQ(visits, c.visits);
    EXPECT_NEAR(distance(o.transform().position().xy(), c.points[0]), 0, WitchGoBackPos::kArrival);
  }
}

// The script reads entry [1] of her back and column points, walks her way out over two points
// and draws two different points from the top row: the content check refuses shorter lists,
// naming each.
TEST_F(BridgeWitch, TheContentCheckRefusesShortPointListsAndABridgeAwayFromItsPortal) {
  SceneObject& o = engine.createObject("Witch");
  o.setActive(false);
  auto& boss = o.addComponent<WitchBridgeBoss>();
  boss.VerticalPositions = points({{0, 0}});
  boss.BackPositions = points({{0, 0}});
  boss.GoAwayPositions = points({{0, 0}});
  boss.HorizontalTopPositions = points({{0, 0}});
  boss.HorizontalBottomPositions = {};  // drawn only: never read by the script
  LoadContext ctx("maps/Bridge.tmj");
  ctx.setObject("Witch");
  boss.type().checkContent(&boss, ctx);
  std::vector<std::string> fields;
  for (const LoadError& e : ctx.errors()) {
    EXPECT_NE(e.message.find("needs at least 2 entries, has 1"), std::string::npos) << e.text();
    EXPECT_EQ(e.object, "Witch");
    fields.push_back(e.field);
  }
  EXPECT_EQ(fields, (std::vector<std::string>{"HorizontalTopPositions", "VerticalPositions", "BackPositions",
                                              "GoAwayPositions"}));

  LoadContext fine("maps/Bridge.tmj");
  for (auto* list : {&boss.VerticalPositions, &boss.BackPositions, &boss.GoAwayPositions, &boss.HorizontalTopPositions})
    *list = points({{0, 0}, {1, 1}});
  boss.type().checkContent(&boss, fine);
  EXPECT_TRUE(fine.ok());

  // A bridge whose origin is away from its portal would grow from the wrong place.
  SceneObject& portal = engine.createObject("PortalBridge");
  portal.transform().setPosition({3, -8, 0});
  boss.PortalBridge = Handle<Portal>(&portal.addComponent<Portal>());
  SceneObject& bridgeObject = engine.createObject("Bridge");
  bridgeObject.transform().setPosition({3, -6, 0});
  boss.Bridge = Handle<SceneObject>(&bridgeObject);
  LoadContext away("maps/Bridge.tmj");
  away.setObject("Witch");
  boss.type().checkContent(&boss, away);
  ASSERT_EQ(away.errors().size(), 1u);
  EXPECT_EQ(away.errors()[0].field, "Bridge");
  EXPECT_NE(away.errors()[0].message.find("must sit at PortalBridge"), std::string::npos);
  bridgeObject.transform().setPosition({3, -8, 0});
  LoadContext atPortal("maps/Bridge.tmj");
  boss.type().checkContent(&boss, atPortal);
  EXPECT_TRUE(atPortal.ok());
}

// Down is down whatever her facing; to the left is to the left; with no direction she turns to
// face -x first; any other direction follows her facing. Each shot aims at the hero, and so does
// every spell of a pair.
TEST_F(BridgeWitch, HerShotsAreTurnedByTheirDirectionAndAimedAtTheHero) {
  struct Case {
    DirectionsEnum direction;
    float facing;  // her scale x before the shot
    float degrees;
    float facingAfter;
  };
  const Case cases[] = {
      {DirectionsEnum::BOTTOM, 1, -90, 1}, {DirectionsEnum::BOTTOM, -1, -90, -1}, {DirectionsEnum::NONE, -1, 180, 1},
      {DirectionsEnum::NONE, 1, 180, 1},   {DirectionsEnum::LEFT, -1, 180, -1},   {DirectionsEnum::VERTICAL, -1, 0, -1},
  };
  SceneObject& o = engine.createObject("Witch");
  o.transform().setPosition({2, 5, 0});
  auto& boss = o.addComponent<WitchBridgeBoss>();
  SceneObject& single = spell("FireSpell");
  single.addComponent<Projectile>().setEnabled(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.direction));
    boss.UpdateScale(c.facing < 0);
    boss.ShootDirection = c.direction;
    CastCounter::last = nullptr;
    boss.Shoot(Handle<SceneObject>(&single));
    ASSERT_NE(CastCounter::last, nullptr);
    float z = CastCounter::last->transform().eulerAngles().z;
    EXPECT_NEAR(std::remainder(z - c.degrees, 360.0f), 0, 1e-3f);
    EXPECT_EQ(o.transform().localScale().x, c.facingAfter);
    EXPECT_EQ(CastCounter::last->transform().position(), Vec3(2, 5, 0));
    Projectile* p = CastCounter::last->getComponent<Projectile>();
    EXPECT_EQ(p->Parent.get(), &o);
    EXPECT_EQ(p->Target.get(), &hero->object());
  }

  SceneObject& pair = spell("DoubleFireSpell");
  pair.addComponent<ProjectilleGroup>();
  for (const char* n : {"Upper", "Lower"})
    engine.createObjectIn(engine.templates(), n, &pair).addComponent<Projectile>();
  boss.Shoot(Handle<SceneObject>(&pair));
  ASSERT_NE(CastCounter::last, nullptr);
  EXPECT_EQ(CastCounter::last->getComponent<ProjectilleGroup>()->Target.get(), &hero->object());
  for (Projectile* p : CastCounter::last->getComponentsInChildren<Projectile>(true)) {
    EXPECT_EQ(p->Parent.get(), &o);
    EXPECT_EQ(p->Target.get(), &hero->object());
  }
}

}  // namespace
}  // namespace elf::test
