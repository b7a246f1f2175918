/*
 * Hands out switched-off copies of template objects, grouped by template name, so templates that
 * share a name share a list. Get drops handles whose object is gone, returns the first copy that
 * is switched off, and otherwise grows the list through Register. Nothing is marked as taken:
 * until the caller switches a copy on, the next Get returns the same one.
 */
#include "framework/pooling_manager.h"

namespace elf {

PoolingManager& PoolingManager::Instance() {
  return Engine::currentOrStop("the object pool").service<PoolingManager>();
}

void PoolingManager::Register(const SceneObject& obj, int qtd) {
  auto& list = ObjectsList[obj.name()];
  for (int i = 0; i < qtd; ++i) {
    // Switched off before anything of it runs.
    SceneObject& copy = engine_.instantiateInactive(obj, engine_.activeScene(), nullptr);
    list.push_back(Handle<SceneObject>(copy));
  }
}

void PoolingManager::RegisterMax(const SceneObject& obj, int qtd) {
  if (!ObjectsList.contains(obj.name())) Register(obj, qtd);
}

// Copies that went away with their scene no longer count as pooled.
SceneObject* PoolingManager::Get(const SceneObject& obj) {
  auto it = ObjectsList.find(obj.name());
  if (it != ObjectsList.end()) std::erase_if(it->second, [](const Handle<SceneObject>& h) { return !h; });
  if (it == ObjectsList.end() || it->second.empty()) {
    log::warning("Object not in List (" + obj.name() + ")");
  } else {
    for (auto& h : it->second) {
      if (!h->activeSelf()) return h.get();
    }
    log::warning("List is all used (" + obj.name() + ")");
  }
  Register(obj, 1);
  // Register appends, so the copy just made is at the back.
  return ObjectsList[obj.name()].back().get();
}

size_t PoolingManager::PoolSize(const std::string& name) const {
  auto it = ObjectsList.find(name);
  if (it == ObjectsList.end()) return 0;
  size_t n = 0;
  for (auto& h : it->second) n += h ? 1 : 0;
  return n;
}

}  // namespace elf
