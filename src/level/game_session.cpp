#include "level/game_session.h"

#include <cstdlib>

#include "framework/pooling_manager.h"
#include "progress/save_game_manager.h"

namespace elf {

GameSession& GameSession::current() {
  Engine* engine = Engine::current();
  if (!engine) {
    log::error("GAME: the game state was used with no engine running");
    std::abort();
  }
  return engine->service<GameSession>();
}

SaveGameManager& GameSession::saves() { return engine_.service<SaveGameManager>(); }
PoolingManager& GameSession::pool() { return engine_.service<PoolingManager>(); }

}  // namespace elf
