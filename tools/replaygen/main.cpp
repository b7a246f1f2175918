// Drives the hero through a level along a route of steps and writes the run as a replay.
//
//   replaygen Chapter1_Level1 "P D S W A S D S A W D A S D" out.replay
//
// (that route makes tests/fixtures/replays/Chapter1_Level1.replay, byte for byte).
//
// Steps, in order:
//   W A S D      a key pressed once, then either a cell of the map to reach along that axis
//   (W5, D12)    (column for A and D, row for W and S, as Tiled's status bar shows them under the
//                mouse: from the map's top-left corner; a level picture of tools/levelgen counts
//                its cells 7 further in) or, with no number, "until the elf stops against something"
//   R            Return pressed once (the next dialogue line)
//   P            Return pressed every half second until play begins: no dialogue on screen, the
//                hero active and the level playing (through a cutscene)
//   T2.5         a wait of that many seconds of game time
//   @Scene       a wait until that scene is open (written into the replay as an until-scene step)
//   tap:Name     a tap on the middle of the interface element of that name (tap:BtNextLevel)
//   ?Name        a wait until the object of that name is there: active and at full size (a bow
//                back from its portal)
// The run ends after the last step; the open level must then be won (at its exit, or by a script
// that saved its result, as the witch's fall does), and the replay holds a few more seconds of
// the win. A scene with no play (a chapter's finale, the credits) is played by Return presses and
// waits instead, and its route ends with the scene it hands over to ("T3 P @Menu"); P there runs
// until the last line is gone and the scene has moved on.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <sstream>

#include "level/level.h"
#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/content/content_root.h"
#include "platform/input/replay.h"
#include "platform/render/tile_map_renderer.h"
#include "platform/services/data_folder.h"
#include "platform/ui/rect_transform.h"
#include "player/player_controller.h"
#include "progress/save_game_manager.h"
#include "story/dialogue_manager.h"

namespace {

// Where the map's cells lie in the world, read from its tile layers once the level is open.
struct MapCells {
  elf::Vec2 origin;  // the bottom-left corner of the map's bottom row
  elf::Vec2 size{1, 1};
  int rows = 0;
  elf::Vec2 centre(int column, int row) const {
    return {origin.x + (float(column) + 0.5f) * size.x, origin.y + (float(rows - row) - 0.5f) * size.y};
  }
};

// The largest tile layer spans the map (the generator's and any the editor makes do).
bool readMapCells(elf::Engine& engine, MapCells& out) {
  int64_t best = 0;
  for (elf::TileMapRenderer* r : engine.findComponents<elf::TileMapRenderer>(true)) {
    if (!r->grid || int64_t(r->grid->width) * r->grid->height <= best) continue;
    best = int64_t(r->grid->width) * r->grid->height;
    out = {r->transform().position().xy() + r->grid->origin, r->grid->cellSize, r->grid->height};
  }
  return best > 0;
}

struct Step {
  enum class Kind { Move, Return, Play, Wait, Scene, Tap, Present } kind = Kind::Move;
  elf::Key key = elf::Key::W;
  int cell = -1;       // a move: -1 is until stopped
  double seconds = 0;  // a wait
  std::string name;    // a scene or an interface element
};

bool parseMove(const std::string& word, Step& s) {
  switch (word[0]) {
    case 'W':
      s.key = elf::Key::W;
      break;
    case 'A':
      s.key = elf::Key::A;
      break;
    case 'S':
      s.key = elf::Key::S;
      break;
    case 'D':
      s.key = elf::Key::D;
      break;
    default:
      return false;
  }
  if (word.size() == 1) return true;
  size_t used = 0;
  try {
    s.cell = std::stoi(word.substr(1), &used);
  } catch (...) {
    return false;
  }
  return used == word.size() - 1 && s.cell >= 0;
}

bool parseStep(const std::string& word, Step& s) {
  if (word == "R" || word == "P") {
    s.kind = word == "R" ? Step::Kind::Return : Step::Kind::Play;
    return true;
  }
  if (word[0] == 'T' && word.size() > 1) {
    s.kind = Step::Kind::Wait;
    size_t used = 0;
    try {
      s.seconds = std::stod(word.substr(1), &used);
    } catch (...) {
      return false;
    }
    return used == word.size() - 1 && s.seconds > 0 && s.seconds <= 600;
  }
  if (word[0] == '@') {
    s.kind = Step::Kind::Scene;
    s.name = word.substr(1);
    return !s.name.empty();
  }
  if (word[0] == '?') {
    s.kind = Step::Kind::Present;
    s.name = word.substr(1);
    return !s.name.empty();
  }
  if (word.rfind("tap:", 0) == 0) {
    s.kind = Step::Kind::Tap;
    s.name = word.substr(4);
    return !s.name.empty();
  }
  return parseMove(word, s);
}

bool parseRoute(const std::string& text, std::vector<Step>& out, std::string& bad) {
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    Step s;
    if (!parseStep(word, s)) {
      bad = word;
      return false;
    }
    out.push_back(s);
  }
  return !out.empty();
}

