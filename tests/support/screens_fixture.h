#pragma once
// The game's screens on the shipped content, headless, driven by taps on their widgets. Rules
// that need a level of a given shape use a stand-in level scene ("Chapter{c}_Level{n}"): a level
// controller, the interface cloned from its template, a hero that wins after a set time unless a
// hazard kills it first.
#include <gtest/gtest.h>

#include <string>

#include "level/level_seams.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/services/advertising.h"
#include "platform/services/analytics.h"
#include "progress/save_data.h"
#include "support/temp_data_folder.h"

namespace elf::test {

// Wins the level `winAfter` seconds after play starts (0: never); kills the hero every
// `dieEvery` seconds (0: never).
class FixtureHero : public Component, public LevelPlayer {
 public:
  float winAfter = 2, dieEvery = 0;
  int collect = 0;  // coins picked up as play starts
  int stops = 0, wins = 0, resets = 0;
  Transform* CheckPointTransform() override { return nullptr; }
  void SetCheckPoint(Handle<SceneObject>) override {}
  void Reset(Vec3, float) override { ++resets; }
  // The stand-in levels have no traps; only its own clock kills it.
  bool Kill(const std::string&) override { return false; }
  void Fall() override {}
  void ChangeDirection(bool) override {}
  void HoldStill() override {}
  void Winner() override { ++wins; }
  void Stop() override { ++stops; }
  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  static void describe(TypeBuilder<FixtureHero>& t);

 private:
  float played_ = 0, sinceDeath_ = 0;
  bool won_ = false;
};

// The camera framing's part the interface needs: clone "UI/PlayerUI", set Level::PlayerUI().
class FixtureFraming : public Component {
 public:
  void onCreate() override;
  static void describe(TypeBuilder<FixtureFraming>&) {}
};

class ScreensTest : public ::testing::Test {
 protected:
  TempDataFolder folder;
  Engine engine;
  HeadlessRunner runner{engine, 1.0 / 60.0};
  MemoryAnalyticsSink& events = engine.service<Analytics>().useMemorySink();

  void SetUp() override;
  // A level scene: the hero collects `collect` coins, wins after `winAfter` s of play and dies
  // every `dieEvery` s; the level shows `helpPages` help pages first.
  void addFixtureLevel(int chapter, int level, float winAfter = 2, float dieEvery = 0, int collect = 0,
                       int helpPages = 0);
  // A catalogue of `levelsPerChapter[c]` levels in chapter c, for rules that need more chapters
  // or levels than the game ships: the shipped entries where there are some, else the first
  // chapter's art with 10 coins a level (5 to unlock). Levels without a scene stay unavailable.
  void useCatalogue(const std::vector<int>& levelsPerChapter);
  void load(const std::string& scene);
  bool waitForScene(const std::string& scene, double seconds = 5);
  // A finger down and up on the centre of the named object's rectangle.
  void tap(const std::string& objectName);
  void tapAt(Vec2 screen);
  SceneObject* find(const std::string& name) const { return engine.find(name); }
  bool visible(const std::string& name) const;
  // The progress as the data folder holds it now.
  SaveData saved();
  // The curtain swallows taps while it lifts off a new scene.
  bool curtainGone();
  // From the chapter selection (already open) to chapter `number`'s level list, its curtain
  // lifted.
  void openChapter(int number);
  // The title, Play, then chapter `number`'s level list.
  void openChapterFromTitle(int number);
  // Feeds a committed replay's input into the level that has just opened: the replay's frame 1
  // is the frame its scene became active.
  void playReplay(const std::string& scene);
  std::string textOf(const std::string& name) const;
  int count(const std::string& event) const;
  Advertising& ads() { return engine.service<Advertising>(); }
};

}  // namespace elf::test
