/*
 * Opens the game's window, connects it to the engine's services and runs the frames; it can also
 * render a picture to a file without a window. open() reads the icon and font, makes the window,
 * renderer, backend and input, and then attach() hands these to the services. run() repeats step()
 * at the paced rate, or gives way to an installed frame loop. The services are handed bare
 * pointers to objects owned here, so the destructor takes them back before anything is destroyed.
 */
#include "platform/backend/sdl/sdl_app.h"

#include <SDL.h>

#include <thread>

#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/core/frame_pacer.h"
#include "platform/core/log.h"
#include "platform/core/process_clock.h"
#include "platform/render/render_system.h"
#include "platform/services/device.h"
#include "platform/ui/ui_system.h"

namespace elf {
namespace {
constexpr const char* kWindowIcon = "art/icon#icon_64";
}  // namespace

// Starting SDL video is not proof of a screen, because some drivers start without one; those are
// turned down by name. `why` is set only when the answer is false. Video is left running for the
// window that may follow.
bool displayAvailable(std::string& why) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "dummy" || driver == "offscreen" || driver == "evdev") {
    why = "the '" + driver + "' video driver shows nothing";
    return false;
  }
  if (SDL_GetNumVideoDisplays() < 1) {
    why = "no screen is attached";
    return false;
  }
  return true;
}

SdlApp::SdlApp(Engine& engine) : engine_(engine) {}

SdlApp::~SdlApp() {
  // The backend and the font are withdrawn only if they are still the ones set here, so a
  // replacement set by someone else stays.
  if (auto* r = engine_.findService<RenderSystem>(); r && r->backend() == backend_.get()) r->setBackend(nullptr);
  if (auto* ui = engine_.findService<UiSystem>(); ui && ui->textCache().font() == font_.get()) ui->setFont(nullptr);
  if (input_) engine_.service<Input>().removeSource(input_.get());
  // Taken down in the reverse order of making: the backend draws through the renderer, and the
  // renderer belongs to the window.
  backend_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
}

bool SdlApp::open(const WindowOptions& o) {
  readContent();
  if (!openWindow(o)) return false;
  attach();
  return true;
}

// Needs no window, so it can run before one is opened. attach() calls it when no font has been
// read yet.
void SdlApp::readContent() {
  readIcon();
  font_ = std::make_unique<TtfFont>(TtfFont::defaultPath(content(engine_).root()));
}

// On failure it returns at once and leaves what was already made in the members, where the
// destructor finds it.
bool SdlApp::openWindow(const WindowOptions& o) {
  // SDL reads this hint as each texture is created, so it is set before there is a renderer to
  // create any.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest: pixel art stays crisp
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // A phone's back reaches the game (menus go back, levels pause); on the title the game hands
  // it back to the system (installSdlDevice).
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    log::error("WINDOW: cannot start SDL video: {}", SDL_GetError());
    return false;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#ifndef __EMSCRIPTEN__
  flags |= SDL_WINDOW_HIDDEN;  // shown by attach(), once there is a game to show
#endif
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    log::error("WINDOW: cannot open a {}x{} window: {}", o.width, o.height, SDL_GetError());
    return false;
  }
  fullscreen_ = o.fullscreen;
  SDL_SetWindowMinimumSize(window_, 160, 160);
  // An accelerated renderer is preferred; the software one keeps the game playable where there is
  // none.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    log::error("WINDOW: cannot make a renderer: {}", SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) log::info("WINDOW: drawing with SDL's '{}' renderer", info.name);
  SDL_DisplayMode mode;
  // SDL reports a rate of 0 when it does not know it; refreshRate_ then keeps the value it had.
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 && mode.refresh_rate > 0)
    refreshRate_ = mode.refresh_rate;
  backend_ = std::make_unique<SdlRenderBackend>(renderer_);
  input_ = std::make_unique<SdlInput>(window_);
  return true;
}

