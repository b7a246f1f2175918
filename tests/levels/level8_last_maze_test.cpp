// The last maze of chapter 1 as the content builds it: the status bolts of its turrets, volley
// and sentry, the goblin burrow and its portal, the big orc, and the exit to the finale. The hero
// is set down on a cell of the level picture and, unless told to move, left there.
#include <gtest/gtest.h>

#include <set>

#include "enemies/arrow.h"
#include "enemies/big_orc.h"
#include "enemies/goblin.h"
#include "enemies/goblin_archer_enemie.h"
#include "enemies/goblin_killer.h"
#include "enemies/goblin_spawner.h"
#include "enemies/target.h"
#include "platform/physics/contact.h"
#include "player/hit_effect.h"
#include "progress/save_game_manager.h"
#include "projectiles/projectile_move_spawner.h"
#include "projectiles/projectile_spawner.h"
#include "support/real_level_fixture.h"
#include "ui/player_ui_controller.h"

namespace elf::test {
namespace {

// Kills the first goblin the burrow lets out in the very frame it comes out: struck as by a bolt
// or a trap, or taken by the burrow's portal. Made after the level, it runs after the burrow.
class ReleaseFrameKill : public Component {
 public:
  Handle<GoblinSpawner> burrow;
  Handle<GoblinKiller> portal;  // none: struck
  Handle<Goblin> killed;
  void onFrame() override {
    GoblinSpawner* s = burrow.get();
    if (!s || killed.get() || s->SpawnedPrefabs < 1) return;
    for (Goblin* g : engine().findComponents<Goblin>()) {
      if (!g->object().activeInHierarchy()) continue;
      s->SetSpawing(false);  // no other goblin, and this one is not sent out again
      killed = Handle<Goblin>(g);
      if (GoblinKiller* k = portal.get()) {
        Contact touch;
        touch.otherObject = &g->object();
        k->onTriggerEnter(touch);
      } else {
        g->Kill();
      }
    }
  }
  static void describe(TypeBuilder<ReleaseFrameKill>&) {}
};
ELF_REGISTER(ReleaseFrameKill)

class Level8 : public RealLevelTest {
 protected:
  Level8() : RealLevelTest("Chapter1_Level8") {}
  void SetUp() override {
    RealLevelTest::SetUp();
    // Its three help pages hold play until they are read.
    for (int page = 0; page < 3 && !Level::Playing(); ++page) {
      PlayerUIController::Active()->NextGameHelp();
      runner.runFrames(1);
    }
    ASSERT_TRUE(Level::Playing());
  }
  // The picture has 24 rows; the map adds 7 cells of scenery on every side.
  static Vec3 spot(int column, int row) { return {column + 7.5f, 38 - 7 - row - 0.5f, 0}; }
  PlayerController& hero() { return *PlayerController::Active(); }
  void putHero(int column, int row) { hero().transform().setPosition(spot(column, row)); }
  template <class T>
  T* on(int column, int row) {
    for (T* t : engine.findComponents<T>()) {
      if ((t->transform().position().xy() - spot(column, row).xy()).length() < 0.1f) return t;
    }
    return nullptr;
  }
  // The scout archer by the exit, and the volley too unless it is what the test wants.
  void quietTheTopBand(bool keepVolley = false) {
    for (GoblinArcherEnemie* a : engine.findComponents<GoblinArcherEnemie>()) a->object().setActive(false);
    if (!keepVolley) on<ProjectileSpawner>(1, 2)->object().setActive(false);
  }
  static std::shared_ptr<StunEffect> stun() {
    auto effect = std::make_shared<StunEffect>();
    effect->Name = "Stun";
    effect->Duration = 1.5f;
    return effect;
  }
  void collect(int coins) {
    for (int i = 0; i < coins; ++i) Level::SetCoins(1);
  }
  std::vector<Goblin*> goblinsOut() {
    std::vector<Goblin*> out;
    for (Goblin* g : engine.findComponents<Goblin>()) {
      if (g->object().activeInHierarchy()) out.push_back(g);
    }
    return out;
  }
};

struct BoltCase {
  const char* effect;  // the effect's name, as its asset gives it
  int column, row;     // where the hero waits for the bolt
};

class Level8Bolts : public Level8, public ::testing::WithParamInterface<BoltCase> {};

// Each bolt of the level afflicts the hero the way its colour says, and none of them kills.
TEST_P(Level8Bolts, ABoltOfTheLevelGivesItsEffectAndNoDeath) {
  const BoltCase& want = GetParam();
  quietTheTopBand(std::string(want.effect) == "Confusion");
  putHero(want.column, want.row);
  size_t hits = played("status_hit");
  ASSERT_TRUE(runner.runUntil([&] { return hero().hitEffect() && hero().hitEffect()->Name == want.effect; }, 12 * 60))
      << "no " << want.effect << " bolt reached the hero";
  EXPECT_GT(played("status_hit"), hits);
  EXPECT_EQ(deaths(), 0);
  std::string effect = want.effect;
  float x = hero().transform().position().x;
  if (effect == "Stun") {
    EXPECT_FALSE(hero().canControl);
    press(Key::A);
    runner.runFrames(10);
    EXPECT_NEAR(hero().transform().position().x, x, 0.01f) << "a stunned hero takes no steering";
  } else if (effect == "Confusion") {
    EXPECT_TRUE(hero().invertedControls);
    press(Key::A);
    runner.runFrames(10);
    EXPECT_GT(hero().transform().position().x, x + 0.3f) << "left steers right while confused";
  } else if (effect == "Slow") {
    EXPECT_FLOAT_EQ(hero().movementEffects.x, 0.5f);
  } else if (effect == "Fast") {
    EXPECT_FLOAT_EQ(hero().movementEffects.x, 1.4f);
  }
  float lasts = hero().hitEffect()->Duration;
  putHero(6, 16);  // out of every lane and out of the sentry's sight
  runner.runSeconds(lasts + 0.5f);
  EXPECT_FALSE(hero().hitEffect());
  EXPECT_FLOAT_EQ(hero().movementEffects.x, 1);
  if (effect == "Stun" || effect == "Confusion") {
    EXPECT_TRUE(hero().canControl);
    EXPECT_FALSE(hero().invertedControls);
  }
}

INSTANTIATE_TEST_SUITE_P(Chapter1, Level8Bolts,
                         ::testing::Values(BoltCase{"Fast", 8, 21},       // the turret by the start
                                           BoltCase{"Stun", 8, 9},        // the lane below the orc
                                           BoltCase{"Slow", 2, 13},       // the sentry's shots, with no coin between
                                           BoltCase{"Confusion", 5, 2}),  // the volley by the exit
                         [](const auto& c) { return std::string(c.param.effect); });

TEST_F(Level8, TheSentryFliesToItsPostAndAimsAtTheHero) {
  auto sentries = engine.findComponents<ProjectileMoveSpawner>();
  ASSERT_EQ(sentries.size(), 1u);
  ProjectileMoveSpawner& sentry = *sentries[0];
  putHero(11, 14);
  ASSERT_TRUE(runner.runUntil([&] { return sentry.ReachTarget; }, 8 * 60)) << "never reached its post";
  EXPECT_NEAR(sentry.transform().position().x, spot(6, 13).x, 0.01f);
  EXPECT_NEAR(sentry.transform().position().y, spot(6, 13).y, 0.01f);
  ASSERT_TRUE(runner.runUntil([&] { return hero().hitEffect() != nullptr; }, 6 * 60)) << "its bolt missed";
  EXPECT_EQ(hero().hitEffect()->Name, "Slow") << "fired at the hero in the far corner of the band";
  // It hovers in the open: touching it kills.
  hero().transform().setPosition(sentry.transform().position());
  EXPECT_GT(untilDeath(1), 0);
}

TEST_F(Level8, GoblinsComeOutOfTheBurrowWalkIntoThePortalAndComeBackAgain) {
  auto spawners = engine.findComponents<GoblinSpawner>();
  ASSERT_EQ(spawners.size(), 1u);
  GoblinSpawner& burrow = *spawners[0];
  GoblinKiller* portal = on<GoblinKiller>(12, 17);
  ASSERT_TRUE(portal);
  EXPECT_EQ(portal->goblinSpawner.get(), &burrow);
  putHero(1, 22);  // out of their way
  std::set<const Goblin*> seen;
  size_t mostOut = 0;
  for (int frame = 0; frame < 40 * 60; ++frame) {
    runner.runFrames(1);
    std::vector<Goblin*> out = goblinsOut();
    mostOut = std::max(mostOut, out.size());
    for (Goblin* g : out) {
      seen.insert(g);
      EXPECT_NEAR(g->transform().position().y, spot(1, 17).y, 0.05f) << "off the burrow's row";
      EXPECT_LT(g->transform().position().x, spot(12, 17).x + 0.5f) << "past the portal";
    }
  }
  EXPECT_LE(mostOut, size_t(burrow.MaxAlive));
  EXPECT_GT(burrow.SpawnedPrefabs, float(seen.size())) << "goblins the portal took come out again";
  EXPECT_GE(played("goblin_death"), seen.size()) << "each went through the portal";
  EXPECT_EQ(deaths(), 0);
}

TEST_F(Level8, TheBurrowsMarkPulsesAndGoesWithTheBurrow) {
  auto marks = engine.findComponents<Target>();
  ASSERT_EQ(marks.size(), 1u);
  Target& mark = *marks[0];
  EXPECT_NEAR(mark.transform().position().x, spot(1, 17).x, 1e-4f) << "on the burrow";
  float smallest = 1, largest = 0;
  for (int frame = 0; frame < 120; ++frame) {
    runner.runFrames(1);
    smallest = std::min(smallest, mark.transform().localScale().x);
    largest = std::max(largest, mark.transform().localScale().x);
  }
  EXPECT_NEAR(smallest, 0.5f, 0.03f);
  EXPECT_NEAR(largest, 1.0f, 0.03f);
  engine.findComponents<GoblinSpawner>()[0]->object().setActive(false);
  runner.runFrames(2);
  EXPECT_FALSE(mark.object().activeSelf()) << "no burrow, no warning";
}

TEST_F(Level8, AKilledBurrowGoblinReturnsOnlyAfterItsDeathAnimation) {
  auto spawners = engine.findComponents<GoblinSpawner>();
  ASSERT_EQ(spawners.size(), 1u);
  GoblinSpawner& burrow = *spawners[0];
  putHero(1, 22);
  ASSERT_TRUE(runner.runUntil([&] { return !goblinsOut().empty(); }, 6 * 60));
  runner.runFrames(5);  // walking
  Goblin& goblin = *goblinsOut().front();
  burrow.SetSpawing(false);  // nothing comes out meanwhile to take it from the queue
  int out = burrow.AlivePrefabs;
  ASSERT_TRUE(goblin.Kill());
  runner.runSeconds(0.2f);
  EXPECT_TRUE(goblin.object().activeSelf()) << "still falling";
  EXPECT_EQ(burrow.AlivePrefabs, out);
  runner.runSeconds(0.6f);
  EXPECT_FALSE(goblin.object().activeSelf());
  EXPECT_EQ(burrow.AlivePrefabs, out - 1);
  ASSERT_FALSE(burrow.InnactivePrefabs.empty());
  EXPECT_EQ(burrow.InnactivePrefabs.back().get(), &goblin.object());
  burrow.SetSpawing(true);
  ASSERT_TRUE(runner.runUntil([&] { return goblin.object().activeSelf(); }, 20 * 60)) << "never reused";
  EXPECT_FALSE(goblin.dead) << "revived";
}

// A goblin that dies before its first frame has ended stays dead: struck, it falls where it came
// out and hurts nobody; either way it goes back to the burrow once, and comes out again alive.
class Level8ReleaseFrameKill : public Level8, public ::testing::WithParamInterface<bool> {};

TEST_P(Level8ReleaseFrameKill, AGoblinKilledInTheFrameItComesOutStaysDeadAndReturnsOnce) {
  const bool byPortal = GetParam();
  GoblinSpawner& burrow = *engine.findComponents<GoblinSpawner>().at(0);
  putHero(1, 22);
  auto& kill = engine.createObject("Kill").addComponent<ReleaseFrameKill>();
  kill.burrow = Handle<GoblinSpawner>(&burrow);
  if (byPortal) kill.portal = Handle<GoblinKiller>(on<GoblinKiller>(12, 17));
  ASSERT_TRUE(runner.runUntil([&] { return kill.killed.get() != nullptr; }, 6 * 60));
  Goblin& goblin = *kill.killed;
  EXPECT_EQ(burrow.SpawnedPrefabs, 1);
  Vec3 fell = goblin.transform().position();
  runner.runSeconds(0.3f);
  if (byPortal) {
    EXPECT_FALSE(goblin.object().activeSelf()) << "taken at once";
    EXPECT_EQ(played("goblin_death"), 1u);
  } else {
    EXPECT_TRUE(goblin.dead) << "its set-up brought it back";
    EXPECT_FALSE(goblin.box->enabled());
    EXPECT_NEAR((goblin.transform().position() - fell).length(), 0, 1e-4f) << "a dead goblin does not walk";
    EXPECT_EQ(goblin.animator->currentState(), "Death");
    EXPECT_EQ(burrow.AlivePrefabs, 1) << "out until its fall has ended";
  }
  runner.runSeconds(1);
  EXPECT_FALSE(goblin.object().activeSelf());
  EXPECT_EQ(burrow.AlivePrefabs, 0) << "counted back once";
  ASSERT_EQ(burrow.InnactivePrefabs.size(), 1u);
  EXPECT_EQ(burrow.InnactivePrefabs.front().get(), &goblin.object());
  // Sent out again, it comes back to life as any reused goblin does.
  burrow.SetSpawing(true);
  ASSERT_TRUE(runner.runUntil([&] { return goblin.object().activeSelf(); }, 3 * 60));
  runner.runFrames(2);
  EXPECT_FALSE(goblin.dead);
  EXPECT_TRUE(goblin.box->enabled());
  EXPECT_EQ(burrow.AlivePrefabs, 1);
  EXPECT_EQ(deaths(), 0);
}

INSTANTIATE_TEST_SUITE_P(Chapter1, Level8ReleaseFrameKill, ::testing::Bool(),
                         [](const auto& instance) { return instance.param ? "ByThePortal" : "Struck"; });

TEST_F(Level8, TheOrcSeesAHeroOnlyInFrontChargesAndGoesBackToItsPost) {
  BigOrc* orc = on<BigOrc>(6, 5);
  ASSERT_TRUE(orc);
  EXPECT_TRUE(orc->direction->activeSelf()) << "the eye shows it on guard";
  putHero(2, 5);  // behind it: it starts facing right
  runner.runSeconds(1.9f);
  EXPECT_EQ(orc->Action, BigOrc::ACTION::IDLE);
  ASSERT_GT(untilDeath(2), 0) << "it turned round, saw the hero and caught it";
  EXPECT_GE(played("orc_roar"), 1u);
  EXPECT_EQ(played("orc_hit"), 1u);
  EXPECT_EQ(named("HitEffect"), 1) << "the blow";
  ASSERT_TRUE(runner.runUntil([&] { return orc->Action == BigOrc::ACTION::IDLE; }, 8 * 60)) << "never went back";
  EXPECT_NEAR(orc->transform().position().x, spot(6, 5).x, 1e-4f);
  EXPECT_NEAR(orc->transform().position().y, spot(6, 5).y, 1e-4f);
  EXPECT_EQ(deaths(), 1);
}

TEST_F(Level8, TheRowsAboveAndBelowTheOrcAreOutOfItsSight) {
  BigOrc* orc = on<BigOrc>(6, 5);
  ASSERT_TRUE(orc);
  for (int row : {4, 6}) {
    putHero(2, row);
    runner.runSeconds(4.5f);  // it has looked both ways
    EXPECT_EQ(orc->Action, BigOrc::ACTION::IDLE) << "row " << row;
  }
  EXPECT_EQ(deaths(), 0);
}

TEST_F(Level8, TheScoutArcherLoosesOneArrowADrawAtAHeroItSees) {
  GoblinArcherEnemie* scout = on<GoblinArcherEnemie>(8, 2);
  ASSERT_TRUE(scout);
  EXPECT_FALSE(scout->isPlayerVisible) << "the hero starts far below, out of its sight";
  on<ProjectileSpawner>(1, 2)->object().setActive(false);
  auto flying = [&] {
    int n = 0;
    for (Arrow* a : engine.findComponents<Arrow>()) n += a->enabled();
    return n;
  };
  for (int sighting = 0; sighting < 3; ++sighting) {
    putHero(3, 2);
    ASSERT_TRUE(runner.runUntil([&] { return flying() > 0; }, 60)) << "sighting " << sighting;
    EXPECT_EQ(flying(), 1) << "sighting " << sighting;
    EXPECT_NEAR(scout->transform().eulerAngles().z, 180, 1) << "turned to the hero on its left";
    ASSERT_GT(untilDeath(1), 0);
    runner.runSeconds(2);  // the hero is back at the start, out of sight
    EXPECT_FALSE(scout->isPlayerVisible);
  }
}

TEST_F(Level8, TheScoutArcherFleesFromAHeroThatRunsIntoIt) {
  on<ProjectileSpawner>(1, 2)->object().setActive(false);
  putHero(7, 2);
  press(Key::D);
  runner.runSeconds(1);
  EXPECT_TRUE(engine.findComponents<GoblinArcherEnemie>().empty()) << "gone at the touch";
  EXPECT_EQ(deaths(), 0);
}

TEST_F(Level8, TheExitWantsItsCoinsThenSavesTheWinBeforeOpeningTheFinale) {
  engine.scenes().add("Chapter1_FinalScene", [](Engine& e, Scene& s) {
    e.createObjectIn(s, "Finale");
    return true;
  });
  quietTheTopBand();
  collect(13);
  putHero(4, 1);
  press(Key::A);
  runner.runSeconds(1.5f);
  EXPECT_FALSE(SaveGameManager::Instance().GetLevelData(0, 8)) << "one coin short: the exit lets the hero by";
  collect(1);
  press(Key::D);
  runner.runSeconds(2.5f);
  press(Key::A);
  bool savedFirst = false;
  ASSERT_TRUE(runner.runUntil(
      [&] {
        if (engine.activeScene().name() != "Chapter1_FinalScene") return false;
        savedFirst = bool(SaveGameManager::Instance().GetLevelData(0, 8));
        return true;
      },
      10 * 60))
      << "the finale never opened";
  EXPECT_TRUE(savedFirst) << "the result is saved before the finale opens";
  LevelRecord saved = SaveGameManager::Instance().GetLevelData(0, 8);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->coins, 16) << "the 14 given and the two of the top row";
  EXPECT_EQ(saved->deaths, 0);
  EXPECT_TRUE(engine.find("Finale"));
}

// With a finale that cannot open, the player is not left with a hero frozen at the exit: the win screen
// comes, its menu button works, and the archer still watching the exit cannot kill the hero.
TEST_F(Level8, AFinaleThatCannotOpenLeavesTheWinScreenAndAHeroNothingHurts) {
  engine.scenes().add("Chapter1_FinalScene", [](Engine&, Scene&) { return false; });  // it will not build
  collect(14);
  on<ProjectileSpawner>(1, 2)->object().setActive(false);
  putHero(2, 1);
  press(Key::A);
  ASSERT_TRUE(runner.runUntil([] { return bool(SaveGameManager::Instance().GetLevelData(0, 8)); }, 60));
  runner.runSeconds(6);
  EXPECT_EQ(engine.activeScene().name(), "Chapter1_Level8");
  EXPECT_EQ(deaths(), 0) << "the scout archer shot at a hero whose level was over";
  EXPECT_EQ(SaveGameManager::Instance().GetLevelData(0, 8)->deaths, 0);
  PlayerUIController* ui = PlayerUIController::Active();
  ASSERT_TRUE(ui);
  EXPECT_TRUE(ui->WinScreen->activeInHierarchy()) << "the win screen gives the way on";
  ui->GoToMenu();
  EXPECT_TRUE(runner.runUntil([&] { return engine.activeScene().name() == "Menu"; }, 6 * 60));
}

TEST_F(Level8, AStunEndingAtTheExitDoesNotGiveTheSteeringBack) {
  collect(14);
  quietTheTopBand();
  putHero(2, 1);
  ASSERT_TRUE(hero().Kill(stun()));
  press(Key::A);  // stunned: it does not move; put it in the exit instead
  hero().transform().setPosition(spot(1, 1));
  ASSERT_TRUE(runner.runUntil([] { return bool(SaveGameManager::Instance().GetLevelData(0, 8)); }, 60));
  EXPECT_FALSE(hero().hitEffect()) << "the level is over: its effect ends with it";
  EXPECT_FALSE(hero().Kill(stun()));
  runner.runSeconds(2);
  press(Key::D);
  runner.runFrames(20);
  EXPECT_NEAR(hero().transform().position().x, spot(1, 1).x, 0.3f) << "steered away from a finished level";
}

}  // namespace
}  // namespace elf::test
