/*
 * Starts a short-lived headless engine, opens one level scene in it and copies the layout out, so
 * the result outlives the engine. Order matters: content is installed before the scene is loaded,
 * and ReadLayout replaces `out` before ReadMarks adds to it.
 */
#include "solver/level_loading.h"

#include "level/level_scene.h"
#include "platform/audio/audio_library.h"
#include "platform/backend/headless/headless_runner.h"
#include "platform/content/content_library.h"
#include "platform/content/tiled_scenes.h"
#include "platform/content/tiled_xml.h"

namespace elf::solver {

bool LoadLevelLayout(const std::filesystem::path& contentRoot, const std::string& scene, LevelLayout& out,
                     std::string& error) {
  LevelSceneId id;
  if (!parseLevelSceneId(scene, id)) {
    error = "'" + scene + "' is not a level scene (Chapter{C}_Level{L})";
    return false;
  }
  Engine engine({.seed = 1});
  if (!installContent(engine, contentRoot)) {
    error = "cannot read the content in " + contentRoot.string();
    return false;
  }
  addAudioAssets(engine, contentRoot);
  prepareLevelState(id);
  if (!engine.loadScene(scene)) {
    error = "no scene " + scene;
    return false;
  }
  HeadlessRunner runner(engine);
  // ReadLayout needs a scene past its first frame, and the name check below must see what is
  // active after these frames.
  runner.runFrames(2);
  if (engine.activeScene().name() != scene) {
    error = "scene " + scene + " did not load";
    return false;
  }
  out = ReadLayout(engine, scene);
  // The marks are read from the map in whichever format it was saved.
  Json doc;
  // Its text goes unused: a map file that is missing or cannot be read leaves the layout without
  // marks and is no failure.
  std::string unread;
  std::filesystem::path file = tiledMapFile(contentRoot, scene);
  if (!file.empty() && readTiledFile(file, doc, unread) && doc.is_object())
    ReadMarks(out, doc.value("properties", Json::array()));
  return true;
}

}  // namespace elf::solver
