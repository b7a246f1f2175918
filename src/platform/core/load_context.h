#pragma once
// What reading authored values needs: where we are (file, object, field) for error messages,
// references between objects resolved once every object of the file exists, and asset lookups
// provided by the content layer.
#include <any>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/handle.h"

namespace elf {

class SceneObject;
class Component;

struct LoadError {
  std::string file;
  std::string object;
  std::string field;
  std::string message;
  std::string text() const;
};

class LoadContext {
 public:
  explicit LoadContext(std::string file = {}) : file_(std::move(file)) {}
  virtual ~LoadContext() = default;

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

  // Objects that references in this file may name, by their authored id or name.
  void addReferenceTarget(const std::string& key, SceneObject& object);
  SceneObject* referenceTarget(const std::string& key) const;
  // Runs after every object of the file exists, so references may point forwards.
  void defer(std::function<void(LoadContext&)> fixup);
  void resolveDeferred();

  // Asset lookups registered by the content layer, by asset type.
  using AssetResolver = std::function<std::any(const std::string& path, LoadContext&)>;
  static void setAssetResolver(std::type_index type, AssetResolver resolver);
  // The resolver in place for a type (empty when none), so another can be put in front of it.
  static AssetResolver assetResolver(std::type_index type);
  template <class T>
  T asset(const std::string& path) {
    auto it = resolvers().find(std::type_index(typeid(T)));
    if (it == resolvers().end()) {
      error("no loader for assets of this kind");
      return T{};
    }
    std::any value = it->second(path, *this);
    if (auto* v = std::any_cast<T>(&value)) return *v;
    return T{};
  }

 private:
  static std::map<std::type_index, AssetResolver>& resolvers();
  std::string file_, object_, field_;
  std::vector<LoadError> errors_;
  std::map<std::string, Handle<SceneObject>> targets_;
  std::vector<std::function<void(LoadContext&)>> deferred_;
};

// Remembers which copy stands for which original while an object tree is cloned.
class CloneMap {
 public:
  void add(ObjectId original, Identified* copy) { map_[original.index] = {original.generation, copy}; }
  Identified* find(ObjectId original) const {
    auto it = map_.find(original.index);
    return it != map_.end() && it->second.first == original.generation ? it->second.second : nullptr;
  }

 private:
  std::map<uint32_t, std::pair<uint32_t, Identified*>> map_;
};

}  // namespace elf
