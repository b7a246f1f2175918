/*
 * Prepares the static level and save state and places the hero from its template. That state is
 * shared by the whole process, while the "Lose" scene belongs to the engine passed in.
 */
#include "support/level_one_hero.h"

#include <gtest/gtest.h>

#include <memory>

#include "level/level.h"
#include "platform/content/content_library.h"
#include "player/player_controller.h"
#include "progress/save_game_manager.h"

namespace elf::test {

void useLevelOneRecord(Engine& engine, int lifes) {
  Level::CurrentChapter() = 0;
  auto record = std::make_shared<LevelData>();
  record->id = 1;
  Level::SetCurrentLevel(record);
  SaveGameManager::Instance().data.lifes = lifes;
  engine.scenes().add("Lose", [](Engine&, Scene&) { return true; });
}

PlayerController* placeShippedHero(Engine& engine, Vec3 at) {
  LoadContext ctx("Player/Elf");
  const SceneObject* tmpl = content(engine).templateTree("Player/Elf", ctx);
  if (!tmpl) {
    // ADD_FAILURE marks the test as failed but does not leave the function, hence the explicit
    // return.
    ADD_FAILURE() << "no template Player/Elf";
    return nullptr;
  }
  return engine.instantiate(*tmpl, at).getComponent<PlayerController>();
}

}  // namespace elf::test
