#pragma once
// Named sounds for cutscenes and menus, played by name (or one of several, at random).
#include <string>
#include <vector>

#include "level/sound.h"

namespace elf {

class CutsceneSoundController : public Component {
 public:
  std::vector<Sound> Sounds;

  void PlaySound(const std::string& clipName);
  // `clipName` is a comma-separated list (spaces are kept); one piece is played at random.
  void PlayRandomSound(const std::string& clipName);
  static void describe(TypeBuilder<CutsceneSoundController>& t);
};

}  // namespace elf
