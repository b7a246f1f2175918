#pragma once
// Keeps one status effect on the hero for as long as it is in the level: re-applied every
// second, back 1.5 s after a death, and no more once the level is finished.
#include <memory>

#include "platform/core/core.h"

namespace elf {

struct HitEffect;

class PermaEffect : public Component {
 public:
  std::shared_ptr<HitEffect> Effect;

  void Attack();
  void onStart() override;
  static void describe(TypeBuilder<PermaEffect>& t);

 private:
  void OnPlayerDeath();
  void OnLevelFinish();
};

}  // namespace elf
