/*
 * Builds object trees from JSON files into the engine's template store and hands back the same
 * tree on later calls. Both loaders pass a path and a cache key to one shared routine. A failure
 * gives null and is not cached, so the next call reads the file again.
 */
#include "ui/prefabs.h"

#include <map>

#include "platform/services/storage.h"
#include "progress/data_assets.h"

namespace elf {
namespace {
std::map<std::string, Handle<SceneObject>>& cache() {
  static std::map<std::string, Handle<SceneObject>> c;
  return c;
}

const SceneObject* load(Engine& engine, const std::filesystem::path& relative, const std::string& key) {
  // The cache is keyed by engine too, since a test may run several engines one after another.
  std::string fullKey = fmt::format("{}:{}", static_cast<const void*>(&engine), key);
  // An entry whose handle tests false counts as a miss; the tree is then rebuilt and the entry
  // overwritten.
  if (auto it = cache().find(fullKey); it != cache().end() && it->second) return it->second.get();
  std::string name = relative.generic_string();
  if (name.find("..") != std::string::npos) {
    log::error("CONTENT: bad resource path '{}'", name);
    return nullptr;
  }
  std::filesystem::path file = dataAssetRoot() / relative;
  std::string text, why;
  if (!storage::readText(file, text, &why)) {
    log::error("CONTENT: cannot read {}: {}", file.string(), why);
    return nullptr;
  }
  // With exceptions off, malformed text comes back as a discarded value.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    log::error("CONTENT: {} is not a JSON object", file.string());
    return nullptr;
  }
  LoadContext ctx(file.string());
  SceneObject* tree = ObjectLoader::loadTree(engine, engine.templates(), j, ctx);
  // Errors do not by themselves reject the tree: if one was built, it is still cached and
  // returned.
  for (const LoadError& e : ctx.errors()) log::error("CONTENT: {}", e.text());
  if (!tree) return nullptr;
  cache()[fullKey] = Handle<SceneObject>(tree);
  return tree;
}
}  // namespace

const SceneObject* LoadResourceTree(Engine& engine, const std::string& resourcePath) {
  return load(engine, resourcePath + ".json", "resource:" + resourcePath);
}

// "UI/PlayerUI" reads templates/UI/PlayerUI.json; the key's prefix keeps it apart from a resource
// of the same path.
const SceneObject* LoadTemplateTree(Engine& engine, const std::string& templatePath) {
  return load(engine, std::filesystem::path("templates") / (templatePath + ".json"), "template:" + templatePath);
}

}  // namespace elf
