/*
 * Stamps each error with the file, object and field a loader has reached, and keeps the tables
 * that turn authored names and ids into objects. Objects are registered as they are built; work
 * put off with defer runs in resolveDeferred, when links can find them. Assets come from a
 * resolver that the engine's content lookups hold by type.
 */
#include "platform/core/load_context.h"

#include "platform/core/content_lookups.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace elf {

LoadContext::LoadContext(std::string file) : file_(std::move(file)), engine_(Engine::current()) {}

std::string LoadError::text() const {
  std::string s = file.empty() ? std::string("<content>") : file;
  // Empty parts are left out: file "a.json", object "Coin" and no field give "a.json: object
  // 'Coin': message".
  if (!object.empty()) s += ": object '" + object + "'";
  if (!field.empty()) s += ", field '" + field + "'";
  return s + ": " + message;
}

void LoadContext::error(std::string message) { errors_.push_back({file_, object_, field_, std::move(message)}); }

void LoadContext::addReferenceTarget(const std::string& key, SceneObject& object) {
  // emplace keeps the first object under a key; a later one with the same key is ignored.
  targets_.emplace(key, Handle<SceneObject>(object));
}

void LoadContext::addIdReferenceTarget(const std::string& id, SceneObject& object) {
  idTargets_.emplace(id, Handle<SceneObject>(object));
}

void LoadContext::addFallbackReferenceTarget(const std::string& key, SceneObject& object) {
  fallbackTargets_.emplace(key, Handle<SceneObject>(object));
}

void LoadContext::addPartReferenceTarget(const std::string& key, SceneObject& object) {
  auto [it, added] = partTargets_.emplace(key, Handle<SceneObject>(object));
  // The emptied entry stays in the map, so a third part of that name cannot claim it either.
  if (!added) it->second = {};
}

SceneObject* LoadContext::referenceTarget(const std::string& key) const {
  if (auto it = targets_.find(key); it != targets_.end()) return it->second.get();
  if (auto it = fallbackTargets_.find(key); it != fallbackTargets_.end()) return it->second.get();
  auto it = partTargets_.find(key);
  return it == partTargets_.end() ? nullptr : it->second.get();
}

SceneObject* LoadContext::idReferenceTarget(const std::string& id) const {
  auto it = idTargets_.find(id);
  return it == idTargets_.end() ? nullptr : it->second.get();
}

void LoadContext::defer(std::function<void(LoadContext&)> fixup) { deferred_.push_back(std::move(fixup)); }

void LoadContext::resolveDeferred() {
  // Moved out first because a fixup may call defer, which would grow the list being walked; what
  // it adds waits for the next call.
  auto pending = std::move(deferred_);
  deferred_.clear();
  for (auto& f : pending) f(*this);
}

std::any LoadContext::resolveAsset(std::type_index type, const std::string& path) {
  ContentLookups::AssetResolver resolver = engine_ ? contentLookups(*engine_).assetResolver(type) : nullptr;
  if (!resolver) {
    error("no loader for assets of this kind");
    return {};
  }
  return resolver(path, *this);
}

ContentLookups& contentLookups(Engine& engine) { return engine.service<ContentLookups>(); }

}  // namespace elf
