/*
 * Looks the session up on the current engine, while the saves and the pool come from the engine it
 * was made with.
 */
#include "level/game_session.h"

#include "framework/pooling_manager.h"
#include "progress/save_game_manager.h"

namespace elf {

GameSession& GameSession::current() { return Engine::currentOrStop("the game state").service<GameSession>(); }

SaveGameManager& GameSession::saves() { return engine_.service<SaveGameManager>(); }
PoolingManager& GameSession::pool() { return engine_.service<PoolingManager>(); }

}  // namespace elf
