// The boss witch on a small stand-in of her arena: a hero, her point lists, marker projectiles
// that only count themselves, two bows with their portals, spikes, a warning marker, the two
// bottom and top checkpoints, and the cutscene's actors. 0.02 s frames.
#include "witch/witch_boss_battle.h"

#include <gtest/gtest.h>

#include <map>

#include "enemies/target.h"
#include "hazards/spikes.h"
#include "platform/services/analytics.h"
#include "player/hero_fixture.h"
#include "projectiles/portal.h"
#include "projectiles/projectile.h"
#include "projectiles/projectile_move_spawner.h"
#include "projectiles/projectille_group.h"
#include "story/cutscene_sound_controller.h"
#include "support/witch_stand_in.h"

namespace elf::test {
namespace {

class BossBattle : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    CastCounter::reset();
    engine.scenes().add(WitchBossBattle::kFinalScene, [](Engine&, Scene&) { return true; });
    makeHero({0, -6});
    controller();
  }
  void TearDown() override { CastCounter::reset(); }

  std::vector<Handle<SceneObject>> points(const std::vector<Vec2>& at, const std::string& name = "Point") {
    return pointsAt(engine, at, name);
  }
  template <class C>
  Handle<C> marker(const char* name) {
    SceneObject& o = engine.createObjectIn(engine.templates(), name);
    o.addComponent<CastCounter>();
    C& c = o.addComponent<C>();
    c.setEnabled(false);  // a marker only: it neither flies nor hits
    return Handle<C>(&c);
  }
  Portal* portal(const char* name) {
    SceneObject& o = engine.createObject(name);
    return &o.addComponent<Portal>();
  }

