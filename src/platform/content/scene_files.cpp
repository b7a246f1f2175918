/*
 * Connects the engine's scene lookup to JSON files on disk. addSceneFiles registers a resolver
 * that only checks whether a file exists and returns a builder; the builder reads the file each
 * time it runs, so an edited scene shows at its next build. Errors gather in a LoadContext, go to
 * the log in full, and the first one is reported to the engine.
 */
#include "platform/content/scene_files.h"

#include <fstream>
#include <sstream>

#include "platform/core/json_read.h"
#include "platform/core/log.h"
#include "platform/core/object_loader.h"

namespace elf {

bool readTextFile(const std::filesystem::path& path, std::string& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path.string();
    return false;
  }
  std::ostringstream s;
  // An empty file still counts as read: `out` becomes "" and the result is true.
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool readJsonFile(const std::filesystem::path& path, Json& out, LoadContext& ctx) {
  std::string text, why;
  if (!readTextFile(path, text, &why)) {
    ctx.error(why);
    return false;
  }
  out = readJsonOrDiscarded(text);
  if (out.is_discarded()) {
    ctx.error(path.string() + " is not valid JSON");
    return false;
  }
  return true;
}

void addSceneFiles(Engine& engine, const std::filesystem::path& contentRoot) {
  engine.scenes().addResolver([contentRoot](const std::string& name) -> std::optional<SceneBuilder> {
    // A ".." could climb out of the scenes folder; the test is plain text, so "a..b" is refused
    // too.
    if (name.empty() || name.find("..") != std::string::npos) return std::nullopt;
    auto path = contentRoot / "scenes" / (name + ".json");
    std::error_code unreadable;  // a name too long for the system is no file either
    if (!std::filesystem::is_regular_file(path, unreadable)) return std::nullopt;
    return SceneBuilder([path](Engine& e, Scene& scene) {
      LoadContext ctx(path.string());
      Json j;
      if (readJsonFile(path, j, ctx) && !j.is_object()) ctx.error(path.string() + " is not a scene: expected {...}");
      if (!ctx.ok()) {
        for (auto& err : ctx.errors()) log::error("SCENE: {}", err.text());
        e.reportBuildError(ctx.errors().front().text());
        return false;
      }
      try {
        ObjectLoader::loadObjects(e, scene, j.value("objects", Json::array()), ctx);
      } catch (const Json::exception& ex) {
        ctx.error(std::string("malformed: ") + ex.what());
      }
      // Also reached after a throw, so errors recorded before it are logged as well.
      for (auto& err : ctx.errors()) log::error("SCENE: {}", err.text());
      if (!ctx.ok()) e.reportBuildError(ctx.errors().front().text());
      return ctx.ok();
    });
  });
}

}  // namespace elf
