#include "level/level_end_load_scene.h"

#include "level/level.h"
#include "level/utils.h"
#include "platform/physics/contact.h"

namespace elf {

void LevelEndLoadScene::describe(TypeBuilder<LevelEndLoadScene>& t) {
  t.field("SceneName", &LevelEndLoadScene::SceneName)
      .field("Wait", &LevelEndLoadScene::Wait)
      .field("Coins", &LevelEndLoadScene::Coins);
}

void LevelEndLoadScene::onTriggerEnter(const Contact& contact) {
  if (finished_ || !Utils::IsCollidingWithPlayer(contact.otherObject)) return;
  const LevelRecord& level = Level::CurrentLevel();
  if (!level || level->coins < Coins) return;  // the hero may come back with more coins
  finished_ = true;                            // the level ends once, however often the hero touches the exit
  if (LevelPlayer* hero = Level::Player().get()) hero->HoldStill();
  Level::OnFinishLevel(false);  // scored, stored and reported once
  startRoutine(Finish());
}

Routine LevelEndLoadScene::Finish() {
  // The record is already stored: the clock and the camera only need to hear of the finish. Running
  // the bookkeeping again would report the level completed twice.
  Level::OnLevelFinish().notify();
  if (Wait > 0) co_await ::elf::Wait::seconds(Wait);
  startRoutine(Utils::OpenSceneAsync(SceneName, {}, Callback::of(this, &LevelEndLoadScene::OnSceneFailed)));
}

// The level is won and saved but the next scene will not open: the win screen gives the player
// the way on (menu, restart) instead of a hero held still for good.
void LevelEndLoadScene::OnSceneFailed() {
  if (LevelInterface* ui = Level::PlayerUI().get()) ui->ShowWinPopUp();
}

ELF_REGISTER(LevelEndLoadScene)

}  // namespace elf
