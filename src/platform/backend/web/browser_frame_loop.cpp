// The game as a browser page: the browser runs the frames (at most one per animation frame,
// fewer when the player chose a lower frame rate, handing control back after each), and a
// hidden page stands still, silent, with its saves flushed.
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/audio/audio_system.h"
#include "platform/backend/sdl/sdl_app.h"
#include "platform/backend/web/browser_probe.h"
#include "platform/backend/web/browser_saves.h"
#include "platform/core/frame_pacer.h"
#include "platform/input/input.h"

namespace elf::web {
namespace {

struct Loop {
  SdlApp* app = nullptr;
  uint64_t maxFrames = 0, frames = 0;
  FrameSkipper skipper;  // the player's frame rate, below the display's
};

Loop& loop() {
  static Loop l;
  return l;
}

void runOneFrame(void*) {
  Loop& l = loop();
  const Time& time = l.app->engine().time();
  if (!l.skipper.due(emscripten_get_now() / 1000.0, FramePacer::Cap(time.targetFrameRate(), time.vSyncCount(), 0)))
    return;
  bool more = l.app->step();
  ++l.frames;
  if (!more || (l.maxFrames && l.frames >= l.maxFrames)) {
    emscripten_cancel_main_loop();
    flushSaves();
    // The page stays: it says so rather than showing a frozen frame.
    EM_ASM({
      if (Module.onGameClosed) Module.onGameClosed();
    });
  }
}

// Hidden: no frames, no sound, and whatever is saved reaches the browser's storage now, as the
// page may never be shown again. Shown: the game hears it lost the player's attention (and so
// opens its pause screen) and the time away is not played.
EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  Loop& l = loop();
  Engine& engine = l.app->engine();
  if (event->hidden) {
    engine.service<Input>().setFocus(false);
    engine.service<AudioSystem>().mixer().setPaused(true);
    emscripten_pause_main_loop();
    flushSaves();
  } else {
    l.app->restartClock();
    engine.service<AudioSystem>().mixer().setPaused(false);
    engine.service<Input>().setFocus(true);
    emscripten_resume_main_loop();
  }
  return EM_FALSE;
}

uint64_t runInBrowser(SdlApp& app, uint64_t maxFrames) {
  loop() = {&app, maxFrames, 0, {}};
  setProbedEngine(&app.engine());
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
  // 0 frames a second: on the display's own refresh. Does not return: main's objects live on.
  emscripten_set_main_loop_arg(runOneFrame, nullptr, 0, EM_TRUE);
  return loop().frames;
}

const bool kInstalled = [] {
  SdlApp::setFrameLoop(runInBrowser);
  return true;
}();

}  // namespace
}  // namespace elf::web
