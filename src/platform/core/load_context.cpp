#include "platform/core/load_context.h"

#include "platform/core/scene_object.h"

namespace elf {

std::string LoadError::text() const {
  std::string s = file.empty() ? std::string("<content>") : file;
  if (!object.empty()) s += ": object '" + object + "'";
  if (!field.empty()) s += ", field '" + field + "'";
  return s + ": " + message;
}

void LoadContext::error(std::string message) { errors_.push_back({file_, object_, field_, std::move(message)}); }

void LoadContext::addReferenceTarget(const std::string& key, SceneObject& object) {
  targets_.emplace(key, Handle<SceneObject>(object));
}

SceneObject* LoadContext::referenceTarget(const std::string& key) const {
  auto it = targets_.find(key);
  return it == targets_.end() ? nullptr : it->second.get();
}

void LoadContext::defer(std::function<void(LoadContext&)> fixup) { deferred_.push_back(std::move(fixup)); }

void LoadContext::resolveDeferred() {
  auto pending = std::move(deferred_);
  deferred_.clear();
  for (auto& f : pending) f(*this);
}

std::map<std::type_index, LoadContext::AssetResolver>& LoadContext::resolvers() {
  static std::map<std::type_index, AssetResolver> table;
  return table;
}

LoadContext::AssetResolver LoadContext::assetResolver(std::type_index type) {
  auto it = resolvers().find(type);
  return it == resolvers().end() ? AssetResolver{} : it->second;
}

void LoadContext::setAssetResolver(std::type_index type, AssetResolver resolver) {
  resolvers()[type] = std::move(resolver);
}

}  // namespace elf
