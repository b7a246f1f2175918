#pragma once
// The game in a window: SDL video and events, the accelerated renderer, the interface font, and
// a frame loop paced by the game's target frame rate and vertical sync wishes.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/sdl/sdl_input.h"
#include "platform/backend/sdl/sdl_render_backend.h"
#include "platform/backend/sdl/ttf_font.h"
#include "platform/core/engine.h"
#include "platform/render/sprite.h"

namespace elf {

struct WindowOptions {
  int width = 1280, height = 720;  // window points
  bool fullscreen = false;
  std::string title = "Elf Maze";
};

// Whether SDL can show a window here; `why` says what is missing when not. The dummy and
// offscreen drivers show nothing, so they count as no display.
bool displayAvailable(std::string& why);

class SdlApp {
 public:
  explicit SdlApp(Engine& engine);
  ~SdlApp();
  SdlApp(const SdlApp&) = delete;
  SdlApp& operator=(const SdlApp&) = delete;

  // Opens the window; false (with the reason logged) when it cannot.
  bool open(const WindowOptions& options);

  // The same in three steps, so the window opens while the content loads on another thread.
  // What the window takes from the content (its icon, the interface font): touches the engine's
  // content and no video, so it may run on the thread that loads the content.
  void readContent();
  // The window and its renderer, hidden, on the main thread; touches nothing of the engine.
  bool openWindow(const WindowOptions& options);
  // Hands the open window to the engine (its input, drawing, font, icon, fullscreen switch) and
  // shows it: after the content, so a start that fails shows no window at all.
  void attach();
  // Runs frames until the window is closed (or `maxFrames` when not 0); returns the frames run.
  // With a frame loop installed, that loop runs them instead.
  uint64_t run(uint64_t maxFrames = 0);
  // One frame, timed from the previous one; false once the window was asked to close.
  bool step();
  // The time since the last frame is not played (the page was hidden, the app stood still).
  void restartClock() { last_ = Clock::now(); }
  void toggleFullscreen();
  Engine& engine() { return engine_; }

  // Some platforms run the frames themselves and must get control back after each one (a
  // browser page): their backend installs the loop at start-up. Returns the frames run.
  using FrameLoop = std::function<uint64_t(SdlApp& app, uint64_t maxFrames)>;
  static void setFrameLoop(FrameLoop loop);

 private:
  using Clock = std::chrono::steady_clock;
  void setIcon();
  void readIcon();
  void logFirstFrame(const std::string& scene);
  void applyVSync();
  double frameCap() const;
  static FrameLoop& frameLoop();

  Engine& engine_;
  Clock::time_point last_ = Clock::now();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderBackend> backend_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<TtfFont> font_;
  Sprite icon_;
  bool fullscreen_ = false;
  int vsyncApplied_ = -1;
  int refreshRate_ = 60;
  bool firstShown_ = false;
};

// Renders frame `frames` of the engine's scene (run at a fixed 1/60 s per frame with no window)
// into a PNG, with SDL's software renderer under the dummy video driver.
bool renderScreenshot(Engine& engine, const std::string& path, uint64_t frames, int width, int height);

}  // namespace elf

namespace elf {
// Gives the device service SDL's platform name and browser opening.
void installSdlDevice(Engine& engine);
}  // namespace elf
