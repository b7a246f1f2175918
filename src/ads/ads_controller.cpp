/*
 * Passes requests for the rewarded video to the advertising service and turns the outcome it
 * reports into a yes or no for the asker. The asker's callback waits in CallBackAd from
 * ShowRewardedVideo until OnAdFinished takes it out and calls it. The loading and error screens
 * belong to LevelSelectAds, which is looked up in the engine at each use and may be absent.
 */
#include "ads/ads_controller.h"

#include "ads/level_select_ads.h"
#include "level/level.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "ui/game_settings.h"

namespace elf {

ELF_REGISTER(AdsTest)

void AdsTest::describe(TypeBuilder<AdsTest>& t) { t.field("gameId", &AdsTest::gameId); }

void AdsTest::onStart() {
  if (gameId.empty()) gameId = GameSettings::AdvertisingGameId();
  Advertising& ads = engine().service<Advertising>();
  // Registered before Initialize, so that messages sent during initialisation already reach this
  // listener.
  ads.AddListener(this);
  listening_ = true;
  ads.Initialize(gameId, false);
}

void AdsTest::onDestroy() {
  // listening_ is set only in onStart, so a component destroyed before it started has nothing to
  // remove.
  if (listening_) engine().service<Advertising>().RemoveListener(this);
  listening_ = false;
}

namespace {
const char* eventName(RewardType r) {
  switch (r) {
    case RewardType::CURRENT_LEVEL:
      return "ShowAd_Level";
    case RewardType::LIFES:
      return "ShowAd_Lifes";
    case RewardType::COINS:
      return "ShowAd_Coins";
    default:
      return "ShowAd_Unknown";
  }
}
const char* typeName(RewardType r) {
  switch (r) {
    case RewardType::CURRENT_LEVEL:
      return "Level";
    case RewardType::LIFES:
      return "Lifes";
    case RewardType::COINS:
      return "Coins";
    default:
      return "unknown";
  }
}
}  // namespace

void AdsTest::ShowRewardedVideo(RewardType reward, std::function<void(bool)> cb) {
  CallBackAd = std::move(cb);
  Advertising& ads = engine().service<Advertising>();
  if (!ads.IsReady(myPlacementId)) {
    ShowError();
    return;
  }
  ads.Show(myPlacementId);
  Analytics& analytics = engine().service<Analytics>();
  // Two events go out per video: for COINS, "ShowAd_Coins", then "Show_Ad" with the type "Coins".
  analytics.CustomEvent(eventName(reward));
  analytics.CustomEvent("Show_Ad", {{"type", std::string(typeName(reward))}, {"platform", device::platformName()}});
}

void AdsTest::ShowError() {
  if (LevelSelectAds* ads = engine().findComponent<LevelSelectAds>()) ads->ShowError();
}

void AdsTest::StopLoading() {
  if (LevelSelectAds* ads = engine().findComponent<LevelSelectAds>()) ads->StopLoading();
}

void AdsTest::OnAdReady(const std::string& placementId) {
  if (placementId == myPlacementId) log::info("ADS: '{}' is ready", placementId);
}

void AdsTest::OnAdStarted(const std::string& placementId) { log::info("ADS: '{}' started", placementId); }

// The answer goes to the one who asked, once: a late second finish must not grant twice.
void AdsTest::OnAdFinished(const std::string& placementId, ShowResult result) {
  log::info("ADS: '{}' ended: {}", placementId, int(result));
  std::function<void(bool)> cb = std::move(CallBackAd);
  // Emptied before the call below, because the callback may ask for another video and store a new
  // one here.
  CallBackAd = nullptr;
  switch (result) {
    case ShowResult::Failed:
      if (cb) cb(false);
      // Comes after the callback, whose handler takes the loading screen down; a skipped video
      // opens no error screen.
      ShowError();
      break;
    case ShowResult::Skipped:
      if (cb) cb(false);
      break;
    case ShowResult::Finished:
      if (cb) cb(true);
      break;
  }
  Level::NotifyLevelDataChange();
}

void AdsTest::OnAdError(const std::string& message) {
  log::warning("ADS: {}", message);
  ShowError();
}

}  // namespace elf
