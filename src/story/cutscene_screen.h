#pragma once
// What a cutscene asks of the interface beyond the dialogue box: a black overlay over the whole
// screen, faded in and out (PlayerUIController), so the story does not depend on the interface.

namespace elf {

class CutsceneScreen {
 public:
  virtual ~CutsceneScreen() = default;
  // The screen goes black over `time` seconds of scaled time.
  virtual void FadeIn(float time) = 0;
  // The black clears over `time` seconds.
  virtual void FadeOut(float time) = 0;
};

}  // namespace elf
