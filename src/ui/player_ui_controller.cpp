#include "ui/player_ui_controller.h"

#include "level/level.h"
#include "level/level_controller.h"
#include "level/level_scene.h"
#include "level/utils.h"
#include "platform/input/input.h"
#include "platform/services/analytics.h"
#include "platform/ui/ui.h"
#include "progress/save_game_manager.h"
#include "ui/game_settings.h"
#include "ui/level_transition.h"
#include "ui/next_level_gate.h"
#include "ui/win_panel_placement.h"

namespace elf {

ELF_REGISTER(PlayerUIController)

void PlayerUIController::describe(TypeBuilder<PlayerUIController>& t) {
  using P = PlayerUIController;
  t.field("HUD", &P::HUD)
      .field("LevelText", &P::LevelText)
      .field("CoinsText", &P::CoinsText)
      .field("PlayerLifes", &P::PlayerLifes)
      .field("PlayerDeaths", &P::PlayerDeaths)
      .field("PlayerWinGroup", &P::PlayerWinGroup)
      .field("TimerText", &P::TimerText)
      .field("MenuButton", &P::MenuButton)
      .field("WinScreen", &P::WinScreen)
      .field("BtNextLevel", &P::BtNextLevel)
      .field("TxtInsuficientCoins", &P::TxtInsuficientCoins)
      .field("TxtTimer", &P::TxtTimer)
      .field("TxtTimerScore", &P::TxtTimerScore)
      .field("TxtCoins", &P::TxtCoins)
      .field("TxtCoinsScore", &P::TxtCoinsScore)
      .field("TxtDeaths", &P::TxtDeaths)
      .field("TxtDeathsScore", &P::TxtDeathsScore)
      .field("TxtScore", &P::TxtScore)
      .field("TxtScoreRounded", &P::TxtScoreRounded)
      .field("Star1", &P::Star1)
      .field("Star2", &P::Star2)
      .field("Star3", &P::Star3)
      .field("WinPanel", &P::WinPanel)
      .field("GameHelpScreen", &P::GameHelpScreen)
      .field("GameHelpImage", &P::GameHelpImage)
      .field("GameHelpTitleText", &P::GameHelpTitleText)
      .field("GameHelpDescriptionText", &P::GameHelpDescriptionText)
      .field("GameHelpPrevButton", &P::GameHelpPrevButton)
      .field("GameHelpNextButton", &P::GameHelpNextButton)
      .field("GameHelpBulletTemplate", &P::GameHelpBulletTemplate)
      .field("PauseScreen", &P::PauseScreen)
      .field("DialogueScreen", &P::DialogueScreen)
      .field("Sounds", &P::Sounds)
      .field("FadeObject", &P::FadeObject);
  t.operation("ResetUI", &P::ResetUI)
      .operation("HideAllUI", &P::HideAllUI)
      .operation("OnLevelUpdate", &P::OnLevelUpdate)
      .operation("ShowWinPopUp", &P::ShowWinPopUp)
      .operation("GoToMenu", &P::GoToMenu)
      .operation("RestartLevel", &P::RestartLevel)
      .operation("NextLevel", &P::NextLevel)
      .operation("NextGameHelp", &P::NextGameHelp)
      .operation("PrevGameHelp", &P::PrevGameHelp)
      .operation("PauseGame", &P::PauseGame)
      .operation("ContinueGame", &P::ContinueGame)
      .operation("OpenHelpCenter", &P::OpenHelpCenter);
}

namespace {
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};
void show(const Handle<SceneObject>& o, bool on) {
  if (SceneObject* s = o.get()) s->setActive(on);
}
void setText(const Handle<Text>& t, std::string value) {
  if (Text* text = t.get()) text->text = std::move(value);
}
std::string floatText(float v) { return fmt::format("{}", v); }
}  // namespace

std::string PlayerUIController::LevelNumberText(int id) { return id > 9 ? std::to_string(id) : fmt::format("0{}", id); }

// As many stars lit, left to right, as the run earned: the stars are the screen's one readout.
void PlayerUIController::StarColors(float score, Color& s1, Color& s2, Color& s3) {
  int stars = LevelController::GetScoreStars(score);
  s1 = stars >= 1 ? Color::white() : kGrey;
  s2 = stars >= 2 ? Color::white() : kGrey;
  s3 = stars >= 3 ? Color::white() : kGrey;
}

void PlayerUIController::onCreate() {
  ResetUI();
  show(FadeObject, false);
}

