#include "platform/content/tiled_scenes.h"

#include "platform/content/content_library.h"
#include "platform/content/tiled_map_loader.h"

namespace elf {

std::filesystem::path tiledMapFile(const std::filesystem::path& contentRoot, const std::string& scene) {
  // Saved in both formats, the JSON one wins; the content check refuses a map saved twice.
  for (const char* ext : {".tmj", ".tmx"}) {
    auto path = contentRoot / "maps" / (scene + ext);
    std::error_code unreadable;  // a name too long for the system is no file either
    if (std::filesystem::is_regular_file(path, unreadable)) return path;
  }
  return {};
}

void addTiledScenes(Engine& engine, const std::filesystem::path& contentRoot) {
  engine.scenes().addResolver([contentRoot](const std::string& name) -> std::optional<SceneBuilder> {
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
      return std::nullopt;
    auto path = tiledMapFile(contentRoot, name);
    if (path.empty()) return std::nullopt;
    return SceneBuilder([path](Engine& e, Scene& scene) {
      LoadContext ctx(path.string());
      TiledMapLoader loader(e, content(e));
      bool built = loader.load(path, scene, ctx);
      for (auto& err : ctx.errors()) log::error("SCENE: {}", err.text());
      if (!built && !ctx.ok()) e.reportBuildError(ctx.errors().front().text());
      return built;  // content errors are logged above; the checker fails on them
    });
  });
}

}  // namespace elf
