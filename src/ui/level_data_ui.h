#pragma once
// One card of the level list: the saved result of an open level (number, name, coins, deaths,
// score, best time, stars, won or not-yet-won colours) and a tap that opens it, or a locked
// face with the chapter coins still missing, or, for a listed level this build has no scene
// for, an unavailable face that no tap opens.
#include <functional>
#include <vector>

#include "platform/core/core.h"
#include "platform/core/handle_fields.h"
#include "progress/level_data.h"

namespace elf {

class Text;
class Button;
class UiImage;

class LevelDataUI : public Component {
 public:
  Handle<SceneObject> UnLockedLevelContainer;
  Handle<Button> ButtonOpenLevel;
  Handle<Text> LevelNumberTxt, LevelNameTxt, ScoreTxt, BestTimeTxt, CoinsTxt, DeathsTxt;
  std::vector<Handle<UiImage>> Stars;  // left to right
  Handle<UiImage> Bg;
  Color BgWinColor, BgColor;
  Handle<UiImage> BgLevelText;
  Color BgLevelWinColor, BgLevelColor;
  Handle<SceneObject> LockedLevelContainer;
  Handle<Text> LevelLockedNameTxt;
  Handle<SceneObject> CoinsLockedGroup;
  Handle<Text> CoinsLockedTxt;
  Color BgLockedColor;

  // `coins` is the chapter's coin total; `available` says the level's scene exists;
  // `OnOpenLevel` receives the level id.
  void SetData(const LevelData& data, bool locked, bool lastLevelCompleted, int coins, bool available,
               std::function<void(int)> OnOpenLevel);
  bool IsLocked() const { return locked_; }
  bool IsAvailable() const { return available_; }

  static void describe(TypeBuilder<LevelDataUI>& t);

 private:
  void SetLocked(const LevelData& data, bool lastLevelCompleted, int required, int coins,
                 const std::function<void(int)>& open);
  void SetOpen(const LevelData& data, int offered);
  void SetUnavailable(const LevelData& data);
  bool locked_ = false;
  bool available_ = true;
};

}  // namespace elf