// The interface pass is the event dispatcher here, so nothing needs creating for taps.
void PlayerUIController::onStart() {
  Level::OnLevelDataChange().add(Callback::of(this, &PlayerUIController::OnLevelUpdate));
  Level::OnLevelFinish().add(Callback::of(this, &PlayerUIController::OnFinishLevel));
  if (PlayerUIController* ui = Active()) ui->OnLevelUpdate();
  const LevelRecord& level = Level::CurrentLevel();
  setText(LevelText, LevelNumberText(level ? level->id : 0));
}

void PlayerUIController::onDestroy() {
  stopAllRoutines();
  Level::OnLevelDataChange().remove(Callback::of(this, &PlayerUIController::OnLevelUpdate));
}

void PlayerUIController::HideScreens() {
  for (auto* group : {&PlayerWinGroup, &WinScreen, &HUD, &GameHelpScreen, &DialogueScreen, &PauseScreen})
    show(*group, false);
}

// Scripts and the dialogue box call this as they go. An open help pager stays: it holds play
// frozen until it is closed, so hiding it would leave the hero stuck for good.
void PlayerUIController::HideAllUI() {
  bool keepPager = helpOpen_;
  HideScreens();
  if (keepPager) show(GameHelpScreen, true);
}

PlayerUIController* PlayerUIController::Active() {
  return dynamic_cast<PlayerUIController*>(Level::PlayerUI().component());
}

void PlayerUIController::ShowHUD() { show(HUD, true); }

// With the help pager open, the display comes back when the pager closes.
void PlayerUIController::ResetUI() {
  HideAllUI();
  if (!helpOpen_) show(HUD, true);
}

void PlayerUIController::OnLevelUpdate() {
  log::info("PLAYER UI Level Update Called");
  const LevelRecord& level = Level::CurrentLevel();
  LevelController* controller = Level::CurrentLevelController().get();
  setText(CoinsText, fmt::format("{}/{}", level ? level->coins : 0, controller ? controller->NumberOfCoins : 0));
  setText(PlayerDeaths, std::to_string(level ? level->deaths : 0));
  setText(PlayerLifes, std::to_string(SaveGameManager::Instance().data.lifes));
}

void PlayerUIController::OnFinishLevel() {
  if (Button* b = MenuButton.get()) b->interactable = false;
}

void PlayerUIController::ShowTimerText(const std::string& text) { setText(TimerText, text); }

void PlayerUIController::ShowWinPopUp() {
  show(HUD, false);
  WinFocus();  // the panel takes its place for this screen before it shows
  show(WinScreen, true);
  const LevelRecord& level = Level::CurrentLevel();
  LevelController* controller = Level::CurrentLevelController().get();
  std::shared_ptr<Score> score = level && level->score ? level->score : std::make_shared<Score>();
  int coins = level ? level->coins : 0, deaths = level ? level->deaths : 0;
  setText(TxtTimer, Utils::GetTimerToString(controller ? controller->CurrentTimeInSeconds : 0));
  setText(TxtTimerScore, std::to_string(LevelController::GetScorePoints(score->timePoints)));
  setText(TxtCoins, fmt::format("{}/{}", coins, controller ? controller->NumberOfCoins : 0));
  setText(TxtCoinsScore, std::to_string(LevelController::GetScorePoints(score->coinsPoints)));
  setText(TxtDeaths, fmt::format("{}/{}", deaths, controller ? controller->MaxNumberOfDeaths : 0));
  setText(TxtDeathsScore, std::to_string(LevelController::GetScorePoints(score->deathPoints)));
  setText(TxtScore, floatText(score->scorePoints));
  setText(TxtScoreRounded, std::to_string(LevelController::GetScoreStars(score->scorePoints)));
  if (Text* t = TxtInsuficientCoins.get()) t->object().setActive(false);
  UpdateWinStars(score->scorePoints);
  UpdateNextLevelGate();
}

void PlayerUIController::UpdateWinStars(float score) {
  Color c1, c2, c3;
  StarColors(score, c1, c2, c3);
  if (UiImage* s = Star1.get()) s->color = c1;
  if (UiImage* s = Star2.get()) s->color = c2;
  if (UiImage* s = Star3.get()) s->color = c3;
}

// Every greyed "next" says why beside it.
void PlayerUIController::UpdateNextLevelGate() {
  NextLevelGate gate = NextLevelGateFor(engine());
  if (Button* next = BtNextLevel.get(); next && !gate.open) next->interactable = false;
  if (Text* t = TxtInsuficientCoins.get()) {
    t->text = gate.reason;
    t->object().setActive(!gate.open);
  }
}

// The scene change failed and the player is still here: menu, restart and next answer again.
void PlayerUIController::NavigationFailed() { NextLevelTransition = false; }