  WitchBossBattle& build(float maxHp = 50) {
    SceneObject& o = engine.createObject("Witch");
    o.setActive(false);
    o.transform().setPosition({0, 8, 0});
    o.addComponent<Animator>().controller = witchAnimations({"Attack", "Idle"});
    auto& r = o.addComponent<SpriteRenderer>();
    auto& b = o.addComponent<BoxCollider>();
    b.isTrigger = true;
    witch = &o.addComponent<WitchBossBattle>();
    witch->animator = Handle<Animator>(o.getComponent<Animator>());
    witch->render = Handle<SpriteRenderer>(&r);
    witch->box = Handle<BoxCollider>(&b);
    witch->maxHp = maxHp;
    SceneObject& bar = engine.createObject("HpBar");
    witch->HpBar = Handle<UiImage>(&bar.addComponent<UiImage>());
    witch->HpUI = Handle<SceneObject>(&bar);
    witch->Positions = points({{-4, 6}, {4, 6}, {0, 10}});
    witch->HorizontalPositions = points({{-5, 8}, {0, 8}, {5, 8}});
    witch->DiagonalPositions = points({{-5, 4}, {5, 10}, {-5, 10}});
    witch->CenterPosition = points({{0, 8}})[0];
    witch->FirePosition = points({{-3, 0}, {3, 0}});
    witch->FireSpawnerPositions = points({{-6, -6}, {6, -6}, {-6, 0}, {6, 0}});
    witch->LevelSizeBrokenBridge = points({{0, 4}})[0];
    witch->SlowProjectile = marker<Projectile>("Slow");
    witch->FastProjectile = marker<Projectile>("Fast");
    witch->FireProjectile = marker<Projectile>("Fire");
    witch->FireGroupProjectile = marker<ProjectilleGroup>("Group");
    witch->FireDoubleGroupProjectile = marker<ProjectilleGroup>("DoubleGroup");
    witch->FireSpinGroupProjectile = marker<ProjectilleGroup>("SpinGroup");
    SceneObject& column = engine.createObjectIn(engine.templates(), "FireVertical");
    column.addComponent<CastCounter>();
    witch->FireVertical = Handle<SceneObject>(&column);
    witch->FireSpawner = marker<ProjectileMoveSpawner>("FireSpawner");
    witch->Portals = {Handle<Portal>(portal("WitchPortalA")), Handle<Portal>(portal("WitchPortalB"))};
    for (int i = 0; i < 2; ++i) {
      SceneObject& bow = engine.createObject("Bow" + std::to_string(i));
      witch->Bows.emplace_back(&bow);
      witch->BowPortals.emplace_back(portal(i == 0 ? "BowPortal0" : "BowPortal1"));
    }
    hideOnBroken = &engine.createObject("Bridge");
    witch->HideOnBroken = {Handle<SceneObject>(hideOnBroken)};
    showOnBroken = &engine.createObject("Rubble");
    showOnBroken->setActive(false);
    witch->ShowOnBroken = {Handle<SceneObject>(showOnBroken)};
    witch->Sounds = {namedSound("", "RocksFalling")};
    for (float x : {-2.0f, 2.0f}) {
      SceneObject& s = engine.createObject("Spikes");
      s.transform().setPosition({x, -3, 0});
      s.addComponent<Spikes>();
    }
    engine.createObject("Warning").addComponent<Target>();
    for (auto [name, at] : {std::pair{"CheckPointBottomLeft", Vec2{-4, -8}},
                            {"CheckPointMiddle", Vec2{0, 0}},
                            {"CheckPointTopMiddle", Vec2{0, 4}}})
      points({at}, name);

    SceneObject& elfActor = engine.createObject("CutsceneElf");
    elfActor.transform().setPosition({-8, -2, 0});
    witch->ElfAnimator = Handle<Animator>(&elfActor.addComponent<Animator>());
    witch->ElfAnimator->controller = witchAnimations({}, {"Run", "Jump", "Fall"});
    SceneObject& witchActor = engine.createObject("CutsceneWitch");
    witchActor.transform().setPosition({0, 2, 0});
    witch->WitchAnimator = Handle<Animator>(&witchActor.addComponent<Animator>());
    witch->WitchAnimator->controller = witchAnimations({}, {"Fall"});
    witch->WitchHat = points({{1, 1}}, "Hat")[0];
    witch->WitchBroom = points({{-1, 1}}, "Broom")[0];
    witch->HitJumpEffect = points({{0, 2}}, "HitJump")[0];
    witch->CutScenePositions = points({{-2, -2}, {0, -2}, {-1, -3}});
    SceneObject& soundsObject = engine.createObject("CutsceneSounds");
    cutsceneSounds = &soundsObject.addComponent<CutsceneSoundController>();
    cutsceneSounds->Sounds = {namedSound("jump", "jump"), namedSound("hit", "hit")};
    witch->CutsceneSoundController = Handle<CutsceneSoundController>(cutsceneSounds);

    CastCounter::stageNow = [w = witch] { return w->stage; };
    o.setActive(true);
    return *witch;
  }
  SceneObject& bow(size_t i) { return *witch->Bows.at(i); }
  Portal& bowPortal(size_t i) { return *witch->BowPortals.at(i); }
  float seconds(uint64_t since) const { return float(engine.time().frameCount() - since) * 0.02f; }
  bool finalSceneAsked() { return engine.activeScene().name() == WitchBossBattle::kFinalScene; }

  WitchBossBattle* witch = nullptr;
  SceneObject* hideOnBroken = nullptr;
  SceneObject* showOnBroken = nullptr;
  CutsceneSoundController* cutsceneSounds = nullptr;
  MemoryAnalyticsSink& events = engine.service<Analytics>().useMemorySink();
};

