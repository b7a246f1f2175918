// The command line of Elf Maze.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "level/frame_rate_setting.h"
#include "level/level.h"
#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/backend/headless/monkey_input.h"
#include "platform/backend/sdl/sdl_app.h"
#include "platform/backend/sdl/sdl_mixer.h"
#include "platform/content/content_library.h"
#include "platform/content/content_root.h"
#include "platform/core/core.h"
#include "platform/core/process_clock.h"
#include "platform/input/replay.h"
#include "platform/services/data_folder.h"
#include "platform/services/preferences.h"
#include "start/game_start.h"
#include "ui/settings_panel.h"

namespace {

bool parseSize(const std::string& text, int& w, int& h) {
  int a = 0, b = 0;
  char x = 0, extra = 0;
  // The fourth conversion catches trailing text: "1280x720" fills three values and passes, while
  // "1280x720p" fills four and is refused.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  // The outputs are written only once both numbers have passed, so a refused text leaves the
  // caller's values alone.
  w = a, h = b;
  return true;
}

// A run with no window whose scenes did not all build has failed, whatever it went on to show.
int headlessStatus(const elf::Engine& engine) {
  for (const elf::SceneFailure& f : engine.sceneFailures())
    std::fprintf(stderr, "elfmaze: scene '%s' could not be built: %s\n", f.scene.c_str(), f.reason.c_str());
  return engine.sceneFailureCount() ? 1 : 0;
}

// A folder the run made for itself, removed when the run ends (after the engine, which may
// still write to it as it closes).
struct TemporaryFolder {
  std::filesystem::path path;
  ~TemporaryFolder() {
    // An empty path means the run made no folder, so there is nothing to remove.
    if (path.empty()) return;
    // The log file may lie inside this folder, and some systems refuse to delete a file that is
    // still open.
    elf::log::stopLoggingToFile();
    std::error_code ec;
    // Failure is reported through ec and ignored; the overload without it throws, and an exception
    // leaving a destructor would end the program.
    std::filesystem::remove_all(path, ec);
  }
};

// The player's log beside their saves: small, with two older files kept, for a bug report.
void logToDataFolder() {
  std::string why;
  std::filesystem::path file = elf::dataFolder() / "logs" / "elfmaze.log";
  // A log that cannot be opened costs only a warning; the game starts all the same.
  if (!elf::log::logToFile(file, 512 * 1024, 2, why)) elf::log::warning("LOG: cannot write {}: {}", file.string(), why);
}

// This run's input, recorded into a replay file when `path` is given and written however the
// run ends.
class Recording {
 public:
  Recording(elf::Engine& engine, uint64_t seed, const std::string& scene, std::string path) : path_(std::move(path)) {
    // The parameter has already been moved from here, so the test must read path_. Without a path
    // no recorder exists and the destructor does nothing.
    if (!path_.empty()) recorder_ = std::make_unique<elf::ReplayRecorder>(engine, seed, scene);
  }
  // Saving in the destructor covers the early returns too. The recorder was built on the engine,
  // so a Recording must be declared after the engine and go before it.
  ~Recording() {
    std::string why;
    if (recorder_ && !recorder_->replay().save(path_, why)) std::fprintf(stderr, "elfmaze: %s\n", why.c_str());
    else if (recorder_) std::printf("elfmaze: replay written to %s\n", path_.c_str());
  }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

 private:
  std::string path_;
  std::unique_ptr<elf::ReplayRecorder> recorder_;
};

// The game in a window. The window and the sound device open on this thread while the content
// and the first scene load on another; the window shows once both are ready, so a start that
// fails shows none.
int playInWindow(elf::Engine& engine, const elf::GameStartOptions& start, elf::WindowOptions options, uint64_t frames,
                 uint64_t seed, const std::string& recordPath) {
  std::string why;
  if (!elf::displayAvailable(why)) {
    std::fprintf(stderr,
                 "elfmaze: no display to open a window on (%s).\n"
                 "Run it on a desktop, under xvfb-run, or with --headless or --screenshot FILE.\n",
                 why.c_str());
    return 2;
  }
  logToDataFolder();
  // Read before the content's thread starts: the window opens in the saved mode.
  options.fullscreen = options.fullscreen || elf::SettingsPanel::SavedFullscreen(elf::preferences(engine));
  // The window, the mixer and the converted sounds are captured by reference below, so they are
  // declared first and outlive the whole preparation.
  elf::SdlApp window(engine);
  std::unique_ptr<elf::AudioMixer> sound;
  elf::SoundsAhead soundsAhead;  // the title's music starts as it switches on
  elf::GameStartOutcome started = elf::PrepareGameAlongside(
      engine, start,
      [&] {
        sound = elf::openSdlAudio();  // silent, with a warning, when there is no sound device
        return window.openWindow(options);
      },
      [&] {
        window.readContent();
        // There may be no scene built ahead, in which case no sounds are converted early.
        if (const elf::Scene* first = engine.sceneBuiltAhead()) soundsAhead.convertPlayedOnEnable(*first);
      });
  if (!started.prepared) {
    // The error text can be empty; the run then ends with status 1 and prints nothing here.
    if (!started.error.empty()) std::fprintf(stderr, "elfmaze: %s\n", started.error.c_str());
    return 1;
  }
  if (!started.alongside) return 1;
  Recording recording(engine, seed, start.scene, recordPath);
  elf::installSdlDevice(engine);
  // Both objects are handed over here, so neither sound nor soundsAhead may be used after this
  // line.
  elf::installSdlAudio(engine, std::move(sound), std::move(soundsAhead));
  elf::SettingsPanel::ApplySaved(engine, elf::preferences(engine));  // onto the new mixer
  window.attach();
  elf::SettingsPanel::RememberFullscreen(engine);  // from now on, F11 included
  elf::FrameRateSetting::ApplySaved(engine, elf::preferences(engine));
  window.run(frames);
  return engine.activeScene().name().empty() ? 1 : 0;  // not even the title could be shown
}

}  // namespace

