/*
 * Runs the rewarded offers of the level list from the click to the saved reward. A click starts
 * the spinner and a wait for the video; ShowPendingAd then hands the request to the AdsController,
 * and the answer comes back to one of the Reward methods. These write to the save, tell the
 * listeners of level data and end the loading state. StopLoading is the common way out, and it
 * also drops a request that has not been shown yet.
 */
#include "ads/level_select_ads.h"

#include "ads/ads_controller.h"
#include "level/level.h"
#include "platform/ui/ui.h"
#include "progress/coin_sum.h"
#include "progress/save_game_manager.h"

namespace elf {

ELF_REGISTER(LevelSelectAds)

void LevelSelectAds::describe(TypeBuilder<LevelSelectAds>& t) {
  using L = LevelSelectAds;
  t.field("LifesButtonAd", &L::LifesButtonAd)
      .field("CoinsButtonAd", &L::CoinsButtonAd)
      .field("PassLevelButtonAd", &L::PassLevelButtonAd)
      .field("AdsController", &L::AdsController)
      .field("Sounds", &L::Sounds)
      .field("LoadingAds", &L::LoadingAds)
      .field("Loader", &L::Loader)
      .field("ErrorScreen", &L::ErrorScreen);
  // WaitForAd invokes ShowPendingAd by its name and StopLoading cancels it by the same name, so a
  // rename has to change all of these strings.
  t.operation("LifesAdButtonClick", &L::LifesAdButtonClick)
      .operation("CoinsAdButtonClick", &L::CoinsAdButtonClick)
      .operation("PassLevelAdButtonClick", &L::PassLevelAdButtonClick)
      .operation("StopLoading", &L::StopLoading)
      .operation("ShowError", &L::ShowError)
      .operation("CloseError", &L::CloseError)
      .operation("UpdatePassLevel", &L::UpdatePassLevel)
      .operation("ShowPendingAd", &L::ShowPendingAd);
}

void LevelSelectAds::onCreate() {
  if (SceneObject* o = LoadingAds.get()) o->setActive(false);
  if (SceneObject* o = ErrorScreen.get()) o->setActive(false);
}

void LevelSelectAds::onStart() {
  Level::OnLevelDataChange().add(Callback::of(this, &LevelSelectAds::UpdatePassLevel));
  // Called once by hand, since the button needs its state before the first change is announced.
  UpdatePassLevel();
}

void LevelSelectAds::onDestroy() { Level::OnLevelDataChange().clear(); }

// Plays the first sound of that name; a name not in the list is silently ignored.
void LevelSelectAds::PlaySound(const std::string& name) {
  for (Sound& s : Sounds) {
    if (s.name == name) return Level::PlaySound(&s);
  }
}

void LevelSelectAds::LifesAdButtonClick() {
  PlaySound("clickAd");
  ShowAd(RewardType::LIFES, [this](bool watched) { RewardLifes(watched); });
}

void LevelSelectAds::CoinsAdButtonClick() {
  PlaySound("clickAd");
  ShowAd(RewardType::COINS, [this](bool watched) { RewardCoins(watched); });
}

void LevelSelectAds::PassLevelAdButtonClick() {
  PlaySound("clickAd");
  ShowAd(RewardType::CURRENT_LEVEL, [this](bool watched) { RewardPassLevel(watched); });
}

void LevelSelectAds::ShowAd(RewardType type, std::function<void(bool)> handler) {
  // An active loading screen means Spin already runs. A second one would turn the loader at double
  // speed.
  if (SceneObject* loading = LoadingAds.get(); loading && !loading->activeSelf()) {
    loading->setActive(true);
    startRoutine(Spin());
  }
  startRoutine(WaitForAd(type, std::move(handler)));
}

Routine LevelSelectAds::Spin() {
  while (true) {
    co_await Wait::physicsStep();
    if (RectTransform* r = Loader.get()) {
      Transform& t = r->transform();
      // Scaled by the physics step, this makes 300 degrees a second, a full turn in 1.2 seconds.
      t.setLocalRotation(t.localRotation() * Quat::euler({0, 0, -300.0f * engine().time().physicsStep()}));
    }
  }
}

Routine LevelSelectAds::WaitForAd(RewardType type, std::function<void(bool)> handler) {
  float time = 0;
  const float delay = 0.25f;
  // Polls four times a second, at most 240 times for the 60 seconds. On a timeout the request
  // still goes on, and ShowRewardedVideo then finds no video ready and opens the error screen.
  while (!AdsTest::IsReady(engine()) && time < MaxWaitSeconds) {
    co_await Wait::seconds(delay);
    time += delay;
  }
  // Shown from a delayed call, not from here: showing may stop every routine of this
  // component, this one included, and a routine must not end itself from inside.
  pendingType_ = type;
  pendingHandler_ = std::move(handler);
  invoke("ShowPendingAd", 0);
}

void LevelSelectAds::ShowPendingAd() {
  // Taken out before showing, because a failure there comes back through ShowError to StopLoading,
  // which clears the member. A repeated call finds it empty and does nothing.
  std::function<void(bool)> handler = std::move(pendingHandler_);
  pendingHandler_ = nullptr;
  if (!handler) return;
  if (AdsTest* ads = AdsController.get()) ads->ShowRewardedVideo(pendingType_, std::move(handler));
  else ShowError();
}

void LevelSelectAds::StopLoading() {
  if (SceneObject* o = LoadingAds.get()) o->setActive(false);
  stopAllRoutines();
  // Stopping the routines ends Spin and WaitForAd, but not a call already queued by a wait that
  // has finished.
  cancelInvoke("ShowPendingAd");
  pendingHandler_ = nullptr;
}

void LevelSelectAds::ShowError() {
  // Clears the loading state first, so the error screen does not open with the spinner still
  // running.
  StopLoading();
  if (SceneObject* o = ErrorScreen.get()) o->setActive(true);
}

void LevelSelectAds::CloseError() {
  if (SceneObject* o = ErrorScreen.get()) o->setActive(false);
}

void LevelSelectAds::RewardLifes(bool watched) {
  if (watched) {
    SaveGameManager& save = SaveGameManager::Instance();
    save.SetPlayerLifes(LifesReward);
    save.SaveGameData();
    PlaySound("Lifes");
    Level::NotifyLevelDataChange();
  }
  // Outside the condition, so the loading screen also goes away when the video was not watched to
  // its end.
  StopLoading();
}

void LevelSelectAds::RewardCoins(bool watched) {
  SaveGameManager& save = SaveGameManager::Instance();
  // Without a save entry for the current chapter nothing is granted, even for a watched video.
  if (ChapterData* chapter = save.GetChapter(Level::CurrentChapter()); watched && chapter) {
    chapter->extraCoins = addCoins(chapter->extraCoins, 1);
    save.SaveGameData();
    PlaySound("Coin");
    Level::NotifyLevelDataChange();
  }
  StopLoading();
}

// Level ids count from 1. With 30 levels, a last saved id of 4 gives 5, an id of 30 gives 0, and a
// chapter with no saved level gives 1.
int LevelSelectAds::LevelToPass() {
  SaveGameManager& save = SaveGameManager::Instance();
  LevelRecord last = save.GetLastLevelData(Level::CurrentChapter());
  if (!last) return 1;
  std::shared_ptr<GameInfo> info = Level::GameInfo();
  if (!info || Level::CurrentChapter() < 0 || Level::CurrentChapter() >= int(info->Chapters.size())) return 0;
  if (last->id >= int(info->Chapters[Level::CurrentChapter()].Levels.size())) return 0;
  return last->id + 1;
}

void LevelSelectAds::RewardPassLevel(bool watched) {
  StopLoading();
  if (!watched) return;
  // Worked out when the reward arrives, not at the click, so it follows the save as it is now.
  int level = LevelToPass();
  if (level <= 0) return;
  auto record = std::make_shared<LevelData>();
  record->id = level;
  record->score = std::make_shared<Score>();
  // Only the id and these points are filled in; the rest of the record keeps its defaults.
  record->score->scorePoints = 1.0f;
  SaveGameManager& save = SaveGameManager::Instance();
  save.SetChapterLevel(Level::CurrentChapter(), record);
  save.SaveGameData();
  PlaySound("Level");
  Level::NotifyLevelDataChange();
}

void LevelSelectAds::UpdatePassLevel() {
  Button* button = PassLevelButtonAd.get();
  if (!button) return;
  SaveGameManager& save = SaveGameManager::Instance();
  LevelRecord last = save.GetLastLevelData(Level::CurrentChapter());
  // With nothing saved the offer is for level 1, which needs no coin check.
  if (!last) {
    button->interactable = true;
    return;
  }
  std::shared_ptr<GameInfo> info = Level::GameInfo();
  bool open = false;
  if (info && Level::CurrentChapter() >= 0 && Level::CurrentChapter() < int(info->Chapters.size())) {
    const auto& levels = info->Chapters[Level::CurrentChapter()].Levels;
    // As ids count from 1 and the list from 0, levels[last->id] is the next level: after level 4,
    // index 4 holds level 5, and its coin sum must be reached. The upper bound guards the index
    // and also closes the offer after the last level.
    open = last->id >= 0 && last->id < int(levels.size()) &&
           save.GetChapterAllCoins(Level::CurrentChapter()) >= levels[last->id].requiredCoinsSum;
  }
  button->interactable = open;
}

}  // namespace elf
