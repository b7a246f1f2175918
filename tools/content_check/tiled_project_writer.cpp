/*
 * Builds the editor's files in memory as pairs of path and text, so that one result can be either
 * written to the content folder or compared with what lies there. Errors met while building travel
 * with the result, and writing refuses to start while there are any.
 */
#include "content_check/tiled_project_writer.h"

#include "pixelart/pixelart.h"
#include "platform/content/content_library.h"
#include "platform/content/tiled_project.h"
#include "platform/core/engine.h"
#include "platform/services/storage.h"

namespace elf::tools {

GeneratedProject generateTiledProject(const std::filesystem::path& root) {
  Engine engine;
  installContent(engine, root);
  TiledProjectFiles files = tiledProjectFiles(engine);
  pixelart::Image art{files.objectArt.width, files.objectArt.height, files.objectArt.rgba};
  GeneratedProject out;
  out.files = {{"elfmaze.tiled-project", files.project.dump(4) + "\n"},
               {kTiledObjectTypesFile, files.objectTypes.dump(4) + "\n"},
               {kTiledObjectTileset, tiledJsonText(files.objectTileset)},
               {kTiledObjectArt, pixelart::encodePng(art)}};
  out.errors = std::move(files.errors);
  return out;
}

bool writeTiledProject(const std::filesystem::path& root, const GeneratedProject& project, std::string& why) {
  if (!project.errors.empty()) {
    why = "the object tileset's tile ids could not be read whole; nothing was written";
    return false;
  }
  for (auto& f : project.files) {
    std::error_code ignored;  // a missing folder shows as the write's own failure
    std::filesystem::create_directories((root / f.path).parent_path(), ignored);
    // Stops at the first failure: files earlier in the list are already replaced by then.
    if (!storage::writeText(root / f.path, f.text, &why)) return false;
  }
  return true;
}

std::vector<std::string> staleTiledProjectFiles(const std::filesystem::path& root, const GeneratedProject& project) {
  std::vector<std::string> stale;
  for (auto& f : project.files) {
    std::string now;
    // A file that cannot be read counts as stale. The comparison is byte for byte, so a changed
    // indent or final newline is enough.
    if (storage::readFile(root / f.path, now) != storage::ReadStatus::Read || now != f.text) stale.push_back(f.path);
  }
  return stale;
}

}  // namespace elf::tools