void PlayerUIController::GoToMenu() {
  if (NextLevelTransition) return;
  engine().time().setTimeScale(1);
  NextLevelTransition = true;
  if (LevelTransition* curtain = LevelTransition::Instance())
    curtain->OpenScene("Menu", {}, Callback::of(this, &PlayerUIController::NavigationFailed));
  const LevelRecord& level = Level::CurrentLevel();
  if (Level::CurrentChapter() < 0 || !level || level->id <= 0) return;
  engine().service<Analytics>().CustomEvent("GoToMenu", {{"user_id", SaveGameManager::Instance().UserId()},
                                                         {"chapter", Level::CurrentChapter() + 1},
                                                         {"level", level->id}});
}

void PlayerUIController::RestartLevel() {
  if (NextLevelTransition) return;
  engine().time().setTimeScale(1);
  if (LevelPlayer* hero = Level::Player().get()) hero->Stop();
  NextLevelTransition = true;
  const LevelRecord& level = Level::CurrentLevel();
  if (LevelTransition* curtain = LevelTransition::Instance())
    curtain->OpenLevel(Level::CurrentChapter(), level ? level->id : 0, {},
                       Callback::of(this, &PlayerUIController::NavigationFailed));
}

// A chapter's last level has no next one: asking for it opens nothing and keeps the screen's
// other buttons working.
void PlayerUIController::NextLevel() {
  if (NextLevelTransition) return;
  const LevelRecord& level = Level::CurrentLevel();
  int next = (level ? level->id : 0) + 1;
  if (Level::CurrentChapter() < 0 || !engine().scenes().contains(levelSceneName({Level::CurrentChapter() + 1, next}))) {
    log::warning("UI: there is no level {} in chapter {} to open", next, Level::CurrentChapter() + 1);
    if (Button* b = BtNextLevel.get()) b->interactable = false;
    return;
  }
  NextLevelTransition = true;
  if (LevelTransition* curtain = LevelTransition::Instance())
    curtain->OpenLevel(Level::CurrentChapter(), next, {}, Callback::of(this, &PlayerUIController::NavigationFailed));
}

void PlayerUIController::ClearBullets() {
  for (const Handle<UiImage>& b : GameHelpBullets) {
    if (UiImage* img = b.get()) engine().destroy(img->object());
  }
  GameHelpBullets.clear();
}

void PlayerUIController::ShowGameHelp(const std::vector<GameHelpPage>& gameHelps, Callback cb) {
  HideScreens();
  GameHelps = gameHelps;
  ContinueGameHelpCallback = std::move(cb);
  if (GameHelps.empty()) {
    ContinueGameHelp();
    return;
  }
  show(GameHelpScreen, true);
  helpOpen_ = true;
  CurrentgameHelp = 0;
  ClearBullets();  // a second showing starts a fresh row
  if (UiImage* bullet = GameHelpBulletTemplate.get()) {
    SceneObject* parent = bullet->object().parent();
    bullet->object().setActive(true);
    for (size_t i = 0; i < GameHelps.size(); ++i) {
      SceneObject& copy = engine().instantiate(bullet->object(), parent);
      copy.setActive(GameHelps.size() > 1);
      GameHelpBullets.push_back(Handle<UiImage>(copy.getComponent<UiImage>()));
    }
    bullet->object().setActive(false);
  }
  if (Button* prev = GameHelpPrevButton.get()) prev->object().setActive(false);
  SetGameHelp();
}

void PlayerUIController::SetGameHelp() {
  if (CurrentgameHelp < 0 || CurrentgameHelp >= int(GameHelps.size())) return;
  const GameHelpPage& page = GameHelps[CurrentgameHelp];
  if (UiImage* image = GameHelpImage.get()) {
    image->sprite = page ? page->image : Sprite{};
    image->preserveAspect = true;
  }
  setText(GameHelpTitleText, page ? page->title : "");
  setText(GameHelpDescriptionText, page ? page->description : "");
  if (Button* prev = GameHelpPrevButton.get()) prev->object().setActive(CurrentgameHelp > 0);
  for (const Handle<UiImage>& b : GameHelpBullets) {
    if (UiImage* img = b.get()) img->color = kGrey;
  }
  if (CurrentgameHelp < int(GameHelpBullets.size())) {
    if (UiImage* img = GameHelpBullets[CurrentgameHelp].get()) img->color = Color::white();
  }
}

void PlayerUIController::NextGameHelp() {
  if (CurrentgameHelp >= int(GameHelps.size()) - 1) {
    ContinueGameHelp();
    return;
  }
  ++CurrentgameHelp;
  SetGameHelp();
}

