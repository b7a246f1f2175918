#include "platform/content/content_check.h"

#include <algorithm>
#include <unordered_set>

#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "platform/content/scene_files.h"
#include "platform/content/tiled_map_loader.h"
#include "platform/content/tiled_project.h"
#include "platform/content/tiled_xml.h"
#include "platform/core/engine.h"
#include "platform/core/json_read.h"

namespace elf {
namespace {

namespace fs = std::filesystem;

// Folders whose JSON files belong to other tools (sound and music parameter files).
bool othersFolder(const std::string& rel) {
  for (const char* f : {"sounds/", "music/", "fonts/", "audio/"}) {
    if (rel.rfind(f, 0) == 0) return true;
  }
  return false;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class Checker {
 public:
  Checker(const fs::path& root, ContentReport& report) : root_(root), report_(report) {}

  void run(const std::function<void(Engine&)>& setUp) {
    if (setUp) setUp(engine_);
    LoadContext settings(engine_, (root_ / "settings.json").string());
    installContent(engine_, root_, &settings);
    addAudioAssets(engine_, root_);  // sounds and tunes named by scenes and templates
    take(settings, "settings.json");
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(root_)) {
      if (e.is_regular_file()) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    // Templates first: a template may leave a list for its placements to fill, so only what
    // scenes, maps and resources place is held to the types' content rules.
    auto isTemplate = [&](const fs::path& f) {
      return fs::relative(f, root_).generic_string().rfind("templates/", 0) == 0;
    };
    std::stable_partition(files.begin(), files.end(), isTemplate);
    for (auto& f : files) {
      checkFile(f);
      if (isTemplate(f)) markChecked();
    }
  }

 private:
  void take(const LoadContext& ctx, const std::string& rel) {
    report_.checked.push_back(rel);
    report_.errors.insert(report_.errors.end(), ctx.errors().begin(), ctx.errors().end());
  }

  // Everything built so far is a template (or was checked already).
  void markChecked() {
    for (auto& o : scratch().objects()) checked_.insert(o.get());
  }

  // The content rules of each component of every object this file placed.
  void checkPlaced(LoadContext& ctx) {
    for (auto& o : scratch().objects()) {
      if (!checked_.insert(o.get()).second) continue;
      ctx.setObject(o->name());
      for (auto& c : o->components()) c->type().checkContent(c.get(), ctx);
    }
    ctx.setObject("");
  }

  void checkFile(const fs::path& file) {
    std::string rel = fs::relative(file, root_).generic_string();
    // The editor's object types are checked against the templates by content_check itself.
    if (rel == "settings.json" || rel == kTiledObjectTypesFile || othersFolder(rel)) return;
    LoadContext ctx(engine_, file.string());
    if (!loadFile(file, rel, ctx)) return;
    if (rel.rfind("templates/", 0) != 0) checkPlaced(ctx);
    take(ctx, rel);
  }

  // False for a file that is no content of ours (art the sheets name, other tools' files).
  bool loadFile(const fs::path& file, const std::string& rel, LoadContext& ctx) {
    std::string stem = rel.substr(0, rel.rfind('.'));
    if (rel.rfind("templates/", 0) == 0 && endsWith(rel, ".json")) {
      const SceneObject* t = content(engine_).templateTree(stem.substr(10), ctx);
      if (!t && ctx.ok()) ctx.error("could not be read");
    } else if (endsWith(rel, ".sheet.json")) {
      content(engine_).sprites().find(rel.substr(0, rel.size() - 11), ctx);
    } else if (endsWith(rel, ".png")) {
      content(engine_).sprites().image(rel, ctx);
    } else if (rel.rfind("scenes/", 0) == 0 && endsWith(rel, ".json")) {
      checkScene(file, ctx);
    } else if (endsWith(rel, ".tmj") || endsWith(rel, ".tmx")) {
      TiledMapLoader loader(engine_, content(engine_));
      loader.load(file, scratch(), ctx);
    } else if (endsWith(rel, ".tsj") || endsWith(rel, ".tsx")) {
      checkTileset(file, ctx);
    } else if (endsWith(rel, ".json")) {
      return checkResource(file, stem, ctx);
    } else {
      return false;
    }
    return true;
  }

  // A tileset no map uses yet is still one a designer may pick in the editor.
  void checkTileset(const fs::path& file, LoadContext& ctx) {
    Json j;
    std::string why;
    if (!readTiledFile(file, j, why)) return ctx.error(why);
    TiledTileset ts;
    if (!j.is_object()) return ctx.error("not a Tiled tileset");
    try {
      readTileset(j, file.parent_path(), 16, content(engine_).sprites(), ts, ctx);
    } catch (const Json::exception& e) {
      ctx.error(std::string("malformed tileset: ") + e.what());
    }
  }

  void checkScene(const fs::path& file, LoadContext& ctx) {
    std::string text, why;
    if (!readTextFile(file, text, &why)) return ctx.error(why);
    Json j = readJsonOrDiscarded(text);
    if (!j.is_object()) return ctx.error("not a JSON object");
    try {
      ObjectLoader::loadObjects(engine_, scratch(), j.value("objects", Json::array()), ctx);
    } catch (const Json::exception& e) {
      ctx.error(std::string("malformed: ") + e.what());
    }
  }

  // A data asset (with a "type", or named after its record type like Levels/GameInfo) or an
  // object tree. False when it is neither, so it is listed as skipped.
  bool checkResource(const fs::path& file, const std::string& path, LoadContext& ctx) {
    std::string text, why;
    if (!readTextFile(file, text, &why)) return ctx.error(why), true;
    Json j = readJsonOrDiscarded(text);
    if (!j.is_object()) return ctx.error("not a JSON object"), true;
    if (j.contains("type")) {
      content(engine_).asset(path, ctx);
      return true;
    }
    std::string name = path.substr(path.rfind('/') + 1);
    if (const TypeInfo* t = TypeRegistry::instance().find(name); t && t->createRecord) {
      auto record = t->createRecord();
      try {
        t->readFields(record.get(), j, ctx);
        if (ctx.ok()) t->checkContent(record.get(), ctx);
      } catch (const Json::exception& e) {
        ctx.error(std::string("malformed: ") + e.what());
      }
      return true;
    }
    if (j.contains("components") || j.contains("children")) {
      content(engine_).resourceTree(path, ctx);
      return true;
    }
    report_.skipped.push_back(fs::relative(file, root_).generic_string());
    return false;
  }

  Scene& scratch() {
    // Built objects are never run: they go where templates live.
    return engine_.templates();
  }

  fs::path root_;
  ContentReport& report_;
  Engine engine_;
  std::unordered_set<const SceneObject*> checked_;
};

}  // namespace

ContentReport checkContent(const std::filesystem::path& contentRoot, const std::function<void(Engine&)>& setUp) {
  ContentReport report;
  if (!fs::is_directory(contentRoot)) {
    report.errors.push_back({contentRoot.string(), "", "", "is not a folder"});
    return report;
  }
  Checker(contentRoot, report).run(setUp);
  return report;
}

}  // namespace elf
