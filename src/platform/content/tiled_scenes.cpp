#include "platform/content/tiled_scenes.h"

#include "platform/content/content_library.h"
#include "platform/content/tiled_map_loader.h"

namespace elf {

void addTiledScenes(Engine& engine, const std::filesystem::path& contentRoot) {
  engine.scenes().addResolver([contentRoot](const std::string& name) -> std::optional<SceneBuilder> {
    if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
      return std::nullopt;
    auto path = contentRoot / "maps" / (name + ".tmj");
    std::error_code unreadable;  // a name too long for the system is no file either
    if (auto xml = contentRoot / "maps" / (name + ".tmx");
        !std::filesystem::is_regular_file(path, unreadable) && std::filesystem::is_regular_file(xml, unreadable)) {
      // The editor's default format: a scene that is there but cannot be read, not a missing one.
      return SceneBuilder([xml](Engine& e, Scene&) {
        std::string why = tiledXmlMessage(xml);
        log::error("SCENE: {}", why);
        e.reportBuildError(why);
        return false;
      });
    }
    if (!std::filesystem::is_regular_file(path, unreadable)) return std::nullopt;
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
