#pragma once
// The content folder of an engine: settings, sprites, templates, data assets and resources, each
// read once and shared. `installContent` wires it into loading: asset resolvers for sprites and
// data assets, template and layer lookups for the object loader, and the scene files and maps.
//
// Paths name files under content/ without their extension:
//   templates  "Hazards/Coin"     -> content/templates/Hazards/Coin.json (object format)
//   resources  "Levels/GameInfo"  -> content/Levels/GameInfo.json (a data asset or an object tree)
//   sprites    "art/hero#idle"    -> content/art/hero.png, slice "idle"
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/content/content_settings.h"
#include "platform/content/sprite_sheets.h"
#include "platform/core/core.h"
#include "platform/core/data_asset.h"

namespace elf {

class ContentLibrary {
 public:
  explicit ContentLibrary(Engine& engine) : engine_(engine), sprites_({}) {}
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  void setRoot(const std::filesystem::path& root);
  const std::filesystem::path& root() const { return root_; }
  SpriteSheets& sprites() { return sprites_; }
  const ContentSettings& settings() const { return settings_; }
  // Reads content/settings.json; false (errors in `ctx`) when it is missing or wrong.
  bool loadSettings(LoadContext& ctx);

  // The template at a template path (kept in Engine::templates()), read on first use; none when there is no
  // such file. Its own errors are reported against its file in `ctx`.
  const SceneObject* templateTree(const std::string& path, LoadContext& ctx);
  // A data asset at a resource path.
  DataAsset asset(const std::string& path, LoadContext& ctx);
  template <Described T>
  std::shared_ptr<T> load(const std::string& path) {
    LoadContext ctx(engine_, path);
    auto v = std::static_pointer_cast<T>(assetAs(asset(path, ctx), typeid(T)));
    report(ctx);
    return v;
  }
  // An object tree at a resource path ("UI/LevelTransition"), kept as a template to clone.
  const SceneObject* resourceTree(const std::string& path, LoadContext& ctx);
  const SceneObject* resourceTree(const std::string& path);

  // Every template file's path name, sorted (for the content checker).
  std::vector<std::string> templateNames() const;

  static void report(const LoadContext& ctx);
  // Points the engine's content lookups (templates, layers, sprites, data assets) at this library.
  void installLookups();

 private:
  bool readJson(const std::filesystem::path& file, Json& out, LoadContext& ctx) const;
  const SceneObject* loadTemplate(const std::filesystem::path& file, const std::string& key, LoadContext& ctx);

  Engine& engine_;
  std::filesystem::path root_;
  SpriteSheets sprites_;
  ContentSettings settings_;
  std::map<std::string, Handle<SceneObject>> templates_;  // by "templates/..." or resource key
  std::set<std::string> loading_;                         // guards templates naming themselves
  std::map<std::string, DataAsset> assets_;
  bool lookupsInstalled_ = false;
};

// Sets `engine` up to load from `contentRoot`: settings, resolvers, lookups, scenes and maps.
// False when the settings could not be read: the reasons go to `settingsErrors`, or the log.
bool installContent(Engine& engine, const std::filesystem::path& contentRoot, LoadContext* settingsErrors = nullptr);
ContentLibrary& content(Engine& engine);

}  // namespace elf
