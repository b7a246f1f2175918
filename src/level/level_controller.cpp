#include "level/level_controller.h"

#include <cmath>

#include "level/level.h"
#include "level/utils.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "progress/save_game_manager.h"

namespace elf {

ELF_REGISTER(LevelController)

void LevelController::describe(TypeBuilder<LevelController>& t) {
  t.field("LevelTime", &LevelController::LevelTime)
      .field("NumberOfCoins", &LevelController::NumberOfCoins)
      .field("NumberOfDeaths", &LevelController::NumberOfDeaths)
      .field("MaxNumberOfDeaths", &LevelController::MaxNumberOfDeaths)
      .field("CurrentTimeInSeconds", &LevelController::CurrentTimeInSeconds)
      .field("GameHelps", &LevelController::GameHelps)
      .field("CallBeforeLevelStart", &LevelController::CallBeforeLevelStart);
  t.operation("StartLevel", &LevelController::StartLevel).operation("ContinueLevel", &LevelController::ContinueLevel);
  // A script resets the interface as it goes, which would take the pages away while play is
  // frozen for them.
  t.contentRule([](const LevelController& c, LoadContext& ctx) {
    if (c.GameHelps.empty() || !c.IsScripted()) return;
    ctx.setField("GameHelps");
    ctx.error("a scripted level shows no help pages (its script runs before play and resets the interface)");
  });
}

namespace {
// One callback shared by every controller, so the list holds it once per level.
const Callback& stopPlaying() {
  static const Callback cb = Callback::from([] { Level::Playing() = false; });
  return cb;
}

// Active as authored: the object and all its parents switched on. Scene objects are switched on
// one root after another, so roots after the controller are not active in the hierarchy yet.
bool authoredActive(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent()) {
    if (!p->activeSelf()) return false;
  }
  return true;
}
}  // namespace

int LevelController::CountCoinsOnOffer(const Engine& engine, std::string_view coinType, std::string_view spawnerType) {
  int coins = 0, spawnerCoins = 0;
  bool spawners = false;
  engine.forEachObject([&](SceneObject& o) {
    if (!authoredActive(o)) return;
    for (auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (c->type().name == coinType) ++coins;
      if (c->type().name == spawnerType) {
        spawners = true;
        const FieldInfo* f = c->type().field("MaxCoins");
        Json v = f ? f->write(c.get()) : Json();
        if (v.is_number_integer()) spawnerCoins += v.get<int>();
      }
    }
  });
  return spawners ? spawnerCoins : coins;
}

void LevelController::onCreate() {
  Level::OnPlayerDeath().add(Callback::of(this, &LevelController::OnPlayerDeath));
  Level::CurrentLevelController() = this;
  Level::Playing() = true;
  Level::AudioQueueTimers().clear();
  if (CallBeforeLevelStart.empty() && HasHelps()) {
    engine().time().setTimeScale(0);
    Level::Playing() = false;
  }
  NumberOfDeaths = 0;
  if (MaxNumberOfDeaths <= 0) MaxNumberOfDeaths = 5;
  NumberOfCoins = CountCoinsOnOffer(engine());
  Level::OnLevelFinish().add(stopPlaying());
  const LevelRecord& level = Level::CurrentLevel();
  if (Level::CurrentChapter() < 0 || !level || level->id <= 0) return;
  SaveGameManager& manager = SaveGameManager::Instance();
  AnalyticsParameters params = {{"user_id", manager.UserId()},
                                {"chapter", Level::CurrentChapter() + 1},
                                {"level", level->id},
                                {"platform", device::platformName()}};
  auto& analytics = engine().service<Analytics>();
  analytics.CustomEvent(fmt::format("Start_Chapter{}_Level{}", Level::CurrentChapter() + 1, level->id), params);
  analytics.CustomEvent("Start_Level", params);
}

void LevelController::onStart() {
  if (!CallBeforeLevelStart.empty()) {
    invokeAll(CallBeforeLevelStart);
    return;
  }
  StartLevel();
}

