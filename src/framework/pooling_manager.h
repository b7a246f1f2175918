#pragma once
// A pool of switched-off copies of template objects, keyed by the template's name. One per
// engine (an engine service); the copies live in that engine's scenes.
#include <map>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace elf {

class PoolingManager {
 public:
  // The current engine's pool. Used with no engine running it stops the program with a log
  // line: that is a bug of ours.
  static PoolingManager& Instance();

  explicit PoolingManager(Engine& engine) : engine_(engine) {}

  // Makes `qtd` switched-off copies of `obj` and adds them to its pool.
  void Register(const SceneObject& obj, int qtd);
  // The same, only when there is no pool for that name yet.
  void RegisterMax(const SceneObject& obj, int qtd);
  // A switched-off copy (the caller switches it on); the pool grows by one when none is free.
  SceneObject* Get(const SceneObject& obj);
  size_t PoolSize(const std::string& name) const;

 private:
  Engine& engine_;
  std::map<std::string, std::vector<Handle<SceneObject>>> ObjectsList;
};

}  // namespace elf
