#pragma once
// The level's goal: it opens once enough coins are collected, shows the count beside it until
// then, and wins the level when the hero reaches it open.
#include "level/sound.h"
#include "platform/core/core.h"

namespace elf {

class Text;

class Flag : public Component {
 public:
  Handle<SceneObject> Canvas;  // the counter; may be absent only when MaxCoins <= 0
  Handle<Text> CoinsText;
  Sound CoinSound;  // sound of the opening effect
  Handle<SceneObject> CoinEffect;
  float MaxCoins = 0;  // coins needed; 0 or less: open from the start

  void OnLevelChange();
  void PlayCoinSound();
  bool IsOpen() const;

  void onStart() override;
  void onTriggerEnter(const Contact& contact) override;
  static void describe(TypeBuilder<Flag>& t);

 private:
  void SetCanvas(bool shown);
  bool finished_ = false;
};

}  // namespace elf