// Settles every option first, then builds the engine and takes one of four routes: the window, a
// replay, a screenshot or a plain headless run. The order matters, because the data folder, scene
// and seed must be final before the engine and the game are prepared. A replay is tested before a
// screenshot, so giving both renders the picture from where the replay ends.
int main(int argc, char** argv) {
  elf::process_clock::markMain();  // start-up figures count from here too
  CLI::App app{"Elf Maze: steer the elf through the maze, collect the coins, reach the flag."};
  app.set_version_flag("--version", "elfmaze " ELF_VERSION);
  bool headless = false, fullscreen = false;
  std::string scene = "StartUp", screenshot, size = "1280x720";
  uint64_t frames = 0;
  // A fixed default, so runs without --seed all start the random source from the same value.
  uint64_t seed = 1;
  std::string logLevel = "warning", dataDir, recordPath, replayPath, levelText, contentDir;
  app.add_flag("--headless", headless, "Run without a window or sound, with a fixed frame time");
  app.add_option("--scene", scene, "Scene to open first")->capture_default_str();
  app.add_option("--level", levelText, "Open a level directly, CHAPTER-LEVEL (1-2 is Chapter1_Level2)");
  app.add_option("--frames", frames,
                 "Frames to run (headless: 600 when not given; window: until closed; a replay: its own length)");
  app.add_option("--screenshot", screenshot, "Render the last frame to this PNG file, without a display");
  app.add_flag("--fullscreen", fullscreen, "Start in fullscreen (F11 toggles it)");
  app.add_option("--size", size, "Window or screenshot size in pixels, WIDTHxHEIGHT")->capture_default_str();
  app.add_option("--seed", seed, "Seed of the game's random source")->capture_default_str();
  app.add_option("--log-level", logLevel, "debug, info, warning, error or off")->capture_default_str();
  app.add_option(
      "--data-dir", dataDir,
      "Folder for saved progress, preferences and analytics (else $ELFMAZE_DATA_DIR, else the user's folder)");
  app.add_option(
      "--content", contentDir,
      "Content folder (else $ELFMAZE_CONTENT_DIR, else content/ next to the program, else the installed one)");
  app.add_option("--record", recordPath, "Record this run's input to a replay file (written when the game ends)");
  app.add_option("--replay", replayPath,
                 "Play a recorded replay headless (its scene and seed; a fresh data folder unless --data-dir)");
  // Optional rather than a plain number, so that a seed of 0 still counts as asking for the
  // monkey.
  std::optional<uint64_t> monkeySeed;
  app.add_option("--monkey", monkeySeed,
                 "Play headless with random input from this seed: keys, touches, swipes, pause, back, fullscreen "
                 "(for --frames frames; the same seed plays the same)");
  int chapter = 0;
  app.add_option("--chapter", chapter, "Chapter the level list shows when the game starts on it (1, 2, ...)");
  elf::AdvertisingOverrides adsOverrides;
  app.add_option("--ads", adsOverrides.outcome, "How advertisements behave: play, never-ready, fail, skip or error");
  // Negative means not given. The option itself refuses negative numbers, so 0 stays usable as
  // "ready at once".
  float adsDelay = -1;
  app.add_option("--ads-ready-delay", adsDelay, "Seconds until an advertisement is ready")
      ->check(CLI::NonNegativeNumber);
  // The macro returns from main on a bad argument and also after --help or --version; the option
  // variables hold the user's values only from here on.
  CLI11_PARSE(app, argc, argv);
  if (adsDelay >= 0) adsOverrides.readyDelay = adsDelay;
  if (!dataDir.empty()) elf::setDataFolderOverride(dataDir);
  if (monkeySeed && !replayPath.empty()) {
    std::fprintf(stderr, "elfmaze: --monkey plays its own input; it cannot play a --replay too\n");
    return 1;
  }
  // Random play has no window route, so --monkey turns headless on by itself.
  headless = headless || monkeySeed.has_value();

  int width = 1280, height = 720;
  // The size is checked in every mode, so a malformed --size stops even a headless run that draws
  // nothing.
  if (!parseSize(size, width, height)) {
    std::fprintf(stderr, "elfmaze: --size wants WIDTHxHEIGHT, such as 1280x720, not '%s'\n", size.c_str());
    return 1;
  }
  elf::log::setLevel(logLevel);
  // A level given here replaces whatever --scene named.
  if (!levelText.empty()) {
    elf::LevelSceneId id;
    if (!elf::parseLevelSceneId(levelText, id)) {
      std::fprintf(stderr, "elfmaze: --level wants CHAPTER-LEVEL, such as 1-2, not '%s'\n", levelText.c_str());
      return 1;
    }
    scene = elf::levelSceneName(id);
  }
  elf::Replay replay;
  // Declared before the engine on purpose: locals are destroyed in reverse order, so the folder is
  // removed only after the engine has closed.
  TemporaryFolder replayFolder;
  if (!replayPath.empty()) {
    std::string why;
    if (!elf::Replay::load(replayPath, replay, why)) {
      std::fprintf(stderr, "elfmaze: %s\n", why.c_str());
      return 1;
    }
    // The recorded input fits only the scene and seed it was made with, so these override --scene,
    // --level and --seed.
    scene = replay.scene;
    seed = replay.seed;
    // With --data-dir the replay uses that folder, and replayFolder.path stays empty, so the
    // user's folder is not deleted at the end.
    if (dataDir.empty()) {
      replayFolder.path = elf::freshTemporaryDataFolder();
      elf::setDataFolderOverride(replayFolder.path);
    }
  }
  // The program's own path helps to find the content, but argc can be 0, and argv[0] is then not a
  // usable string.
  auto contentRoot = elf::locateContent("elfmaze", contentDir, argc > 0 ? argv[0] : nullptr);
  if (!contentRoot) return 1;
  elf::Engine engine({.seed = seed});
  const elf::GameStartOptions start{
      .contentRoot = *contentRoot, .scene = scene, .chapter = chapter, .ads = adsOverrides};
  // A replay, a screenshot or headless mode each rules the window out.
  const bool windowed = replayPath.empty() && screenshot.empty() && !headless;
  if (windowed)
    return playInWindow(engine, start, {.width = width, .height = height, .fullscreen = fullscreen}, frames, seed,
                        recordPath);
  std::string startError;
  if (!elf::PrepareGame(engine, start, startError)) {
    if (!startError.empty()) std::fprintf(stderr, "elfmaze: %s\n", startError.c_str());
    return 1;
  }
  Recording recording(engine, seed, scene, recordPath);

  std::unique_ptr<elf::MonkeyInput> monkey;
  // Built after the game is prepared and kept until main returns, so it is there for both the
  // screenshot and the headless run below.
  if (monkeySeed) monkey = std::make_unique<elf::MonkeyInput>(engine, *monkeySeed);

  if (!replayPath.empty()) {
    elf::ReplayOutcome outcome = elf::runReplay(engine, replay, frames);
    // uint64_t is not unsigned long long on every platform, so the counts are cast to match %llu.
    std::printf("elfmaze: replayed %llu frames of '%s' (%.2f s of game time); now in '%s'\n",
                (unsigned long long)outcome.frames, replay.scene.c_str(), engine.time().time(),
                engine.activeScene().name().c_str());
    // A replay that went wrong ends with status 1 here, before any screenshot is taken or scene
    // failures are listed.
    if (!outcome.ok()) {
      std::fprintf(stderr, "elfmaze: %s: %s\n", replayPath.c_str(), outcome.error.c_str());
      return 1;
    }
    // The moment the replay ends, for a bug report or the level's picture.
    if (!screenshot.empty() && !elf::renderScreenshot(engine, screenshot, 1, width, height)) return 1;
    return headlessStatus(engine);
  }

  if (!screenshot.empty()) {
    // Zero stands for "not given", so a screenshot without --frames shows the first frame;
    // --frames 120 would show the 120th.
    if (!elf::renderScreenshot(engine, screenshot, frames ? frames : 1, width, height)) return 1;
    std::printf("elfmaze: frame %llu of '%s' written to %s\n", (unsigned long long)(frames ? frames : 1),
                engine.activeScene().name().c_str(), screenshot.c_str());
    return headlessStatus(engine);
  }
  elf::HeadlessRunner runner(engine);
  // Here zero becomes 600 frames, so an explicit --frames 0 also runs 600 rather than none.
  runner.runFrames(frames ? frames : 600);
  std::printf("elfmaze: ran %llu frames of '%s' (%.2f s of game time)\n",
              (unsigned long long)engine.time().frameCount(), engine.activeScene().name().c_str(),
              engine.time().time());
  if (monkey)
    std::printf("elfmaze: the monkey with seed %llu did %llu things\n", (unsigned long long)*monkeySeed,
                (unsigned long long)monkey->actions());
  // Scene failures are looked at last, so a run that reached its final frame can still report
  // status 1.
  return headlessStatus(engine);
}
