/*
 * Turns sound names and floor tiles into one-shot clips on a single audio source. Named sounds are
 * looked up in an authored list; footsteps first pick a list by tile name, then a random entry
 * from it. The previous step's floor name is kept between calls, because it decides the list for a
 * floor the tables don't know.
 */
#include "player/player_sound_controller.h"

#include <array>
#include <string_view>

#include "level/level.h"
#include "platform/render/camera.h"
#include "platform/render/tile_grid.h"

namespace elf {
namespace {
template <size_t N>
bool oneOf(const std::string& n, const std::array<std::string_view, N>& names) {
  for (std::string_view s : names)
    if (n == s) return true;
  return false;
}
// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool startsWith(const std::string& n, std::string_view prefix) { return n.rfind(prefix, 0) == 0; }
}  // namespace

void PlayerSoundController::describe(TypeBuilder<PlayerSoundController>& t) {
  t.field("audio", &PlayerSoundController::audio)
      .field("Sounds", &PlayerSoundController::Sounds)
      .field("DirtFootstepSounds", &PlayerSoundController::DirtFootstepSounds)
      .field("CastleFootstepSounds", &PlayerSoundController::CastleFootstepSounds)
      .field("WaterFootstepSounds", &PlayerSoundController::WaterFootstepSounds);
}

void PlayerSoundController::onStart() {
  // An authored source wins. The camera is asked only once, here; if it gives nothing, source()
  // falls back at each call.
  if (audio.get()) return;
  if (Camera* camera = Camera::main(engine())) audio = Handle<AudioSource>(camera->getComponent<AudioSource>());
}

// Without an authored source or a camera that carries one, the level's shared source plays, so
// the hero is never silent because of a missing link.
AudioSource* PlayerSoundController::source() {
  if (AudioSource* a = audio.get()) return a;
  return Level::Audio();
}

void PlayerSoundController::PlaySound(const std::string& name) {
  for (const Sound& s : Sounds) {
    if (s.name != name) continue;
    if (AudioSource* a = source(); a && s.audioClip) a->playOneShot(s.audioClip, s.volume);
    // Ends the search even when the entry had no clip to play, so a later entry with the same name
    // is not a fallback.
    return;
  }
}

const std::vector<Sound>& PlayerSoundController::footstepsFor(const std::string& n) const {
  static constexpr std::array<std::string_view, 4> dirt = {"grass_rule_set", "earth_type", "grass_type",
                                                           "grass_tileset_71"};
  static constexpr std::array<std::string_view, 2> castle = {"rock_type", "house_4"};
  static constexpr std::array<std::string_view, 2> water = {"water_type", "water_tile"};
  if (oneOf(n, dirt)) return DirtFootstepSounds;
  if (oneOf(n, castle)) return CastleFootstepSounds;
  if (oneOf(n, water)) return WaterFootstepSounds;
  // An unknown floor keeps sounding like stone after stone, like dirt otherwise.
  bool stone =
      startsWith(lastFloorType, "castle") || startsWith(lastFloorType, "rock") || startsWith(lastFloorType, "house");
  // Stepping from "rock_type" onto "flowers_animated" gives the castle list. The prefixes reach
  // further than the table: "house_2" is not listed, yet it counts as stone for the step after it.
  return stone ? CastleFootstepSounds : DirtFootstepSounds;
}

void PlayerSoundController::PlayFootStep(const TileCell* tile) {
  std::string n = tile ? tile->name : std::string();
  const std::vector<Sound>& list = footstepsFor(n);
  if (!list.empty()) {
    // Relies on range leaving out its upper bound; the empty check above guarantees at least one
    // index to draw.
    const Sound& s = list[size_t(engine().random().range(0, int(list.size())))];
    if (AudioSource* a = source(); a && s.audioClip) a->playOneShot(s.audioClip, s.volume);
  }
  // Stored after the choice, so footstepsFor compares with the previous step's floor and not with
  // this one.
  lastFloorType = n;
}

ELF_REGISTER(PlayerSoundController)

}  // namespace elf
