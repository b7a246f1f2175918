#pragma once
// The level's goal: it opens once enough coins are collected, shows the count beside it until
// then, and wins the level when the hero reaches it open.
#include "level/sound.h"
#include "platform/core/core.h"

namespace elf {

class Text;
class RectTransform;

class Flag : public Component {
 public:
  Handle<SceneObject> Canvas;  // the counter; may be absent only when MaxCoins <= 0
  Handle<Text> CoinsText;
  Sound CoinSound;  // sound of the opening effect
  Handle<SceneObject> CoinEffect;
  float MaxCoins = 0;  // coins needed; 0 or less: open from the start
  // The count and its backing, grown on a screen where the level's tiles are small so that the
  // count is never drawn smaller than MinTextPixels (0: as authored).
  Handle<RectTransform> CounterLabel;
  float MinTextPixels = 0;
  float MaxLabelScale = 4;

  void OnLevelChange();
  void PlayCoinSound();
  bool IsOpen() const;

  void onStart() override;
  void onTriggerEnter(const Contact& contact) override;
  void onLateFrame() override;
  static void describe(TypeBuilder<Flag>& t);

 private:
  void SetCanvas(bool shown);
  bool finished_ = false;
  bool labelPlaced_ = false;
  float authoredLabelX_ = 0;
};

}  // namespace elf
