#pragma once
// What reading authored values needs: where we are (file, object, field) for error messages,
// references between objects resolved once every object of the file exists, and asset lookups
// provided by the content layer of the engine it loads for.
#include <any>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/handle.h"

namespace elf {

class SceneObject;
class Component;
class Engine;

struct LoadError {
  std::string file;
  std::string object;
  std::string field;
  std::string message;
  std::string text() const;
};

class LoadContext {
 public:
  // Loads for the engine in use (Engine::current()).
  explicit LoadContext(std::string file = {});
  LoadContext(Engine& engine, std::string file) : file_(std::move(file)), engine_(&engine) {}
  virtual ~LoadContext() = default;

  // The engine whose templates, layers and assets are looked up; none outside every engine.
  Engine* engine() const { return engine_; }
  void setEngine(Engine& engine) { engine_ = &engine; }

  const std::string& file() const { return file_; }
  void setObject(std::string name) { object_ = std::move(name); }
  const std::string& object() const { return object_; }
  void setField(std::string name) { field_ = std::move(name); }
  const std::string& field() const { return field_; }

  // Records an error at the current file, object and field.
  void error(std::string message);
  // Takes over an error found while reading another file (a template the file names).
  void addError(LoadError e) { errors_.push_back(std::move(e)); }
  const std::vector<LoadError>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }

  // Objects that references in this file may name: by name (or a text id, another name the file
  // gives it) ...
  void addReferenceTarget(const std::string& key, SceneObject& object);
  // ... or by a whole-number id (what Tiled gives every object), written in decimal. The two
  // never meet: a link to id 3 cannot land on an object named "3", nor a name on an id.
  void addIdReferenceTarget(const std::string& id, SceneObject& object);
  // Found by `key` only when no object took it: a map's tile layer, by its layer name.
  void addFallbackReferenceTarget(const std::string& key, SceneObject& object);
  // A part of a placed template, found by its name last of all; a name two parts share names
  // neither, so a link never lands on a part picked at random.
  void addPartReferenceTarget(const std::string& key, SceneObject& object);
  SceneObject* referenceTarget(const std::string& key) const;
  SceneObject* idReferenceTarget(const std::string& id) const;
  // Runs after every object of the file exists, so references may point forwards.
  void defer(std::function<void(LoadContext&)> fixup);
  void resolveDeferred();

  // An asset through the resolver the engine's content layer registered for its type.
  template <class T>
  T asset(const std::string& path) {
    std::any value = resolveAsset(typeid(T), path);
    if (auto* v = std::any_cast<T>(&value)) return *v;
    return T{};
  }

 private:
  std::any resolveAsset(std::type_index type, const std::string& path);
  std::string file_, object_, field_;
  Engine* engine_ = nullptr;
  std::vector<LoadError> errors_;
  std::map<std::string, Handle<SceneObject>> targets_, idTargets_, fallbackTargets_, partTargets_;
  std::vector<std::function<void(LoadContext&)>> deferred_;
};

// Remembers which copy stands for which original while an object tree is cloned.
class CloneMap {
 public:
  void add(ObjectId original, Identified* copy) { map_[original] = copy; }
  Identified* find(ObjectId original) const {
    auto it = map_.find(original);
    return it != map_.end() ? it->second : nullptr;
  }

 private:
  std::unordered_map<ObjectId, Identified*, ObjectIdHash> map_;
};

}  // namespace elf
