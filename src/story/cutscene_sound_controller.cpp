/*
 * Finds a sound by its exact name and passes the first match to Level::PlaySound; an unknown name
 * plays nothing.
 */
#include "story/cutscene_sound_controller.h"

#include "level/level.h"

namespace elf {

void CutsceneSoundController::describe(TypeBuilder<CutsceneSoundController>& t) {
  t.field("Sounds", &CutsceneSoundController::Sounds);
}

void CutsceneSoundController::PlaySound(const std::string& clipName) {
  for (Sound& s : Sounds) {
    if (s.name == clipName) {
      Level::PlaySound(&s);
      return;
    }
  }
}

void CutsceneSoundController::PlayRandomSound(const std::string& clipName) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t comma; (comma = clipName.find(',', start)) != std::string::npos; start = comma + 1)
    pieces.push_back(clipName.substr(start, comma - start));
  // The piece after the last comma, or the whole text if it has none, so the draw has at least one
  // entry. "a, b" gives "a" and " b", and the space must match the sound's name.
  pieces.push_back(clipName.substr(start));
  PlaySound(pieces[size_t(engine().random().range(0, int(pieces.size())))]);
}

ELF_REGISTER(CutsceneSoundController)

}  // namespace elf
