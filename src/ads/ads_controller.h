#pragma once
// The game's listener of the advertising service: initialises it, shows the rewarded placement
// and turns the outcome into a yes/no answer for whoever asked. The level list holds it as its
// AdsController; content knows the type as "AdsTest", a name kept as the game wrote it.
#include <functional>
#include <string>

#include "ads/reward_type.h"
#include "platform/services/advertising.h"

namespace elf {

class AdsTest : public Component, public AdvertisingListener {
 public:
  // Empty takes the game identifier from the settings.
  std::string gameId;
  static inline const std::string myPlacementId = "rewardedVideo";

  // Runtime: not cloned.
  std::function<void(bool)> CallBackAd;

  void ShowRewardedVideo(RewardType reward, std::function<void(bool)> cb);
  void ShowError();
  void StopLoading();
  static bool IsReady(Engine& engine) { return engine.service<Advertising>().IsReady(myPlacementId); }

  void OnAdReady(const std::string& placementId) override;
  void OnAdStarted(const std::string& placementId) override;
  void OnAdFinished(const std::string& placementId, ShowResult result) override;
  void OnAdError(const std::string& message) override;

  void onStart() override;
  void onDestroy() override;
  static void describe(TypeBuilder<AdsTest>& t);

 private:
  bool listening_ = false;
};

}  // namespace elf
