#pragma once
// The level list of the current chapter (scene "Menu"): one card per catalogue level, the
// warning that no lives are left, the way back to chapter selection and the web help page.
#include <vector>

#include "level/sound.h"
#include "platform/core/core.h"
#include "platform/core/handle_fields.h"
#include "progress/game_info.h"

namespace elf {

class UiAnimation;
class Text;
class UiImage;
class ScrollView;
class RectTransform;
class LevelDataUI;

class Menu : public Component {
 public:
  Handle<UiAnimation> UIGroup;
  Handle<Text> ChapterText;
  Handle<SceneObject> InsuficientLifesText;
  Handle<SceneObject> LevelsContainer;
  Handle<LevelDataUI> LevelTemplate;
  Handle<UiImage> LevelBanner;  // optional
  Handle<ScrollView> LevelList;
  Handle<RectTransform> LevelListContent;
  Sound Click;

  // Runtime: not cloned.
  std::vector<Handle<LevelDataUI>> LevelsList;  // index i is level i + 1
  GameChapter Chapter;
  bool IsOpenLevelAvaliable = true;

  void OpenLevelClick(int level);
  void BackToChapterSelection();
  void OpenHelpCenter();
  void ScrollToLevel(int level);
  void UpdateLevels();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  static void describe(TypeBuilder<Menu>& t);

 private:
  void LevelOpening();
  bool leaving_ = false;  // the scene is being handed over to chapter selection
};

enum class MenuPlayerInfoType { CHAPTER = 0, LEVEL = 1 };
ELF_ENUM_NAMES(MenuPlayerInfoType, {MenuPlayerInfoType::CHAPTER, "CHAPTER"}, {MenuPlayerInfoType::LEVEL, "LEVEL"})

// The player's lives and coin totals: over all chapters, or of the current chapter.
class MenuPlayerInfo : public Component {
 public:
  Handle<Text> Coins, Lifes, ExtraCoins;
  Handle<SceneObject> CoinsGroup, CoinsChapterGroup;
  MenuPlayerInfoType type = MenuPlayerInfoType::CHAPTER;

  void UpdateUI();
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  static void describe(TypeBuilder<MenuPlayerInfo>& t);
};

}  // namespace elf
