#pragma once
// The hero's named sounds (death, fall, splash, win) and its footsteps, picked by the name of the
// floor tile under it.
#include <string>
#include <vector>

#include "level/sound.h"
#include "platform/core/core.h"

namespace elf {

struct TileCell;

class PlayerSoundController : public Component {
 public:
  Handle<AudioSource> audio;  // none: the main camera's source
  std::vector<Sound> Sounds;  // "Death", "PlayerFall", "WaterSplash", "PlayerWin"
  std::vector<Sound> DirtFootstepSounds;
  std::vector<Sound> CastleFootstepSounds;
  std::vector<Sound> WaterFootstepSounds;

  // Runtime: not cloned.
  std::string lastFloorType;

  // The first entry of Sounds with exactly this name, once, at its volume; none plays nothing.
  void PlaySound(const std::string& name);
  // One footstep for the floor tile (none: an unnamed floor).
  void PlayFootStep(const TileCell* tile);

  void onStart() override;
  static void describe(TypeBuilder<PlayerSoundController>& t);

 private:
  AudioSource* source();
  const std::vector<Sound>& footstepsFor(const std::string& tile) const;
};

}  // namespace elf