// Needs openWindow() to have succeeded, as it uses the window, the backend and the input without
// checking them.
void SdlApp::attach() {
  if (!font_) readContent();
  setIcon();
  input_->onToggleFullscreen = [this] { toggleFullscreen(); };
  input_->setBindings(&engine_.service<KeyBindings>());
  Device& device = engine_.service<Device>();
  device.setFullscreenSwitch(
      [this](bool on) { return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0; });
  // Tells the device which state the window was opened in, so the two agree from the start.
  device.setFullscreen(fullscreen_);
  input_->setOutputSize(backend_->outputSize());
  engine_.service<Input>().addSource(input_.get());
  engine_.service<UiSystem>().setFont(font_.get());
  engine_.service<RenderSystem>().setBackend(backend_.get());
  // Comes last, so that the window appears only when its icon, input, font and backend are in
  // place.
  SDL_ShowWindow(window_);
}

void SdlApp::readIcon() {
  LoadContext ctx(engine_, "window icon");
  icon_ = content(engine_).sprites().find(kWindowIcon, ctx);
  // A missing icon is only worth a warning: setIcon() then leaves the window with its default one.
  if (!icon_ || !icon_->image) log::warning("WINDOW: no window icon: {} is missing", kWindowIcon);
}

// The elf of the desktop icon (content/art/icon), so the window matches its launcher.
void SdlApp::setIcon() {
  if (!icon_ || !icon_->image) return;
  const Image& image = *icon_->image;
  const PixelRect& r = icon_->rect;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  for (int y = 0; y < r.h; ++y) {
    // The icon is a rectangle within a larger picture, so rows are stepped by the picture's width
    // when reading and by the surface's pitch when writing.
    const uint8_t* from = &image.rgba[(size_t(r.y + y) * image.width + r.x) * 4];
    std::copy(from, from + size_t(r.w) * 4, static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch);
  }
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void SdlApp::toggleFullscreen() {
  // Asks the window itself instead of fullscreen_, so the toggle starts from what is on screen
  // now.
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  engine_.service<Device>().setFullscreen(!full);  // through the device, so settings see it
}

// Called at every step, but reaches SDL only when the wanted state differs from the last one asked
// for. Any count above 0 means on.
void SdlApp::applyVSync() {
  int want = engine_.time().vSyncCount() > 0 ? 1 : 0;
  if (want == vsyncApplied_) return;
  // Noted before the call, so a renderer that refuses is warned about once and not on every frame.
  vsyncApplied_ = want;
  if (SDL_RenderSetVSync(renderer_, want) != 0) log::warning("WINDOW: cannot switch vertical sync: {}", SDL_GetError());
}

double SdlApp::frameCap() const {
  return FramePacer::Cap(engine_.time().targetFrameRate(), engine_.time().vSyncCount(), refreshRate_);
}

namespace {
// What a run showed, and what the frames alone would allow without the frame cap.
void logFrameRate(uint64_t frames, double seconds, double working) {
  if (frames == 0 || seconds <= 0) return;
  // For example, 600 frames in 10 s with 1.2 s of work give 60 fps shown, 2 ms a frame and 500 fps
  // uncapped.
  log::info("WINDOW: {} frames in {:.2f} s, {:.1f} fps shown; {:.2f} ms of work a frame, {:.0f} fps uncapped", frames,
            seconds, double(frames) / seconds, working * 1000 / double(frames),
            working > 0 ? double(frames) / working : 0.0);
}
}  // namespace

// The loop is a local static, made on first use, so setFrameLoop() works even from another file's
// static initialiser.
SdlApp::FrameLoop& SdlApp::frameLoop() {
  static FrameLoop loop;
  return loop;
}

void SdlApp::setFrameLoop(FrameLoop loop) { frameLoop() = std::move(loop); }

// Runs one frame and returns false once quitting has been asked for. The time passed to the engine
// runs from the start of the previous step to the start of this one, so it includes any sleep
// between them.
bool SdlApp::step() {
  applyVSync();
  auto now = Clock::now();
  double dt = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  // A scene active when the frame begins is the one it draws and presents.
  const std::string shown = firstShown_ ? std::string() : engine_.activeScene().name();
  engine_.frame(dt);
  // `shown` is empty after the first report; if the scene had no name, the next frame tries again.
  if (!shown.empty()) logFirstFrame(shown);
  return !engine_.service<Input>().quitRequested();
}

// What a player waits for at start-up: the first frame that shows a scene.
void SdlApp::logFirstFrame(const std::string& scene) {
  firstShown_ = true;
  const double sinceMain = process_clock::secondsSinceMain() * 1000;
  if (auto sinceStart = process_clock::secondsSinceStart())
    log::info("WINDOW: first frame shown {:.1f} ms after start, {:.1f} ms after main began ('{}')", *sinceStart * 1000,
              sinceMain, scene);
  else log::info("WINDOW: first frame shown {:.1f} ms after main began ('{}')", sinceMain, scene);
}

// Returns the number of frames run; a maxFrames of 0 means no limit.
uint64_t SdlApp::run(uint64_t maxFrames) {
  restartClock();
  // An installed loop takes over completely: the pacing, the counting and the frame rate report
  // below are skipped.
  if (frameLoop()) return frameLoop()(*this, maxFrames);
  Input& input = engine_.service<Input>();
  const auto start = Clock::now();
  FramePacer pacer;
  pacer.restart(start);
  Clock::duration working{};  // spent in frames, not waiting for the next one
  uint64_t frames = 0;
  while (!input.quitRequested() && (maxFrames == 0 || frames < maxFrames)) {
    auto began = Clock::now();
    step();
    auto ended = Clock::now();
    working += ended - began;
    ++frames;
    // Sleeping, not spinning: the scheduler wakes us close enough for a few hundred frames a second.
    auto deadline = pacer.next(ended, frameCap());
    // A frame that ended past its deadline is followed by the next one without a pause.
    if (deadline > ended) std::this_thread::sleep_until(deadline);
  }
  logFrameRate(frames, std::chrono::duration<double>(Clock::now() - start).count(),
               std::chrono::duration<double>(working).count());
  return frames;
}

// Returns false if SDL or the target cannot be set up, which is checked before any service is
// touched; otherwise the result is that of saving the picture.
bool renderScreenshot(Engine& engine, const std::string& path, uint64_t frames, int width, int height) {
  // SDL picks its video driver when the subsystem starts, so this must come first. The 1 replaces
  // a value already in the environment.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error("SCREENSHOT: cannot start SDL: {}", SDL_GetError());
    return false;
  }
  SoftwareTarget target(width, height);
  if (!target.ok()) return false;
  TtfFont font(TtfFont::defaultPath(content(engine).root()));
  Input& input = engine.service<Input>();
  input.setScreenSize({float(width), float(height)});
  UiSystem& ui = engine.service<UiSystem>();
  ui.setFont(&font);
  RenderSystem& render = engine.service<RenderSystem>();
  HeadlessRunner runner(engine);
  // Only the last frame is drawn into the target: for 10 frames, 9 run before it is attached and 1
  // after. Asking for 0 or 1 both give a single frame.
  if (frames > 1) runner.runFrames(frames - 1);
  render.setBackend(&target.backend());
  runner.runFrames(1);
  // The target and the font are locals, so the services must let go of them before this function
  // returns.
  render.setBackend(nullptr);
  ui.setFont(nullptr);
  return target.savePng(path);
}

}  // namespace elf

#include "platform/services/device.h"

namespace elf {
void installSdlDevice(Engine& engine) {
  Device& d = engine.service<Device>();
  d.setPlatformName(SDL_GetPlatform());
  // SDL_OpenURL returns 0 on success, which is turned into true here.
  d.setUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
#ifdef __ANDROID__
  // Back on the first screen leaves the game as the system leaves any app.
  d.setPlatformBack([] {
    // openWindow() traps the back button, so the system's own response happens only when it is
    // asked for like this.
    SDL_AndroidBackButton();
    return true;
  });
#endif
}
}  // namespace elf
