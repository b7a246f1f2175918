#include "ui/level_music.h"

#include "level/level.h"

namespace elf {

ELF_REGISTER(LevelMusic)

void LevelMusic::describe(TypeBuilder<LevelMusic>& t) {
  t.field("AudioSource", &LevelMusic::AudioSource)
      .field("OverrideVolume", &LevelMusic::OverrideVolume)
      .field("loop", &LevelMusic::loop);
}

std::string LevelMusic::clipName(const LevelMusic& m) {
  elf::AudioSource* s = m.AudioSource.get();
  return s && s->clip ? s->clip->name : std::string();
}

// Listed before the object's audio source, so a player that steps aside is stopped before its
// source would start playing.
void LevelMusic::onEnable() {
  if (!AudioSource) AudioSource = Handle<elf::AudioSource>(getComponent<elf::AudioSource>());
  elf::AudioSource* source = AudioSource.get();
  if (!source) {
    log::warning("MUSIC: '{}' has no audio source", name());
    return;
  }
  source->bus = AudioBus::Music;
  if (OverrideVolume) source->setVolume(Level::CURRENT_MUSIC_VOLUME());
  std::vector<LevelMusic*> all = engine().findComponents<LevelMusic>();
  std::vector<LevelMusic*> others;
  for (LevelMusic* m : all) {
    if (m != this && !m->object().destroyPending()) others.push_back(m);
  }
  if (others.size() == 1) {
    std::string mine = clipName(*this), theirs = clipName(*others[0]);
    if (!theirs.empty() && theirs == mine) {
      source->setEnabled(false);  // the tune already playing goes on without a break
      engine().destroy(object());
      return;
    }
  }
  for (LevelMusic* m : others) {
    if (elf::AudioSource* s = m->AudioSource.get()) s->stop();
    engine().destroy(m->object());
  }
  BecomeCurrent();
}

void LevelMusic::BecomeCurrent() {
  object().setName("CurrentLevelMusic");
  if (elf::AudioSource* s = AudioSource.get()) s->loop = loop;
  // Only a root object can be kept across loads.
  if (!object().parent()) engine().keepAcrossLoads(object());
}

}  // namespace elf