elf::Vec3 heroAt() {
  elf::PlayerController* p = elf::PlayerController::Active();
  return p ? p->transform().position() : elf::Vec3{};
}

// True once the hero is about at the centre of the step's cell along its axis. The next key
// lands a frame or two later, so the turn is taken a little early to end up centred.
bool reached(const Step& s, elf::Vec3 at, const MapCells& map) {
  constexpr float kEarly = 0.15f;
  float x = map.centre(s.cell, 0).x, y = map.centre(0, s.cell).y;
  switch (s.key) {
    case elf::Key::D:
      return at.x >= x - kEarly;
    case elf::Key::A:
      return at.x <= x + kEarly;
    case elf::Key::W:
      return at.y >= y - kEarly;
    default:
      return at.y <= y + kEarly;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Writes a replay that follows a route through a level."};
  std::string scene, routeText, out, contentDir, logLevel;
  app.add_option("scene", scene)->required();
  app.add_option("route", routeText)->required();
  app.add_option("out", out)->required();
  app.add_option("--content", contentDir, "Content folder (else $ELFMAZE_CONTENT_DIR, else the game's own)");
  app.add_option("--log-level", logLevel, "debug, info, warning, error or off: the game's log while the route plays");
  CLI11_PARSE(app, argc, argv);
  if (!logLevel.empty()) elf::log::setLevel(logLevel);
  std::vector<Step> route;
  std::string bad;
  elf::LevelSceneId id;
  const bool level = elf::parseLevelSceneId(scene, id);
  if (!parseRoute(routeText, route, bad)) {
    std::fprintf(stderr, "replaygen: a scene and a route of steps are needed%s%s\n",
                 bad.empty() ? "" : "; not a step: ", bad.c_str());
    return 1;
  }
  if (!level && (route.empty() || route.back().kind != Step::Kind::Scene)) {
    std::fprintf(stderr, "replaygen: %s is no level: its route ends with the scene it opens (@Menu)\n", scene.c_str());
    return 1;
  }
  auto contentRoot = elf::locateContent("replaygen", contentDir, argc > 0 ? argv[0] : nullptr);
  if (!contentRoot) return 1;
  elf::setDataFolderOverride(elf::freshTemporaryDataFolder());
  elf::Engine engine({.seed = 1});
  if (!elf::installContent(engine, *contentRoot)) return 1;
  elf::addAudioAssets(engine, *contentRoot);
  if (level) elf::prepareLevelState(id);
  if (!engine.loadScene(scene)) return 1;
  elf::HeadlessRunner runner(engine);
  runner.runFrames(1);
  MapCells cells;
  if (level && !readMapCells(engine, cells)) {
    std::fprintf(stderr, "replaygen: %s has no tile layer to count cells on\n", scene.c_str());
    return 1;
  }
  elf::Replay replay;
  replay.scene = scene;
  replay.screen = engine.service<elf::Input>().screenSize();
  auto record = [&](elf::InputEvent e) {
    replay.events.push_back(e);
    runner.script().add(e);
  };
  auto press = [&](elf::Key key) {
    uint64_t f = runner.nextFrame();
    record({f, elf::InputEvent::Kind::KeyDown, key, 0, {}});
    record({f + 1, elf::InputEvent::Kind::KeyUp, key, 0, {}});
  };
  // At the flag the hero strikes its win pose; an exit to another scene only saves the result.
  auto won = [&] {
    elf::PlayerController* hero = elf::PlayerController::Active();
    return (hero && hero->win) || elf::SaveGameManager::Instance().GetLevelData(id.chapter - 1, id.level);
  };
  auto inPlay = [&] {
    if (!level) return engine.activeScene().name() != scene;  // the scene has handed over
    elf::PlayerController* hero = elf::PlayerController::Active();
    elf::DialogueManager* dialogue = elf::DialogueManager::Instance();
    return hero && hero->object().activeInHierarchy() && elf::Level::Playing() && engine.time().timeScale() > 0 &&
           !(dialogue && dialogue->isVisible);
  };
  const uint64_t fps = uint64_t(1.0 / runner.frameSeconds() + 0.5);
  runner.runFrames(29);
  bool ok = true;
  for (size_t i = 0; i < route.size() && ok; ++i) {
    const Step& s = route[i];
    switch (s.kind) {
      case Step::Kind::Move: {
        if (!level) {
          std::fprintf(stderr, "replaygen: step %zu: %s has no hero to steer\n", i + 1, scene.c_str());
          return 1;
        }
        press(s.key);
        runner.runFrames(2);
        elf::Vec3 last = heroAt();
        int still = 0;
        ok = runner.runUntil(
            [&] {
              elf::Vec3 at = heroAt();
              still = (at - last).length() < 1e-4f ? still + 1 : 0;
              last = at;
              return won() || (s.cell >= 0 ? reached(s, at, cells) : still >= 3);
            },
            fps * 30);
        break;
      }
      case Step::Kind::Return:
        press(elf::Key::Return);
        runner.runFrames(2);
        break;
      case Step::Kind::Play:
        // Half a second a line is longer than a line takes to come up, and never skips one that
        // advances by itself: Return does nothing there.
        for (uint64_t waited = 0; !inPlay(); waited += fps / 2) {
          if (waited > fps * 120) {
            ok = false;
            break;
          }
          press(elf::Key::Return);
          runner.runFrames(fps / 2);
        }
        break;
      case Step::Kind::Wait:
        runner.runSeconds(s.seconds);
        break;
      case Step::Kind::Scene:
        ok = runner.runUntil([&] { return engine.activeScene().name() == s.name; }, fps * 30);
        if (ok) replay.sceneWaits.push_back({runner.nextFrame(), s.name});
        break;
      case Step::Kind::Present:
        ok = runner.runUntil(
            [&] {
              elf::SceneObject* o = engine.find(s.name);
              return o && o->activeInHierarchy() && o->transform().localScale().x >= 1;
            },
            fps * 60);
        break;
      case Step::Kind::Tap: {
        elf::SceneObject* o = engine.find(s.name);
        elf::RectTransform* rect = o ? o->getComponent<elf::RectTransform>() : nullptr;
        if (!rect || !o->activeInHierarchy()) {
          std::fprintf(stderr, "replaygen: step %zu: no interface element '%s' on screen\n", i + 1, s.name.c_str());
          return 1;
        }
        elf::Vec2 at = rect->screenRect().center();
        uint64_t f = runner.nextFrame();
        record({f, elf::InputEvent::Kind::TouchBegan, elf::Key::W, 0, at});
        record({f + 2, elf::InputEvent::Kind::TouchEnded, elf::Key::W, 0, at});
        runner.runFrames(4);
        break;
      }
    }
    elf::Vec3 at = heroAt();
    std::printf("step %zu: at (%.2f, %.2f) frame %llu in %s coins %d deaths %d%s\n", i + 1, at.x, at.y,
                (unsigned long long)engine.time().frameCount(), engine.activeScene().name().c_str(),
                elf::Level::CurrentLevel() ? elf::Level::CurrentLevel()->coins : -1,
                elf::Level::CurrentLevel() ? elf::Level::CurrentLevel()->deaths : -1, ok ? "" : " (never got there)");
  }
  if (!ok || (level && !won())) {
    std::fprintf(stderr, "replaygen: the route does not %s %s\n", level ? "win" : "get through",
                 engine.activeScene().name().c_str());
    return 1;
  }
  if (level) runner.runFrames(180);  // the win pose and the saved result
  replay.frameSeconds.assign(engine.time().frameCount(), runner.frameSeconds());
  std::string why;
  if (!replay.save(out, why)) {
    std::fprintf(stderr, "replaygen: %s\n", why.c_str());
    return 1;
  }
  std::printf("replaygen: %s %s in %llu frames, written to %s\n", engine.activeScene().name().c_str(),
              level ? "won" : "reached", (unsigned long long)engine.time().frameCount(), out.c_str());
  // What tests/levels/level_replay_test.cpp expects of the replay.
  if (!level) return 0;
  if (elf::LevelRecord saved = elf::SaveGameManager::Instance().GetLevelData(id.chapter - 1, id.level)) {
    double score = saved->score ? double(saved->score->scorePoints) : 0.0;
    std::printf("replaygen: saved result: Expected{\"%s\", %d, %d, %d, %s}\n", scene.c_str(), id.level, saved->coins,
                saved->deaths, fmt::format("{:.1f}f", score).c_str());
  }
  return 0;
}
