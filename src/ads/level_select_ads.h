#pragma once
// The rewarded advertisements of the level list: 50 lives, one chapter coin, or passing the
// next level. Owns the three offers, the loading spinner and the wait for the advertisement to
// be ready, the error screen, and writes the rewards to the save.
#include <functional>
#include <vector>

#include "ads/reward_type.h"
#include "level/sound.h"
#include "platform/core/core.h"
#include "platform/core/handle_fields.h"

namespace elf {

class Button;
class RectTransform;
class AdsTest;

class LevelSelectAds : public Component {
 public:
  Handle<Button> LifesButtonAd, CoinsButtonAd, PassLevelButtonAd;
  Handle<AdsTest> AdsController;
  // The sounds "clickAd", "Lifes", "Coin" and "Level", played by name.
  std::vector<Sound> Sounds;
  Handle<SceneObject> LoadingAds;
  Handle<RectTransform> Loader;
  Handle<SceneObject> ErrorScreen;

  static constexpr float MaxWaitSeconds = 60;
  static constexpr int LifesReward = 50;

  void LifesAdButtonClick();
  void CoinsAdButtonClick();
  void PassLevelAdButtonClick();
  void StopLoading();
  void ShowError();
  void CloseError();
  void UpdatePassLevel();
  void ShowPendingAd();

  // The level a passing advertisement would store now, or 0 when there is none to pass.
  static int LevelToPass();

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;
  static void describe(TypeBuilder<LevelSelectAds>& t);

 private:
  void PlaySound(const std::string& name);
  void ShowAd(RewardType type, std::function<void(bool)> handler);
  Routine Spin();
  Routine WaitForAd(RewardType type, std::function<void(bool)> handler);
  void RewardLifes(bool watched);
  void RewardCoins(bool watched);
  void RewardPassLevel(bool watched);
  RewardType pendingType_ = RewardType::NONE;
  std::function<void(bool)> pendingHandler_;
};

}  // namespace elf
