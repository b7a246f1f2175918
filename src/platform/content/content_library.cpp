/*
 * Turns paths under the content folder into template trees and data assets, reading a file on the
 * first request and answering later ones from a map. installContent drives the set-up: root first,
 * then settings, then the lookups through which the engine's loaders come back here for templates,
 * layers, sprites and assets. Each file is read with a LoadContext of its own, whose errors are
 * then passed up to the caller's, so a problem deep in a nested template surfaces at the outermost
 * request under its own file's name.
 */
#include "platform/content/content_library.h"

#include <algorithm>

#include "platform/content/scene_files.h"
#include "platform/content/tiled_scenes.h"
#include "platform/physics/physics_world.h"
#include "platform/render/animation_system.h"
#include "platform/render/render_system.h"

namespace elf {
namespace {

// Refuses any path holding "..", even inside a name, so "a..b" fails as "../a" does; a leading
// slash would make root_ / path drop the root.
bool safePath(const std::string& path) {
  return !path.empty() && path.find("..") == std::string::npos && path.front() != '/' &&
         path.find('\\') == std::string::npos;
}

}  // namespace

void ContentLibrary::setRoot(const std::filesystem::path& root) {
  root_ = root;
  sprites_ = SpriteSheets(root);
}

// Writes to the log only, so callers that hand in their own context decide themselves whether
// errors are printed.
void ContentLibrary::report(const LoadContext& ctx) {
  for (auto& e : ctx.errors()) log::error("CONTENT: {}", e.text());
}

bool ContentLibrary::readJson(const std::filesystem::path& file, Json& out, LoadContext& ctx) const {
  return readJsonFile(file, out, ctx);
}

bool ContentLibrary::loadSettings(LoadContext& ctx) {
  Json j;
  if (!readJson(root_ / "settings.json", j, ctx)) return false;
  if (!j.is_object()) {
    ctx.error("settings must be a JSON object");
    return false;
  }
  // The physics layers are handed on even if reading found errors; only the result tells the
  // caller. It also turns false for errors ctx held before this call.
  settings_.read(j, ctx);
  physics(engine_).layers() = settings_.physicsLayers;
  return ctx.ok();
}

const SceneObject* ContentLibrary::loadTemplate(const std::filesystem::path& file, const std::string& key,
                                                LoadContext& ctx) {
  // The key's prefix keeps the two kinds apart: "template:A" and "resource:A" come from different
  // files and are cached separately.
  if (auto it = templates_.find(key); it != templates_.end()) return it->second.get();
  std::error_code unreadable;  // a name too long for the system is no file either
  // A missing file gives null without an error, leaving each caller to decide whether that is a
  // problem.
  if (!std::filesystem::is_regular_file(file, unreadable)) return nullptr;
  // If A places B and B places A, the second request for A arrives while "template:A" is still in
  // loading_ and stops here instead of recursing without end.
  if (loading_.count(key)) {
    ctx.error("'" + key + "' is built from itself");
    return nullptr;
  }
  loading_.insert(key);
  LoadContext own(engine_, file.string());
  Json j;
  SceneObject* tmpl = nullptr;
  try {
    if (readJson(file, j, own)) tmpl = ObjectLoader::loadTree(engine_, engine_.templates(), j, own);
  } catch (const Json::exception& e) {
    own.error(std::string("malformed: ") + e.what());
  }
  // Reached after a JSON exception too, since the catch above swallows it; a key left behind would
  // make the next request look like a cycle.
  loading_.erase(key);
  for (auto& e : own.errors()) ctx.addError(e);
  // A tree that was built is kept even when it had errors, so those are reported on the first
  // request only. A failed read stores nothing and is tried again next time.
  if (tmpl) {
    // Drops the prefix: "template:Hazards/Coin" names the tree "Hazards/Coin".
    tmpl->setTemplateName(key.substr(key.find(':') + 1));
    templates_[key] = Handle<SceneObject>(tmpl);
  }
  return tmpl;
}

const SceneObject* ContentLibrary::templateTree(const std::string& path, LoadContext& ctx) {
  if (!safePath(path)) return nullptr;
  return loadTemplate(root_ / "templates" / (path + ".json"), "template:" + path, ctx);
}

const SceneObject* ContentLibrary::resourceTree(const std::string& path, LoadContext& ctx) {
  if (!safePath(path)) {
    ctx.error("bad resource path '" + path + "'");
    return nullptr;
  }
  auto file = root_ / (path + ".json");
  const SceneObject* p = loadTemplate(file, "resource:" + path, ctx);
  std::error_code unreadable;
  // Only a missing file is reported here; a file that exists but failed has already put its errors
  // in ctx through loadTemplate.
  if (!p && !std::filesystem::is_regular_file(file, unreadable)) ctx.error("no resource '" + path + "'");
  return p;
}

const SceneObject* ContentLibrary::resourceTree(const std::string& path) {
  LoadContext ctx(engine_, path);
  const SceneObject* p = resourceTree(path, ctx);
  report(ctx);
  return p;
}

DataAsset ContentLibrary::asset(const std::string& path, LoadContext& ctx) {
  // Looking in the cache before checking the path is enough, as only paths that passed the check
  // are ever stored.
  if (auto it = assets_.find(path); it != assets_.end()) return it->second;
  if (!safePath(path)) {
    ctx.error("bad data asset path '" + path + "'");
    return {};
  }
  auto file = root_ / (path + ".json");
  std::error_code unreadable;
  if (!std::filesystem::is_regular_file(file, unreadable)) {
    ctx.error("no data asset '" + path + "'");  // where it is named, which is what needs fixing
    return {};
  }
  LoadContext own(engine_, file.string());
  Json j;
  DataAsset a;
  try {
    if (readJson(file, j, own)) a = readInlineAsset(j, own);
  } catch (const Json::exception& e) {
    own.error(std::string("malformed: ") + e.what());
    a = {};
  }
  for (auto& e : own.errors()) ctx.addError(e);
  // An asset without a value is not cached, so a later request reads the file again and repeats
  // its errors.
  if (a.value) assets_[path] = a;
  return a;
}

std::vector<std::string> ContentLibrary::templateNames() const {
  std::vector<std::string> out;
  auto dir = root_ / "templates";
  std::error_code unreadable;
  if (!std::filesystem::is_directory(dir, unreadable)) return out;
  for (auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (e.is_regular_file() && e.path().extension() == ".json") {
      auto rel = std::filesystem::relative(e.path(), dir).replace_extension("");
      out.push_back(rel.generic_string());
    }
  }
  // Directory iteration has no defined order; sorting makes the list the same on every machine.
  std::sort(out.begin(), out.end());
  return out;
}

ContentLibrary& content(Engine& engine) { return engine.service<ContentLibrary>(); }

// The engine's lookups ask its library; a sprite resolver installed before ours (generated
// art) still answers what ours does not.
void ContentLibrary::installLookups() {
  // A second run would find this library's own sprite resolver as the earlier one and wrap it
  // again.
  if (lookupsInstalled_) return;
  lookupsInstalled_ = true;
  ContentLookups& lookups = contentLookups(engine_);
  PhysicsWorld* world = &physics(engine_);
  // The layers are searched at each call, so settings loaded later are seen without installing the
  // lookup again.
  lookups.setLayerLookup([world](const std::string& name) { return world->layers().index(name); });
  lookups.setTemplateLookup(
      [this](const std::string& path, LoadContext& c) -> const SceneObject* { return templateTree(path, c); });
  // Fetched before the next call replaces it; the lambda keeps its own copy.
  auto before = lookups.assetResolver(typeid(Sprite));
  lookups.setAssetResolver(typeid(Sprite), [this, before](const std::string& path, LoadContext& c) -> std::any {
    if (before && !sprites_.hasSheet(path)) return before(path, c);
    return sprites_.find(path, c);
  });
  lookups.setAssetResolver(typeid(DataAsset),
                           [this](const std::string& path, LoadContext& c) -> std::any { return asset(path, c); });
}

bool installContent(Engine& engine, const std::filesystem::path& contentRoot, LoadContext* settingsErrors) {
  ContentLibrary& lib = content(engine);
  lib.setRoot(contentRoot);
  physics(engine);  // the frame's systems, made before any content asks for them
  engine.service<AnimationSystem>();
  LoadContext own(engine, (contentRoot / "settings.json").string());
  LoadContext& ctx = settingsErrors ? *settingsErrors : own;
  // A failure here does not stop the set-up: sorting layers, lookups, scenes and maps are still
  // installed, and the caller learns of it from the result.
  bool ok = lib.loadSettings(ctx);
  if (!settingsErrors) ContentLibrary::report(ctx);
  // The drawing order of the settings is the one every renderer of this engine uses.
  engine.service<RenderSystem>().setSortingLayers(lib.settings().sortingLayers);
  lib.installLookups();
  addSceneFiles(engine, contentRoot);
  addTiledScenes(engine, contentRoot);
  return ok;
}

}  // namespace elf
