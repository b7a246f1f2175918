#pragma once
// A scene owns its scene objects. Scenes are built by name from the catalogue of scene builders
// (content files register theirs); one scene is active at a time, beside the objects kept
// across loads.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace elf {

class Engine;
class SceneObject;

class Scene {
 public:
  enum class Role { Active, Kept, Staging, Templates };
  Scene(Engine& engine, std::string name, Role role) : engine_(&engine), name_(std::move(name)), role_(role) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Role role() const { return role_; }
  // Objects of a live scene run; staging and template objects only wait.
  bool live() const { return role_ == Role::Active || role_ == Role::Kept; }
  Engine& engine() const { return *engine_; }

  // Every object of the scene, parents before their children, in creation order.
  const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
  std::vector<SceneObject*> roots() const;

 private:
  friend class Engine;
  SceneObject& adopt(std::unique_ptr<SceneObject> object);
  std::unique_ptr<SceneObject> release(SceneObject& object);
  void setRole(Role role) { role_ = role; }

  Engine* engine_;
  std::string name_;
  Role role_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
};

// Fills a new scene with its objects; false when it could not (the reason is logged).
using SceneBuilder = std::function<bool(Engine&, Scene&)>;

class SceneCatalog {
 public:
  void add(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }
  // Asked for names with no builder of their own (the content folder answers for its files).
  void addResolver(std::function<std::optional<SceneBuilder>(const std::string&)> resolver) {
    resolvers_.push_back(std::move(resolver));
  }
  std::optional<SceneBuilder> find(const std::string& name) const;
  bool contains(const std::string& name) const { return find(name).has_value(); }

 private:
  std::map<std::string, SceneBuilder> builders_;
  std::vector<std::function<std::optional<SceneBuilder>(const std::string&)>> resolvers_;
};

// A scene that could not be built, and the first reason its builder gave.
struct SceneFailure {
  std::string scene;
  std::string reason;
};

// An asynchronous load. It reads the scene, reports 0.9 and waits until activation is allowed;
// the switch then happens at the end of that frame, and `done` turns true.
struct SceneLoad {
  std::string scene;
  float progress = 0;
  bool done = false;
  bool failed = false;  // unknown scene or a builder that failed; the current scene goes on
  bool allowActivation = true;
};

}  // namespace elf
