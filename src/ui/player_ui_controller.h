#pragma once
// The interface of a level scene: the heads-up display, the win screen with the next-level
// gate, the help pager shown before play, the pause screen, the dialogue box's slot, a fade
// overlay and the interface sounds. Cloned from the template "UI/PlayerUI" by the level's
// camera framing; the level flow reaches it as Level::PlayerUI(), the dialogue box as its
// DialogueHost, the rest of the interface through Active().
#include <string>
#include <vector>

#include "level/level_seams.h"
#include "level/sound.h"
#include "platform/core/core.h"
#include "platform/core/handle_fields.h"
#include "story/cutscene_screen.h"
#include "story/dialogue_host.h"

namespace elf {

class Text;
class Button;
class UiImage;
class RectTransform;

class PlayerUIController : public Component, public LevelInterface, public DialogueHost, public CutsceneScreen {
 public:
  // The level's interface when it is this class, else none.
  static PlayerUIController* Active();

  // HUD
  Handle<SceneObject> HUD;
  Handle<Text> LevelText, CoinsText, PlayerLifes, PlayerDeaths, TimerText;
  Handle<SceneObject> PlayerWinGroup;
  Handle<Button> MenuButton;
  // Win screen
  Handle<SceneObject> WinScreen;
  Handle<Button> BtNextLevel;
  Handle<Text> TxtInsuficientCoins;
  Handle<Text> TxtTimer, TxtTimerScore, TxtCoins, TxtCoinsScore, TxtDeaths, TxtDeathsScore, TxtScore, TxtScoreRounded;
  Handle<UiImage> Star1, Star2, Star3;
  Handle<RectTransform> WinPanel;  // placed where it leaves the hero in view
  // Game help
  Handle<SceneObject> GameHelpScreen;
  Handle<UiImage> GameHelpImage;
  Handle<Text> GameHelpTitleText, GameHelpDescriptionText;
  Handle<Button> GameHelpPrevButton, GameHelpNextButton;
  Handle<UiImage> GameHelpBulletTemplate;
  // Pause, dialogue, sounds, fade
  Handle<SceneObject> PauseScreen;
  Handle<SceneObject> DialogueScreen;
  std::vector<Sound> Sounds;
  Handle<SceneObject> FadeObject;

  // Runtime: not cloned.
  std::vector<Handle<UiImage>> GameHelpBullets;
  int CurrentgameHelp = 0;
  std::vector<GameHelpPage> GameHelps;
  Callback ContinueGameHelpCallback;
  bool NextLevelTransition = false;

  void ResetUI() override;
  void HideAllUI() override;
  void ShowHUD() override;
  void OnLevelUpdate();
  void ShowWinPopUp() override;
  void GoToMenu();
  void RestartLevel();
  void NextLevel();
  void ShowGameHelp(const std::vector<GameHelpPage>& gameHelps, Callback cb) override;
  void NextGameHelp();
  void PrevGameHelp();
  void PauseGame();
  void ContinueGame();
  void PlaySound(const std::string& clipName) override;
  void FadeIn(float time) override;
  void FadeOut(float time) override;
  void OpenHelpCenter();
  void ShowTimerText(const std::string& text) override;
  Vec2 WinFocus() override;

  // The two-digit level number the HUD shows.
  static std::string LevelNumberText(int id);
  // White for a lit star, grey for an unlit one, as the win screen colours them.
  static void StarColors(float score, Color& star1, Color& star2, Color& star3);

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onLateFrame() override;
  void onDestroy() override;
  static void describe(TypeBuilder<PlayerUIController>& t);

 private:
  void OnFinishLevel();
  void HideScreens();  // all six, the help pager included
  void NavigationFailed();
  void UpdateWinStars(float score);
  void UpdateNextLevelGate();
  void SetGameHelp();
  void ContinueGameHelp();
  void ClearBullets();
  void SetFadeAlpha(float alpha);
  bool InPlay() const;

  // The help pager is showing pages; scripts resetting the interface leave it up.
  bool helpOpen_ = false;
  // What the pause covered, brought back by ContinueGame.
  bool paused_ = false;
  bool playingBeforePause_ = true;
  float timeScaleBeforePause_ = 1;
  std::vector<Handle<SceneObject>> shownBeforePause_;
};

}  // namespace elf
