#pragma once
// The engine instance: scenes and their objects, the clocks, routines, delayed calls, the random
// source, services (input, physics, audio...) and the frame loop. Everything runs on one thread.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace elf {

struct EngineSettings {
  uint64_t seed = 1;
  float physicsStep = 0.02f;  // seconds of scaled time
  int maxPhysicsStepsPerFrame = 8;
};

namespace detail {
size_t nextServiceSlot();
}
template <class T>
size_t serviceSlot() {
  static const size_t slot = detail::nextServiceSlot();
  return slot;
}

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine in use, which static game state talks to: the newest engine unless another is
  // made current, and the one whose frame is running.
  static Engine* current();
  void makeCurrent();
  // The current engine, for the game's static accessors. Used with no engine running is a bug
  // of ours: the program stops with a log line naming `what`, rather than run on state that
  // belongs to no game.
  static Engine& currentOrStop(std::string_view what);
  // Makes an engine current for a scope, then puts back the one before (if it still lives).
  class Use {
   public:
    explicit Use(Engine& engine);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    Engine* previous_;
    HandleTable::World previousWorld_;
  };

  // The table this engine's objects and components have their ids in.
  HandleTable& handles() { return handles_; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }

  // Services by type, created on first use; a service that is also an EngineSystem joins the frame.
  // Found by a number each service type draws once, since these are asked for every frame and
  // comparing type names is slow; the map owns them and keeps their order of destruction.
  template <class T>
  T& service() {
    const size_t slot = serviceSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot]) return *static_cast<T*>(serviceSlots_[slot]);
    auto it = services_.find(typeid(T));
    if (it == services_.end()) {
      auto made = std::make_shared<T>(*this);
      it = services_.emplace(std::type_index(typeid(T)), made).first;
      if constexpr (std::is_base_of_v<EngineSystem, T>) addSystem(made.get());
    }
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = it->second.get();
    return *std::static_pointer_cast<T>(it->second);
  }
  template <class T>
  T* findService() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  void addSystem(EngineSystem* system) { systems_.push_back(system); }
  void removeSystem(EngineSystem* system);

  // Objects.
  // A new, active object: under `parent` when given, else in the scene being built or the active one.
  SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
  SceneObject& createObjectIn(Scene& scene, std::string name, SceneObject* parent = nullptr);
  // A deep copy of `original` and its children with their components; references inside the
  // copied tree point into the copy, references outside it are kept.
  SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject& instantiate(const SceneObject& original, Vec3 position, SceneObject* parent = nullptr);
  // The same into a given scene, leaving the copy's root switched off (its own flag) so the
  // caller can adjust it before anything runs. Returns the root; `wasActive` tells the flag the
  // original had.
  SceneObject& instantiateInactive(const SceneObject& original, Scene& scene, SceneObject* parent,
                                   bool* wasActive = nullptr);
  // Removed at the end of the frame (or once `delaySeconds` of scaled time have passed).
  void destroy(SceneObject& object, float delaySeconds = 0);
  void destroy(Component& component);
  // Moves a root object (and its children) out of the scene so it survives scene loads.
  void keepAcrossLoads(SceneObject& object);

  SceneObject* find(std::string_view name, bool includeInactive = false) const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    T* found = nullptr;
    forEachObject([&](SceneObject& o) {
      if (!found && (includeInactive || o.activeInHierarchy())) found = o.getComponent<T>();
    });
    return found;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    forEachObject([&](SceneObject& o) {
      if (includeInactive || o.activeInHierarchy()) {
        for (T* t : o.getComponents<T>()) out.push_back(t);
      }
    });
    return out;
  }
  template <class F>
  void forEachObject(F&& f) const {
    for (Scene* s : {active_.get(), kept_.get()}) {
      for (size_t i = 0; i < s->objects_.size(); ++i) f(*s->objects_[i]);
    }
  }

  // Scenes.
  SceneCatalog& scenes() { return catalog_; }
  Scene& activeScene() { return *active_; }
  // Template storage: objects that are only ever cloned; they never run.
  Scene& templates() { return *templates_; }
  // Switches scene at the end of this frame; false (with an error line) for an unknown name.
  bool loadScene(const std::string& name);
  // Builds the scene loadScene asked for now, before the frame that switches to it (a window is
  // opening meanwhile on another thread), so that frame only switches. Frames run as they would
  // without: the switch, or the report of a scene that could not be built, comes in the same
  // frame. Nothing to do when no scene is asked for.
  void buildPendingSceneAhead();
  // That scene, not yet switched to; none when there is none or it failed.
  const Scene* sceneBuiltAhead() const { return builtAhead_ ? builtAhead_->scene.get() : nullptr; }
  std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
  // The asynchronous load in progress, or none (a loading screen shows its progress).
  std::shared_ptr<SceneLoad> pendingSceneLoad() const { return pendingLoad_; }
  // Scenes that could not be built, the newest last (at most the last 16), and how many failed
  // in all: what the player is told, and what a headless run's exit status reports.
  const std::vector<SceneFailure>& sceneFailures() const { return failures_; }
  uint64_t sceneFailureCount() const { return failureCount_; }
  // Called by a scene builder while it runs: why its scene cannot be built (the first is kept).
  void reportBuildError(const std::string& reason);

  // One frame of `unscaledSeconds`, in the documented order.
  void frame(double unscaledSeconds);

  // Delayed calls (see Component::invoke).
  void invoke(Component& target, std::string_view operation, float delay, float repeat);
  void cancelInvoke(const Component& target, std::string_view operation);
  bool isInvoking(const Component& target, std::string_view operation) const;

  // Engine side.
  void componentAttached(Component& c);
  // Enable or disable calls for objects whose flags changed, in order; one that changed back
  // meanwhile is skipped.
  void applyActiveChanges(const std::vector<SceneObject*>& changed);
  void objectActivated(SceneObject& object);
  void objectDeactivated(SceneObject& object);
  void componentEnabledChanged(Component& c);
  void moveToScene(SceneObject& object, Scene& scene);

 private:
  struct DelayedCall {
    double due;
    uint64_t order;
    Handle<Component> target;
    std::string operation;
    float repeat;  // < 0: once
  };
  struct DelayedDestroy {
    double due;
    Handle<SceneObject> object;
  };

  void physicsSteps();
  void runStarts();
  void runStep(std::vector<Component*>& list, void (Component::*hook)());
  void runDelayedCalls();
  void applyRemovals();
  void applySceneChange();
  void buildPending();
  void activateScene();
  void destroyNow(SceneObject& object);
  void swapScene(std::unique_ptr<Scene> next);
  // A scene built ahead of its switch (buildPendingSceneAhead): none when it failed, with why.
  struct BuiltAhead {
    std::string name;
    std::unique_ptr<Scene> scene;
    bool failed = false;
    std::string reason;
  };
  std::unique_ptr<Scene> build(const std::string& name);
  // Runs the scene's builder; a failure is only noted in `ahead`, for the frame to report.
  BuiltAhead buildQuietly(const std::string& name);
  void reportBuildFailure(const std::string& name, const std::string& reason);
  std::unique_ptr<Scene> takeBuiltAhead();
  Scene& targetScene(SceneObject* parent);
  void registerSteps(Component& c);
  void markDestroyed(SceneObject& object, std::vector<SceneObject*>& out);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  SceneObject& cloneTree(const SceneObject& original, SceneObject* parent, Scene& scene, CloneMap& map,
                         std::vector<SceneObject*>& made);

  HandleTable handles_;  // first in, last out: every object of the engine leaves it before it goes
  EngineSettings settings_;
  Time time_;
  Random random_;
  RoutineScheduler routines_;
  SceneCatalog catalog_;
  std::unique_ptr<Scene> active_, kept_, templates_, staging_;
  std::optional<BuiltAhead> builtAhead_;
  std::vector<SceneFailure> failures_;
  uint64_t failureCount_ = 0;
  std::string buildError_;  // the first reason the builder now running gave
  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<void*> serviceSlots_;  // by serviceSlot<T>(); none while services are destroyed
  std::vector<EngineSystem*> systems_;

  std::vector<Component*> frameList_, physicsList_, lateList_, startQueue_;
  std::vector<DelayedCall> delayed_;
  uint64_t delayedOrder_ = 0;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Handle<SceneObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<std::unique_ptr<SceneObject>> graveyard_;  // freed once the step lists forget them
  bool listsDirty_ = false;
  double physicsAccumulator_ = 0;

  std::string pendingScene_;                // immediate load requested this frame
  std::shared_ptr<SceneLoad> pendingLoad_;  // asynchronous load in progress
  uint64_t pendingLoadFrame_ = 0;           // frame in which its scene was read
  Scene* building_ = nullptr;               // scene a builder is filling
};

}  // namespace elf