// The stages follow one another 0, 1, 2, 3, then stage 4's list again and again; a list that
// ends hands over in the same frame, the next list already running from its first state; each
// stage casts what its script says; the spikes come out in stage 2 (in about a second) and go
// back in; the bridge falls 15 s after its warnings show, also in stage 2.
TEST_F(BossBattle, TheStagesRunInTurnThenTheLastRepeats) {
  build();
  frames(1);
  EXPECT_EQ(witch->stage, 0);
  EXPECT_FALSE(hero->canControl) << "held while she first talks";
  std::vector<int> stages{0};
  struct Seen {
    int stage, state;
    size_t length;
  } before{0, witch->machine().CurrentState, witch->machine().States.size()};
  uint64_t warned = 0, collapsed = 0, spikesFrom = 0, spikesFull = 0;
  bool spikesBackIn = false;
  for (int f = 0; f < 30000 && witch->stage < 7; ++f) {
    frames(1);
    const StateMachine& m = witch->machine();
    ASSERT_TRUE(m.Running) << "the machine never stands idle between stages (frame " << f << ")";
    if (witch->stage != before.stage) {
      stages.push_back(witch->stage);
      EXPECT_EQ(before.state, int(before.length) - 1) << "stage " << before.stage << " ran to its last state";
      EXPECT_EQ(m.CurrentState, 0) << "stage " << witch->stage << " started in the frame the last one ended";
    }
    before = {witch->stage, m.CurrentState, m.States.size()};
    if (!warned && witch->WarningBridge[0]->object().activeSelf()) warned = engine.time().frameCount();
    if (!collapsed && witch->BrokenBridge) collapsed = engine.time().frameCount();
    Spikes& s = *witch->Spikes[0];
    float scale = s.transform().localScale().x;
    if (!spikesFrom && s.object().activeSelf()) spikesFrom = engine.time().frameCount();
    if (spikesFrom && !spikesFull && scale >= 1) spikesFull = engine.time().frameCount();
    if (spikesFull && !s.object().activeSelf() && scale == 0) spikesBackIn = true;
  }
  EXPECT_EQ(stages, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(hero->canControl);
  EXPECT_EQ(CastCounter::inStage[0], 6 + 12 + 5);
  EXPECT_EQ(CastCounter::inStage[1], 2 + 20 + 15) << "two fire columns and two patrols";
  EXPECT_EQ(CastCounter::inStage[2], 1 + 5 + 15 + 1 + 9 + 4 + 12) << "with two travelling fires";
  EXPECT_EQ(CastCounter::inStage[3], 1 + 5 + 15 + 6);
  for (int later : {4, 5, 6}) EXPECT_EQ(CastCounter::inStage[later], 10 + 15 + 3) << "stage " << later;
  EXPECT_EQ(CastCounter::byName["Slow"], 2);
  EXPECT_EQ(CastCounter::byName["FireVertical"], 2);
  ASSERT_NE(warned, 0u);
  EXPECT_NEAR(float(collapsed - warned) * 0.02f, 15.0f, 0.03f);
  EXPECT_NEAR(float(spikesFull - spikesFrom) * 0.02f, 1.0f, 0.05f);
  EXPECT_TRUE(spikesBackIn) << "hidden spikes end switched off at scale 0";
}

// Once the bridge is down a hero whose checkpoint is at the bottom, or who has touched none
// (the start is down there too), comes back at the top middle: the death callback moves the
// checkpoint before the respawn. Other checkpoints stay.
TEST_F(BossBattle, AfterTheCollapseABottomCheckpointRespawnsAtTheTopMiddle) {
  build();
  frames(1);
  witch->OnBrokenBridge();
  EXPECT_EQ(played("RocksFalling"), 1u);
  EXPECT_FALSE(hideOnBroken->activeSelf());
  EXPECT_TRUE(showOnBroken->activeSelf());
  ASSERT_EQ(witch->Bows.size(), 1u);
  ASSERT_EQ(witch->BowPortals.size(), 1u);
  EXPECT_FALSE(engine.find("Bow1", true)->activeSelf());
  EXPECT_FALSE(engine.find("BowPortal1", true)->activeSelf());
  for (auto [from, to] : {std::pair{"CheckPointBottomLeft", "CheckPointTopMiddle"},
                          {"", "CheckPointTopMiddle"},
                          {"CheckPointMiddle", "CheckPointMiddle"}}) {
    SCOPED_TRACE(from);
    hero->SetCheckPoint(Handle<SceneObject>(*from ? engine.find(from) : nullptr));
    ASSERT_TRUE(hero->Kill("Death"));
    ASSERT_NE(hero->CheckPointTransform(), nullptr);
    EXPECT_EQ(hero->CheckPointTransform()->object().name(), to) << "moved inside the death callback";
    hero->Reset(hero->CheckPointTransform()->position(), 1);
    frames(2);
    EXPECT_EQ(position(), engine.find(to)->transform().position().xy());
  }
}

// Three hits take the bows away in stages 0 to 2 only. The bows' timeline: portals open at once,
// after 0.5 s the bows shrink in 0.2 s and switch off, 0.2 s later the portals close; 15 s later
// they open, after 0.5 s the bows grow back in 0.2 s, 0.2 s later the portals close and the hit
// count starts again. Hits while they are away still count, and each shows on the bar and in a
// 0.1 s red flash.
TEST_F(BossBattle, ThreeHitsTakeTheBowsAwayForFifteenSecondsUntilStageThree) {
  build(50);
  frames(1);
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(witch->Kill());
  EXPECT_TRUE(witch->BowVisible);
  EXPECT_EQ(witch->render->color, (Color{1, 0, 0, 1}));
  frames(6);
  EXPECT_EQ(witch->render->color, Color::white()) << "the flash lasts 0.1 s";
  EXPECT_FLOAT_EQ(witch->HpBar->fillAmount, 48.0f / 50);

  uint64_t hit = engine.time().frameCount();
  witch->Kill();
  EXPECT_FALSE(witch->BowVisible);
  EXPECT_EQ(witch->Hits, 0);
  frames(1);
  EXPECT_TRUE(bowPortal(0).object().activeSelf() && bowPortal(1).Grow) << "the portals open at once";
  ASSERT_TRUE(runner.runUntil([&] { return bow(0).transform().localScale().x < 1; }, 100));
  EXPECT_NEAR(seconds(hit), 0.5f, 0.05f);
  ASSERT_TRUE(runner.runUntil([&] { return !bow(0).activeSelf(); }, 100));
  EXPECT_NEAR(seconds(hit), 0.7f, 0.05f);
  ASSERT_TRUE(runner.runUntil([&] { return bowPortal(0).Shrink; }, 100));
  EXPECT_NEAR(seconds(hit), 0.9f, 0.05f);
  for (int i = 0; i < 4; ++i) witch->Kill();
  EXPECT_EQ(witch->Hits, 4) << "hits while away count";
  ASSERT_TRUE(runner.runUntil([&] { return bowPortal(0).Grow; }, 1000));
  EXPECT_NEAR(seconds(hit), 15.9f, 0.05f);
  ASSERT_TRUE(runner.runUntil([&] { return bow(0).activeSelf() && bow(1).activeSelf(); }, 100));
  EXPECT_NEAR(seconds(hit), 16.4f, 0.05f);
  ASSERT_TRUE(runner.runUntil([&] { return bow(0).transform().localScale().x == 1; }, 100));
  EXPECT_NEAR(seconds(hit), 16.6f, 0.05f);
  ASSERT_TRUE(runner.runUntil([&] { return witch->BowVisible; }, 100));
  EXPECT_NEAR(seconds(hit), 16.8f, 0.05f);
  EXPECT_EQ(witch->Hits, 0) << "counted afresh once they are back";
  EXPECT_TRUE(bowPortal(1).Shrink);
  EXPECT_FLOAT_EQ(witch->HpBar->fillAmount, 43.0f / 50);

  ASSERT_TRUE(runner.runUntil([&] { return witch->stage == 3; }, 30000));
  for (int i = 0; i < 6; ++i) witch->Kill();
  frames(100);
  EXPECT_TRUE(witch->BowVisible && bow(0).activeSelf()) << "from stage 3 on hits never remove the bows";
}

// The killing hit: the running action's finish runs (she lands: "Speed" 0), the result is saved
// once and reported once whatever else lands in the same step, then the level's record goes (the
// closing scene must start no level from it), the health stops at 0, and the
// cutscene runs in order: actors on, the elf runs, jumps ("jump"), knocks her down ("hit", hat,
// broom and effect), both tumble on for 2.3 s with the fade starting 1.3 s before the end, and
// the final scene opens.
TEST_F(BossBattle, HerDeathRunsOnceSavesOnceAndPlaysTheCutsceneInOrder) {
  build(3);
  ASSERT_TRUE(runner.runUntil([&] { return witch->animator->getFloat("Speed") == 1; }, 5000)) << "she flies";
  events.events.clear();
  for (int i = 0; i < 2; ++i) witch->Kill();
  EXPECT_TRUE(witch->Kill()) << "the killing hit";
  EXPECT_FALSE(witch->Kill()) << "a falling witch takes no more hits";
  EXPECT_FALSE(witch->Kill());
  EXPECT_EQ(witch->hp, 0);
  EXPECT_EQ(witch->state, WitchBossBattle::kDead);
  EXPECT_FALSE(witch->box->enabled());
  EXPECT_FLOAT_EQ(witch->animator->getFloat("Speed"), 0) << "the running action finished first";
  auto count = [&](const std::string& name) {
    return std::count_if(events.events.begin(), events.events.end(), [&](auto& e) { return e.name == name; });
  };
  EXPECT_EQ(count("Completed_Chapter1_Level1"), 1);
  EXPECT_EQ(count("Completed_Level"), 1);
  EXPECT_EQ(SaveGameManager::Instance().GetChapterLevelsCount(0), 1);
  EXPECT_FALSE(Level::CurrentLevel()) << "the record goes once it is saved";

  uint64_t died = engine.time().frameCount();
  Animator& elfActor = *witch->ElfAnimator;
  Animator& witchActor = *witch->WitchAnimator;
  EXPECT_FALSE(elfActor.object().activeSelf());
  ASSERT_TRUE(runner.runUntil([&] { return elfActor.object().activeSelf(); }, 200));
  EXPECT_NEAR(seconds(died), 2.0f, 0.05f);
  EXPECT_FALSE(hero->object().activeSelf());
  EXPECT_FALSE(witch->render->enabled());
  EXPECT_TRUE(witchActor.object().activeSelf());
  ASSERT_TRUE(runner.runUntil([&] { return elfActor.isInState("Run"); }, 500));
  EXPECT_NEAR(seconds(died), 2 + 1 + 1 + 2 + 1, 0.15f) << "the dialogue has no lines here";
  ASSERT_TRUE(runner.runUntil([&] { return elfActor.isInState("Jump"); }, 500));
  EXPECT_LT(distance(elfActor.transform().position().xy(), Vec2(-2, -2)), 0.01f);
  EXPECT_EQ(played("jump"), 0u);
  ASSERT_TRUE(runner.runUntil([&] { return played("jump") == 1; }, 100));
  EXPECT_FALSE(witch->WitchHat->activeSelf());
  ASSERT_TRUE(runner.runUntil([&] { return witchActor.isInState("Fall"); }, 500));
  uint64_t knocked = engine.time().frameCount() - 1;
  EXPECT_TRUE(elfActor.isInState("Fall"));
  EXPECT_EQ(played("hit"), 1u);
  for (auto* o : {witch->WitchHat.get(), witch->WitchBroom.get(), witch->HitJumpEffect.get()})
    EXPECT_TRUE(o->activeSelf());
  EXPECT_FALSE(finalSceneAsked());
  ASSERT_TRUE(runner.runUntil([&] { return finalSceneAsked(); }, 500));
  EXPECT_NEAR(seconds(knocked), 2.3f, 0.06f);
  EXPECT_EQ(count("Completed_Chapter1_Level1"), 1) << "still reported once";
}

}  // namespace
}  // namespace elf::test
