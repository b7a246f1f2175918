#pragma once
// A scene's music. The player kept from the previous scene plays on when this scene's tune is
// the same one; otherwise this scene's player takes over and is kept across the next load.
#include "platform/audio/audio.h"
#include "platform/core/handle_fields.h"

namespace elf {

class LevelMusic : public Component {
 public:
  Handle<elf::AudioSource> AudioSource;  // the component's own when not authored
  bool OverrideVolume = true;
  bool loop = true;

  void onEnable() override;
  static void describe(TypeBuilder<LevelMusic>& t);

 private:
  void BecomeCurrent();
  static std::string clipName(const LevelMusic& m);
};

}  // namespace elf