void LevelController::StartLevel() {
  engine().time().setTimeScale(1);
  Level::Playing() = true;
  if (HasHelps()) {
    engine().time().setTimeScale(0);
    Level::Playing() = false;
    if (LevelInterface* ui = Level::PlayerUI().get()) {
      ui->ShowGameHelp(GameHelps, Callback::of(this, &LevelController::OnCloseHelpsCallback));
    } else {
      log::error("LEVEL: '{}' has help pages but no level interface to show them; play stays frozen", name());
    }
  }
  startRoutine(LevelClock());
}

void LevelController::ContinueLevel() {
  engine().time().setTimeScale(1);
  Level::Playing() = true;
  if (HasHelps()) {
    engine().time().setTimeScale(0);
    Level::Playing() = false;
  }
  StartLevel();
}

void LevelController::OnCloseHelpsCallback() {
  GameSession::current().swipe = SwipeDirection::NONE;  // a swipe made on the pages does not steer
  engine().time().setTimeScale(1);
  Level::Playing() = true;
}

void LevelController::ShowTime() {
  if (LevelInterface* ui = Level::PlayerUI().get()) ui->ShowTimerText(Utils::GetTimerToString(CurrentTimeInSeconds));
}

// Waits in game time, so the clock stands still while play is frozen; it stops for good at the
// next whole second after the level is finished, and never passes an hour.
Routine LevelController::LevelClock() {
  ShowTime();
  co_await Wait::seconds(1);
  while (true) {
    if (engine().time().timeScale() > 0) {
      ++CurrentTimeInSeconds;
      ShowTime();
    }
    co_await Wait::seconds(1);
    if (!Level::Playing() || CurrentTimeInSeconds >= 3600) co_return;
  }
}

// Counted before the hero takes this death's life, so the lose scene comes on a death while the
// saved lives are already 0.
void LevelController::OnPlayerDeath() {
  ++NumberOfDeaths;
  if (const LevelRecord& level = Level::CurrentLevel()) level->deaths = NumberOfDeaths;
  Level::NotifyLevelDataChange();
  if (SaveGameManager::Instance().data.lifes <= 0) {
    Level::SetCurrentLevel(nullptr);
    engine().loadScene("Lose");
  }
}

std::shared_ptr<Score> LevelController::GetLevelScore() const {
  const LevelRecord& level = Level::CurrentLevel();
  int t = CurrentTimeInSeconds, c = level ? level->coins : 0, n = NumberOfCoins, d = NumberOfDeaths,
      m = MaxNumberOfDeaths;
  auto score = std::make_shared<Score>();
  score->timePoints = t <= LevelTime ? 100 : t <= LevelTime * 1.1 ? 60 : t <= LevelTime * 1.2 ? 10 : 0;
  score->coinsPoints = c >= n ? 100 : c >= n * 0.8 ? 60 : c >= n * 0.5 ? 10 : 0;
  score->deathPoints = d <= m ? 100 : d <= 2.0 * m ? 60 : d <= 3.0 * m ? 10 : 0;
  score->scorePoints = GetScore(score->timePoints, score->coinsPoints, score->deathPoints);
  return score;
}

// Single precision as the weights are, then two decimals with halves to the even neighbour.
float LevelController::GetScore(int timePoints, int coinsPoints, int deathPoints) {
  float s = (float(coinsPoints) + float(timePoints) * 1.5f + float(deathPoints) * 0.5f) / 100.0f;
  double scaled = double(s) * 100.0;
  return float(std::nearbyint(scaled) / 100.0);
}

int LevelController::GetScorePoints(int points) { return points > 60 ? 3 : points > 10 ? 2 : points > 0 ? 1 : 0; }

int LevelController::GetScoreStars(float score) {
  return score >= 2.5f ? 3 : score >= 1.5f ? 2 : score >= 0.5f ? 1 : 0;
}

LevelController& LevelController::CreateLevel() {
  Engine* engine = Engine::current();
  return engine->createObject("LevelController").addComponent<LevelController>();
}

}  // namespace elf
