/*
 * Drives the game's screens without a display, on the shipped content. A stub hero wins or dies
 * after set times, and a stub framing object brings in the player interface, so a level can run
 * its course without real play. Tests register or load scenes, send touches through the runner's
 * script, then read back visible objects, text, the save file and recorded events. The tapping and
 * waiting helpers run frames themselves, so what is read afterwards belongs to a later frame.
 */
#include "support/screens_fixture.h"

#include "level/level.h"
#include "level/level_controller.h"
#include "level/utils.h"
#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "platform/services/json_record.h"
#include "platform/ui/ui.h"
#include "support/replay_level.h"
#include "ui/game_settings.h"
#include "ui/level_transition.h"
#include "ui/object_trees.h"
#include "ui/player_ui_controller.h"

namespace elf::test {

ELF_REGISTER(FixtureHero)
ELF_REGISTER(FixtureFraming)

void FixtureHero::describe(TypeBuilder<FixtureHero>& t) {
  t.field("winAfter", &FixtureHero::winAfter)
      .field("dieEvery", &FixtureHero::dieEvery)
      .field("collect", &FixtureHero::collect);
}

void FixtureHero::onCreate() { Level::Player() = Seam<LevelPlayer>(this); }

void FixtureHero::onStart() {
  // Read at start and not at creation, because addFixtureLevel fills the fields after adding the
  // component.
  if (collect) Level::SetCoins(collect);
}

void FixtureHero::onFrame() {
  // Time counts only while the level is playing, so winAfter and dieEvery measure play and not
  // waiting.
  if (!Level::Playing() || won_) return;
  float dt = engine().time().deltaTime();
  played_ += dt;
  sinceDeath_ += dt;
  // The small tolerance absorbs rounding in the summed frame times, which could otherwise delay
  // the event by a frame.
  if (dieEvery > 0 && sinceDeath_ + 1e-4f >= dieEvery) {
    sinceDeath_ = 0;
    Level::OnPlayerDeath().notify();
    // A listener to the death may have ended the level, so it is looked up again before the lives
    // are touched.
    if (!Level::CurrentLevel()) return;  // the lose scene is on its way
    Level::SetPlayerLifes(-1);
    return;
  }
  if (winAfter > 0 && played_ + 1e-4f >= winAfter) {
    // Set before the routine starts, so later frames neither start it again nor let the hero die.
    won_ = true;
    startRoutine(Utils::OnFinishLevelRoutine());
  }
}

void FixtureFraming::onCreate() {
  const SceneObject* tmpl = LoadTemplateTree(engine(), "UI/PlayerUI");
  if (!tmpl) return;
  SceneObject& ui = engine().instantiate(*tmpl);
  Level::PlayerUI() = Seam<LevelInterface>(ui.getComponent<PlayerUIController>());
  if (!engine().findComponent<LevelController>()) LevelController::CreateLevel();
}

void ScreensTest::SetUp() {
  installContent(engine, ELF_TEST_CONTENT_DIR);
  addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
  GameSettings::Reset();
  AdvertisingSettings fast;
  fast.readyDelay = 0.5f;
  fast.adSeconds = 3;
  fast.skipAfter = 1;
  ads().setSettings(fast);
}

void ScreensTest::addFixtureLevel(int chapter, int level, float winAfter, float dieEvery, int collect, int helpPages) {
  // The chapter counts from 0 but its name from 1, while the level is used as given: chapter 0,
  // level 3 is "Chapter1_Level3".
  std::string name = fmt::format("Chapter{}_Level{}", chapter + 1, level);
  // Captures by value, because the scene is built when it is loaded, after this function has
  // returned.
  engine.scenes().add(name, [=](Engine& e, Scene& s) {
    SceneObject& controller = e.createObjectIn(s, "LevelController");
    controller.setActive(false);
    auto& lc = controller.addComponent<LevelController>();
    lc.LevelTime = 60;
    for (int i = 0; i < helpPages; ++i) {
      auto page = std::make_shared<GameHelpUI>();
      page->title = fmt::format("Page {}", i + 1);
      page->description = "Swipe or hold W, A, S or D: the elf runs until something stops it.";
      LoadContext ctx("fixture");
      page->image = ctx.asset<Sprite>("art/help#help_steer");
      lc.GameHelps.push_back(page);
    }
    SceneObject& framing = e.createObjectIn(s, "Main Camera");
    framing.addComponent<FixtureFraming>();
    SceneObject& hero = e.createObjectIn(s, "Elf");
    auto& h = hero.addComponent<FixtureHero>();
    h.winAfter = winAfter;
    h.dieEvery = dieEvery;
    h.collect = collect;
    e.createObjectIn(s, "StartPoint");
    // Activated last, so the controller wakes with the interface, the hero and the start point
    // already in the scene.
    controller.setActive(true);
    return true;
  });
}

void ScreensTest::load(const std::string& scene) {
  engine.loadScene(scene);
  runner.runFrames(2);
}

void ScreensTest::useCatalogue(const std::vector<int>& levelsPerChapter) {
  std::shared_ptr<GameInfo> shipped = LoadGameInfo();
  ASSERT_TRUE(shipped && !shipped->Chapters.empty());
  auto info = std::make_shared<GameInfo>();
  for (size_t c = 0; c < levelsPerChapter.size(); ++c) {
    // Works on a copy, leaving the shipped catalogue as it was. Chapters beyond the shipped ones
    // are copies of the first with a new id and title: index 2 becomes "Chapter 3".
    GameChapter chapter = c < shipped->Chapters.size() ? shipped->Chapters[c] : shipped->Chapters[0];
    chapter.id = int(c);
    if (c >= shipped->Chapters.size()) chapter.Title = "Chapter " + std::to_string(c + 1);
    // Fills up a chapter that has too few levels; the resize after it then only cuts one that has
    // too many.
    for (size_t l = chapter.Levels.size(); l < size_t(levelsPerChapter[c]); ++l)
      chapter.Levels.push_back(GameLevel{10, l == 0 ? 0 : 5, 0});
    chapter.Levels.resize(size_t(levelsPerChapter[c]));
    chapter.OnEnable();
    info->Chapters.push_back(std::move(chapter));
  }
  Level::SetGameInfo(info);
}

// Counts 60 frames to the second, so 2.5 seconds allows 150 frames; false means the scene did not
// become active in that time.
bool ScreensTest::waitForScene(const std::string& scene, double seconds) {
  return runner.runUntil([&] { return engine.activeScene().name() == scene; }, uint64_t(seconds * 60));
}

void ScreensTest::tapAt(Vec2 at) {
  uint64_t f = runner.nextFrame();
  // Press and release fall on separate frames, and the third frame run below leaves one for the
  // interface to react.
  runner.script().touchBegan(f, at);
  runner.script().touchEnded(f + 1, at);
  runner.runFrames(3);
}

// Sends a touch to the middle of the element and does not call its handler. A failed assertion
// leaves only this function, so the calling test carries on.
void ScreensTest::tap(const std::string& objectName) {
  SceneObject* o = engine.find(objectName);
  ASSERT_TRUE(o) << "no object '" << objectName << "' to tap";
  ASSERT_TRUE(o->activeInHierarchy()) << "'" << objectName << "' is not on screen";
  RectTransform* r = o->getComponent<RectTransform>();
  ASSERT_TRUE(r) << "'" << objectName << "' is not an interface element";
  tapAt(r->screenRect().center());
}

bool ScreensTest::curtainGone() {
  return runner.runUntil([] { return !LevelTransition::Instance()->object().activeSelf(); }, 300);
}

void ScreensTest::openChapter(int number) {
  runner.runFrames(2);
  tap("Chapter_Button_" + std::to_string(number));
  ASSERT_TRUE(waitForScene("Menu"));
  ASSERT_TRUE(curtainGone());
}

void ScreensTest::openChapterFromTitle(int number) {
  load("StartUp");
  tap("Play");
  ASSERT_TRUE(waitForScene("ChapterSelection"));
  openChapter(number);
}

void ScreensTest::playReplay(const std::string& scene) {
  Replay replay;
  ASSERT_TRUE(loadCommittedReplay(scene, replay));
  ASSERT_EQ(replay.scene, scene);
  // Replay frames count from the level's start, but the engine has already run some. At frame
  // count 41 the shift is 40, so an event recorded for frame 3 is sent at frame 43.
  uint64_t shift = engine.time().frameCount() - 1;
  for (InputEvent& e : replay.events) e.frame += shift;
  runner.script().addAll(replay.events);
}

// Reads the file and not the game's memory, so it shows what was really written. A parse error
// fails the test but still returns a record.
SaveData ScreensTest::saved() {
  SaveData d;
  JsonReadError err;
  EXPECT_TRUE(fromJsonText(folder.read("SaveData.json"), d, err)) << err.text();
  return d;
}

bool ScreensTest::visible(const std::string& name) const {
  SceneObject* o = engine.find(name, true);
  return o && o->activeInHierarchy();
}

std::string ScreensTest::textOf(const std::string& name) const {
  SceneObject* o = engine.find(name, true);
  Text* t = o ? o->getComponent<Text>() : nullptr;
  // The marker text puts the missing object's name into the message of a failed comparison.
  return t ? t->text : "<no text '" + name + "'>";
}

int ScreensTest::count(const std::string& event) const {
  int n = 0;
  for (const AnalyticsEvent& e : events.events) n += e.name == event;
  return n;
}

}  // namespace elf::test
