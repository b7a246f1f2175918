#include "platform/content/tiled_scenes.h"

#include "platform/content/content_library.h"
#include "platform/content/tiled_map_loader.h"

namespace elf {

void addTiledScenes(Engine& engine, const std::filesystem::path& contentRoot) {
  engine.scenes().addResolver([contentRoot](const std::string& name) -> std::optional<SceneBuilder> {
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
      return std::nullopt;
    auto path = contentRoot / "maps" / (name + ".tmj");
    if (!std::filesystem::is_regular_file(path)) return std::nullopt;
    return SceneBuilder([path](Engine& e, Scene& scene) {
      LoadContext ctx(path.string());
      TiledMapLoader loader(e, content(e));
      bool built = loader.load(path, scene, ctx);
      for (auto& err : ctx.errors()) log::error("SCENE: {}", err.text());
      return built;  // content errors are logged above; the checker fails on them
    });
  });
}

}  // namespace elf