void PlayerUIController::PrevGameHelp() {
  if (CurrentgameHelp <= 0) return;
  --CurrentgameHelp;
  SetGameHelp();
}

void PlayerUIController::ContinueGameHelp() {
  helpOpen_ = false;
  HideScreens();
  show(HUD, true);
  // Taken before the call: a callback that shows pages again must not be called twice.
  Callback cb = std::move(ContinueGameHelpCallback);
  ContinueGameHelpCallback = {};
  cb();
}

// The pause freezes play and remembers what it covered: a dialogue box over the display, the
// help pager, whether the hero could be steered.
void PlayerUIController::PauseGame() {
  if (paused_) return;  // a second pause would remember the pause screen
  paused_ = true;
  playingBeforePause_ = Level::Playing();
  timeScaleBeforePause_ = engine().time().timeScale();
  shownBeforePause_.clear();
  for (auto* group : {&PlayerWinGroup, &WinScreen, &HUD, &GameHelpScreen, &DialogueScreen}) {
    if (SceneObject* s = group->get(); s && s->activeSelf()) shownBeforePause_.push_back(*group);
  }
  engine().time().setTimeScale(0);
  Level::Playing() = false;
  HideScreens();
  show(PauseScreen, true);
}

// Everything as it was before the pause; with no pause seen, back to play.
void PlayerUIController::ContinueGame() {
  if (!paused_) {
    ResetUI();
    engine().time().setTimeScale(1);
    return;
  }
  paused_ = false;
  HideScreens();
  for (const Handle<SceneObject>& group : shownBeforePause_) show(group, true);
  shownBeforePause_.clear();
  Level::Playing() = playingBeforePause_;
  engine().time().setTimeScale(timeScaleBeforePause_);
}

// The panel goes below the hero on a screen held upright and beside him on a wide one; the
// camera frames him in the middle of what the panel leaves free.
Vec2 PlayerUIController::WinFocus() {
  RectTransform* panel = WinPanel.get();
  Canvas* canvas = panel ? panel->canvas() : nullptr;
  if (!panel || !canvas) return {0.5f, 0.5f};
  Vec2 screen = canvas->screenSize();
  WinPanelPlacement place = PlaceWinPanel(screen);
  panel->anchorMin = panel->anchorMax = panel->pivot = place.anchor;
  panel->anchoredPosition = place.offset;
  return FreeAreaCentre(screen, panel->screenRect());
}

void PlayerUIController::onLateFrame() {
  // A phone turned while the win screen shows: the panel follows the new shape.
  if (SceneObject* win = WinScreen.get(); win && win->activeSelf()) WinFocus();
}

// In play: the display up, nothing else on screen, the clock running.
bool PlayerUIController::InPlay() const {
  SceneObject* hud = HUD.get();
  if (!hud || !hud->activeSelf() || NextLevelTransition || !Level::Playing()) return false;
  for (auto* group : {&WinScreen, &GameHelpScreen, &DialogueScreen, &PauseScreen}) {
    if (SceneObject* s = group->get(); s && s->activeSelf()) return false;
  }
  return engine().time().timeScale() > 0;
}

// Escape (or a phone's back action) pauses and resumes; losing the window's focus pauses as
// the pause button does, so a player coming back does not find the hero dead.
void PlayerUIController::onFrame() {
  Input& input = engine().service<Input>();
  bool back = input.pressed(Key::Escape) || input.pressed(Key::Back);
  SceneObject* pause = PauseScreen.get();
  if (back && pause && pause->activeSelf()) {
    ContinueGame();
    return;
  }
  if ((back || input.focusLost()) && InPlay()) PauseGame();
}

void PlayerUIController::PlaySound(const std::string& clipName) {
  for (Sound& s : Sounds) {
    if (s.name == clipName) {
      Level::PlaySound(&s);
      return;
    }
  }
}

void PlayerUIController::SetFadeAlpha(float alpha) {
  SceneObject* o = FadeObject.get();
  if (!o) return;
  if (auto* g = o->getComponent<CanvasGroup>()) {
    g->alpha = alpha;
  } else if (auto* graphic = o->getComponent<Graphic>()) {
    graphic->color.a = alpha;
  }
}

void PlayerUIController::FadeIn(float time) {
  startRoutine(Utils::FadeInRoutine(
      FadeObject, [this](float a) { SetFadeAlpha(a); }, time));
}

void PlayerUIController::FadeOut(float time) {
  startRoutine(Utils::FadeOutRoutine(
      FadeObject, [this](float a) { SetFadeAlpha(a); }, time));
}

void PlayerUIController::OpenHelpCenter() { GameSettings::OpenHelpCenter(); }

}  // namespace elf
