#pragma once
// A small level for hero scenarios: game physics layers, a dynamic hero with its collider,
// animator (a state per death, win and idle trigger), named sounds and footstep lists, a start
// point, a level record and a data folder. One physics step per frame (0.02 s).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "level/level.h"
#include "level/level_controller.h"
#include "platform/audio/audio.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animator.h"
#include "player/player_controller.h"
#include "player/player_sound_controller.h"
#include "player/swipe_detector.h"
#include "progress/save_game_manager.h"
#include "support/level_one_hero.h"
#include "support/temp_data_folder.h"

namespace elf::test {

inline AudioClip namedClip(const std::string& name) {
  auto c = std::make_shared<AudioClipData>();
  c->name = name;
  c->samples.assign(10, 0.0f);
  return c;
}

inline Sound namedSound(const std::string& name, const std::string& clip) {
  Sound s;
  s.name = name;
  s.audioClip = namedClip(clip);
  return s;
}

// A state per trigger, entered from any state when its trigger of the same name is set.
inline void addTriggerStates(AnimatorController& c, std::initializer_list<const char*> triggers) {
  for (const char* s : triggers) {
    c.parameters.push_back({s, AnimatorParameterKind::Trigger});
    AnimatorState state;
    state.name = s;
    c.states.push_back(state);
    AnimatorTransition t;
    t.from = "Any";
    t.to = s;
    t.conditions.push_back({s, ConditionMode::If});
    c.transitions.push_back(t);
  }
}

inline std::shared_ptr<AnimatorController> heroAnimations() {
  auto c = std::make_shared<AnimatorController>();
  c->defaultState = "Idle";
  for (const char* f : {"Horizontal", "Vertical", "Speed"}) c->parameters.push_back({f, AnimatorParameterKind::Float});
  addTriggerStates(*c, {"Idle", "Winner", "Death", "Drown", "Fall"});
  return c;
}

class HeroTest : public ::testing::Test {
 protected:
  // Frames of `frameSeconds` (one physics step each by default).
  explicit HeroTest(double frameSeconds = 0.02) : runner{engine, frameSeconds} {}

  void SetUp() override {
    LoadContext ctx("layers");
    physics(engine).layers().read(Json::parse(R"({"physicsLayers": ["Default", "Wall", "WallEnemie",
        "BehindWall", "Player", "Enemie", "Object"]})"),
                                  ctx);
    ASSERT_TRUE(ctx.ok());
    useLevelOneRecord(engine, 5);
    start = &engine.createObject("StartPoint");
    start->transform().setPosition({0, 0, 0});
  }

  // The hero at `at`, built switched off so `configure` can adjust it before it wakes.
  PlayerController& makeHero(Vec2 at = {0, 0}) {
    SceneObject& o = engine.createObject("Hero");
    o.setActive(false);
    o.setLayer(physics(engine).layers().index("Player"));
    o.transform().setPosition(Vec3(at));
    o.addComponent<RigidBody>();
    o.addComponent<BoxCollider>().size = {0.8f, 0.8f};
    o.addComponent<Animator>().controller = heroAnimations();
    sounds = &o.addComponent<PlayerSoundController>();
    for (const char* n : {"Death", "PlayerFall", "WaterSplash", "PlayerWin"})
      sounds->Sounds.push_back(namedSound(n, std::string("clip_") + n));
    sounds->DirtFootstepSounds = {namedSound("", "dirt_step")};
    sounds->CastleFootstepSounds = {namedSound("", "stone_step")};
    sounds->WaterFootstepSounds = {namedSound("", "water_step")};
    SceneObject& shadow = engine.createObject("Shadow", &o);
    hero = &o.addComponent<PlayerController>();
    hero->shadow = Handle<SceneObject>(&shadow);
    o.setActive(true);
    return *hero;
  }
  // A wall block (solid unless `trigger`) carrying `T` if given.
  SceneObject& block(const std::string& name, Vec2 at, Vec2 size, bool trigger = false,
                     const std::string& layer = "Wall") {
    SceneObject& o = engine.createObject(name);
    o.setActive(false);
    o.setLayer(physics(engine).layers().index(layer));
    o.transform().setPosition(Vec3(at));
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    o.setActive(true);
    return o;
  }
  LevelController& controller() {
    if (LevelController* c = Level::CurrentLevelController().get()) return *c;
    return LevelController::CreateLevel();
  }

  size_t played(const std::string& clip) { return engine.service<AudioSystem>().recording()->count(clip); }
  std::string state() const { return hero->animator.get()->currentState(); }
  Vec2 position() const { return hero->transform().position().xy(); }
  void frames(uint64_t n) { runner.runFrames(n); }
  void hold(Key key, uint64_t frameCount) {
    runner.script().tapKey(runner.nextFrame(), key, frameCount);
    runner.runFrames(frameCount);
  }

  TempDataFolder folder;
  Engine engine;
  HeadlessRunner runner{engine, 0.02};
  SceneObject* start = nullptr;
  PlayerController* hero = nullptr;
  PlayerSoundController* sounds = nullptr;
};

}  // namespace elf::test
