#include "level/utils.h"

#include <array>
#include <cmath>

#include "level/level.h"
#include "platform/physics/physics_world.h"

namespace elf {
namespace {
constexpr std::array<const char*, 5> kLayerNames = {"Wall", "WallEnemie", "Player", "Enemie", "Object"};
}

// The numbers of the engine in use; -1 before its physics settings are read.
int Utils::layer(int which) {
  Engine* engine = Engine::current();
  PhysicsWorld* world = engine ? engine->findService<PhysicsWorld>() : nullptr;
  return world ? world->layers().index(kLayerNames[which]) : -1;
}

int Utils::LAYER_WALL() { return layer(0); }
int Utils::LAYER_WALL_ENEMIE() { return layer(1); }
int Utils::LAYER_PLAYER() { return layer(2); }
int Utils::LAYER_ENEMIE() { return layer(3); }
int Utils::LAYER_OBJECT() { return layer(4); }

bool Utils::EnemiesHitLayers(int layer) {
  if (layer < 0) return false;
  for (int l : {LAYER_WALL(), LAYER_PLAYER(), LAYER_OBJECT()}) {
    if (l == layer) return true;
  }
  return false;
}

bool Utils::IsCollidingWithPlayer(const SceneObject* colliderObject) {
  SceneObject* hero = Level::PlayerObject();
  return hero && colliderObject == hero;
}

void Utils::NotifyAll(const CallbackList* list) {
  if (list) list->notify();
}

std::string Utils::GetTimerToString(int t) {
  if (t < 0) t = 0;
  return fmt::format("{:02}:{:02}", t / 60, t % 60);
}

float Utils::UnwrapAngle(float angle) {
  if (angle >= 0) return angle;
  return 360.0f - std::fmod(-angle, 360.0f);
}

LevelRecord Utils::CopyLevel(const LevelData& level) {
  auto copy = std::make_shared<LevelData>();
  copy->id = level.id;
  copy->coins = level.coins;
  copy->seconds = level.seconds;
  copy->deaths = level.deaths;
  copy->score = level.score;  // shared on purpose: both records show one score
  copy->bestSeconds = level.bestSeconds;
  return copy;
}

Routine Utils::OnFinishLevelRoutine() {
  Level::OnFinishLevel(true);
  if (LevelPlayer* hero = Level::Player().get()) hero->Winner();
  co_await Wait::seconds(1.8);
  if (LevelInterface* ui = Level::PlayerUI().get()) ui->ShowWinPopUp();
}

Routine Utils::Fade(Handle<SceneObject> element, AlphaSetter setAlpha, float time, bool in) {
  if (!element) co_return;
  float alpha = in ? 0.0f : 1.0f;
  element->setActive(true);
  Engine& engine = element->engine();
  while (in ? alpha < 1 : alpha > 0) {
    alpha += (in ? 1 : -1) * engine.time().deltaTime() * time;
    if (setAlpha) setAlpha(alpha);
    co_await Wait::endOfFrame();
    if (!element) co_return;
  }
  if (setAlpha) setAlpha(in ? 1.0f : 0.0f);
  if (!in) element->setActive(false);
}

Routine Utils::FadeInRoutine(Handle<SceneObject> e, AlphaSetter s, float time) {
  return Fade(e, std::move(s), time, true);
}
Routine Utils::FadeOutRoutine(Handle<SceneObject> e, AlphaSetter s, float time) {
  return Fade(e, std::move(s), time, false);
}

SceneCurtain* Utils::Curtain() { return GameSession::current().singletons.curtain.get(); }

Routine Utils::OpenSceneAsync(std::string scene, Callback Cb, Callback Failed) {
  return OpenScene(std::move(scene), 1.1f, std::move(Cb), true, std::move(Failed));
}

Routine Utils::OpenSceneNoTransitionAsync(std::string scene, float delay, Callback Cb) {
  return OpenScene(std::move(scene), delay, std::move(Cb), false);
}

// Held back until the curtain has closed, then let go; the callback and the curtain's opening
// run on each frame between the read finishing and the new scene taking over.
Routine Utils::OpenScene(std::string scene, float wait, Callback Cb, bool curtain, Callback Failed) {
  Engine* engine = Engine::current();
  if (!engine) co_return;
  if (curtain) {
    if (SceneCurtain* c = Curtain()) c->StartIn();
  }
  std::shared_ptr<SceneLoad> load = engine->loadSceneAsync(scene);
  load->allowActivation = false;
  co_await Wait::seconds(wait);
  while (!load->done) {
    if (curtain) log::info("Loading: {}", load->progress);
    if (load->progress >= 0.9f) {
      Cb();
      if (curtain) {
        if (SceneCurtain* c = Curtain()) c->StartOut();
      }
      load->allowActivation = true;
    }
    co_await Wait::nextFrame();
  }
  // A scene that is missing or does not build leaves the player where they were, not behind a
  // closed curtain; the callback still comes, so callers re-arm their buttons.
  if (load->failed && !engine->pendingSceneLoad()) {
    log::error("SCENE: '{}' could not be opened; staying in '{}'", scene, engine->activeScene().name());
    Failed();
    Cb();
    if (curtain) {
      if (SceneCurtain* c = Curtain()) c->StartOut();
    }
  }
}

}  // namespace elf
