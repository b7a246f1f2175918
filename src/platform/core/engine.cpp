/*
 * Runs one game instance: it builds and clones object trees, drives component callbacks through a
 * fixed frame order, and removes objects and swaps scenes at the end of that frame. Requests made
 * by game code are mostly queued (starts, delayed calls, destroys, scene loads) and carried out at
 * a set point of frame(). The step lists and the start queue hold raw component pointers, so a
 * destroyed component is only marked at first, and its memory is freed after applyRemovals has
 * taken it off those lists. Components in a scene that is not live get no callbacks; swapScene or
 * moveToScene registers their steps when they reach a live one.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <utility>

#include "platform/core/log.h"

namespace elf {
namespace {
// Does not own the engine. Code that saves this pointer to restore it later saves the engine's
// handle world too, since the pointer alone cannot tell whether that engine still exists.
Engine* currentEngine = nullptr;
}

Engine::Engine(EngineSettings settings)
    : settings_(settings),
      random_(settings.seed),
      routines_(RoutineScheduler::Clock{[this] { return time_.time(); }, [this] { return time_.realTime(); },
                                        [this] { return time_.frameCount(); }}),
      active_(std::make_unique<Scene>(*this, "", Scene::Role::Active)),
      kept_(std::make_unique<Scene>(*this, "KeptAcrossLoads", Scene::Role::Kept)),
      templates_(std::make_unique<Scene>(*this, "Templates", Scene::Role::Templates)) {
  time_.setPhysicsStep(settings.physicsStep);
  currentEngine = this;
}

Engine::~Engine() {
  // Teardown runs this engine's components, and what they reach through the engine in use must
  // be their own game, whichever engine was in use before.
  Engine* previous = currentEngine == this ? nullptr : currentEngine;
  // Taken before teardown, because the callbacks below could end the other engine as well; the
  // last line restores it only if its world can still be found.
  HandleTable::World previousWorld = previous ? previous->handles_.world() : HandleTable::World{};
  currentEngine = this;
  for (Scene* s : {active_.get(), kept_.get()}) {
    for (SceneObject* root : s->roots()) destroyNow(*root);
  }
  // Empties the step lists and frees the destroyed objects while the scenes still exist. Services
  // go after the scenes, so onDestroy can still reach them.
  applyRemovals();
  active_.reset();
  kept_.reset();
  staging_.reset();
  builtAhead_.reset();
  templates_.reset();
  systems_.clear();
  serviceSlots_.clear();
  services_.clear();
  currentEngine = previous && HandleTable::find(previousWorld) ? previous : nullptr;
}

// Numbers are shared by all engines in the process, so an engine's slot table can have gaps. If a
// type draws 2 and is the first service an engine makes, that table grows to three entries with 0
// and 1 null.
size_t detail::nextServiceSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

Engine* Engine::current() { return currentEngine; }
void Engine::makeCurrent() { currentEngine = this; }

Engine& Engine::currentOrStop(std::string_view what) {
  if (!currentEngine) {
    log::error("GAME: {} was used with no engine running", what);
    std::abort();
  }
  return *currentEngine;
}

Engine::Use::Use(Engine& engine)
    : previous_(currentEngine), previousWorld_(currentEngine ? currentEngine->handles_.world() : HandleTable::World{}) {
  engine.makeCurrent();
}

Engine::Use::~Use() { currentEngine = previous_ && HandleTable::find(previousWorld_) ? previous_ : nullptr; }

void Engine::removeSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// ---- objects ------------------------------------------------------------------------------

Scene& Engine::targetScene(SceneObject* parent) {
  if (parent) return parent->scene();
  // While a builder runs, objects made without a parent land in the scene being built, not in the
  // one on screen.
  return building_ ? *building_ : *active_;
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
  return createObjectIn(targetScene(parent), std::move(name), parent);
}

SceneObject& Engine::createObjectIn(Scene& scene, std::string name, SceneObject* parent) {
  SceneObject& o = scene.adopt(std::make_unique<SceneObject>(*this, scene, std::move(name)));
  if (parent) o.transform().setParent(&parent->transform(), false);
  o.refreshActive();
  return o;
}

// Copies depth first, so `made` lists a parent before its children. `map` collects the original
// ids of objects and components with their copies; references are left alone here, because one may
// point to a part of the tree not copied yet.
SceneObject& Engine::cloneTree(const SceneObject& original, SceneObject* parent, Scene& scene, CloneMap& map,
                               std::vector<SceneObject*>& made) {
  SceneObject& copy = scene.adopt(std::make_unique<SceneObject>(*this, scene, original.name()));
  made.push_back(&copy);
  map.add(original.id(), &copy);
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  // A copy of a copy keeps the first name: cloning "Orc" gives template name "Orc", and cloning
  // that copy after it was renamed "Boss" still gives "Orc".
  copy.templateName_ = original.templateName_.empty() ? original.name_ : original.templateName_;
  const Transform& t = original.transform();
  copy.transform_.setLocalPosition(t.localPosition());
  copy.transform_.setLocalRotation(t.localRotation());
  copy.transform_.setLocalScale(t.localScale());
  if (parent) copy.transform_.setParent(&parent->transform_, false);
  // Components are attached inactive: the lifecycle starts once the whole tree is in place.
  for (auto& c : original.components_) {
    if (c->destroyed_ || !c->type_->createComponent) continue;
    auto component = c->type_->createComponent();
    c->type_->copyFields(static_cast<Component*>(component.get()), static_cast<const Component*>(c.get()));
    component->enabled_ = c->enabled_;
    // Mapped before attach, which takes the pointer over.
    map.add(c->id(), component.get());
    copy.attach(std::move(component), *c->type_);
  }
  for (Transform* child : t.children()) cloneTree(child->object(), &copy, scene, map, made);
  return copy;
}

// Works in three passes: clone the whole tree without a parent, re-point the references, then hang
// it under the parent. The root's flag is cleared directly, without setActive, so no callback is
// triggered, and the flag it had is handed out first.
SceneObject& Engine::instantiateInactive(const SceneObject& original, Scene& scene, SceneObject* parent,
                                         bool* wasActive) {
  CloneMap map;
  std::vector<SceneObject*> made;
  // Nothing of the copy runs before every reference has been re-pointed.
  SceneObject& copy = cloneTree(original, nullptr, scene, map, made);
  if (wasActive) *wasActive = copy.activeSelf_;
  copy.activeSelf_ = false;
  for (SceneObject* o : made) {
    for (auto& c : o->components_) c->type_->remapFields(static_cast<Component*>(c.get()), map);
  }
  if (parent) copy.transform_.setParent(&parent->transform_, false);
  return copy;
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject* parent) {
  bool active = true;
  SceneObject& copy = instantiateInactive(original, targetScene(parent), parent, &active);
  copy.setActive(active);
  return copy;
}

// The position is set after the copy is switched on, so in a live scene onCreate and onEnable run
// before it, while onStart, which waits for runStarts, sees it.
SceneObject& Engine::instantiate(const SceneObject& original, Vec3 position, SceneObject* parent) {
  SceneObject& copy = instantiate(original, parent);
  copy.transform().setPosition(position);
  return copy;
}

// Only queues a handle, so an object that is gone by the time the queue is worked off is simply
// skipped. With a delay of 2 at time 10, it moves to the queue in the first applyRemovals at time
// 12 or later.
void Engine::destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({time_.time() + delaySeconds, Handle<SceneObject>(object)});
    return;
  }
  destroyQueue_.push_back(Handle<SceneObject>(object));
}

void Engine::destroy(Component& component) { componentDestroyQueue_.push_back(Handle<Component>(component)); }

void Engine::moveToScene(SceneObject& object, Scene& scene) {
  if (object.scene_ == &scene) return;
  std::vector<SceneObject*> tree{&object};
  // The list grows while it is walked, which gathers all descendants before any object changes
  // scene.
  for (size_t i = 0; i < tree.size(); ++i) {
    for (Transform* c : tree[i]->transform().children()) tree.push_back(&c->object());
  }
  bool wasLive = object.scene_->live();
  for (SceneObject* o : tree) scene.adopt(o->scene_->release(*o));
  // Steps are registered only on the way from a scene that is not live to a live one. Between two
  // live scenes the components are already listed, and a second entry would run them twice a
  // frame.
  if (!wasLive && scene.live()) {
    for (SceneObject* o : tree) {
      for (auto& c : o->components_) registerSteps(*c);
    }
  }
}

void Engine::keepAcrossLoads(SceneObject& object) {
  SceneObject& root = object.transform().root().object();
  if (&root != &object)
    log::warning("OBJECT: '{}' is kept across loads with its root '{}'", object.name(), root.name());
  moveToScene(root, *kept_);
}

SceneObject* Engine::find(std::string_view name, bool includeInactive) const {
  SceneObject* found = nullptr;
  // The visit cannot be stopped early, so `!found` keeps the first match; the active scene is
  // searched before the kept one.
  forEachObject([&](SceneObject& o) {
    if (!found && o.name() == name && !o.destroyPending_ && (includeInactive || o.activeInHierarchy())) found = &o;
  });
  return found;
}

// ---- lifecycle ------------------------------------------------------------------------------

void Engine::registerSteps(Component& c) {
  if (c.type_->hasFrameStep) frameList_.push_back(&c);
  if (c.type_->hasPhysicsStep) physicsList_.push_back(&c);
  if (c.type_->hasLateFrameStep) lateList_.push_back(&c);
}

void Engine::componentAttached(Component& c) {
  // In a scene still being built nothing is registered or called; swapScene does both for the
  // whole scene later.
  if (!c.object_->scene().live()) return;
  registerSteps(c);
  if (c.object_->activeInHierarchy()) {
    c.created_ = true;
    c.onCreate();
    // Tested again because onCreate may have disabled the component, switched its object off or
    // destroyed it.
    if (c.enabled_ && c.object_->activeInHierarchy() && !c.destroyed_) enableComponent(c);
  }
}

// enabledCalled_ pairs each onEnable with one onDisable and is set before the call, so a nested
// enable does nothing. onStart is queued, not called. A component switched off before runStarts
// leaves the queue unstarted, and its next enable queues it again.
void Engine::enableComponent(Component& c) {
  if (c.enabledCalled_) return;
  c.enabledCalled_ = true;
  c.onEnable();
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
}

void Engine::disableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.onDisable();
}

// Remembers each object's new state before any callback runs. If an earlier callback flips a later
// object, its state no longer matches and it is skipped here.
void Engine::applyActiveChanges(const std::vector<SceneObject*>& changed) {
  // Objects stay allocated until the end of the frame, so the list cannot dangle.
  std::vector<bool> wasOn;
  wasOn.reserve(changed.size());
  for (SceneObject* o : changed) wasOn.push_back(o->activeInHierarchy_);
  for (size_t i = 0; i < changed.size(); ++i) {
    SceneObject& o = *changed[i];
    if (o.activeInHierarchy_ != wasOn[i]) continue;
    if (o.activeInHierarchy_) objectActivated(o);
    else objectDeactivated(o);
  }
}

void Engine::objectActivated(SceneObject& object) {
  // Walked by index with the size read each time, since onCreate may attach further components to
  // this object.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    if (!c.created_) {
      c.created_ = true;
      c.onCreate();
    }
    if (c.enabled_ && object.activeInHierarchy_) enableComponent(c);
  }
}

// Switching an object off also stops its components' routines; componentEnabledChanged, for a
// single component, only makes the disable call.
void Engine::objectDeactivated(SceneObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    disableComponent(c);
    c.stopAllRoutines();
  }
}

void Engine::componentEnabledChanged(Component& c) {
  if (!c.created_ || !c.object_->activeInHierarchy() || c.destroyed_) return;
  if (c.enabled_) enableComponent(c);
  else disableComponent(c);
}

// ---- delayed calls --------------------------------------------------------------------------

void Engine::invoke(Component& target, std::string_view operation, float delay, float repeat) {
  // A wrong operation name is reported here, where the caller is known, and not when the call
  // falls due.
  if (!target.type().operation(operation)) {
    log::error("INVOKE: {} on '{}' has no operation '{}'", target.type().name, target.name(), operation);
    return;
  }
  // The order number identifies the call while others are added or erased, and settles ties
  // between calls due at the same time.
  delayed_.push_back({time_.time() + std::max(0.0f, delay), delayedOrder_++, Handle<Component>(target),
                      std::string(operation), repeat});
}

// An empty operation cancels every delayed call of the target, which is how removal uses it.
void Engine::cancelInvoke(const Component& target, std::string_view operation) {
  std::erase_if(delayed_, [&](const DelayedCall& d) {
    return d.target.id() == target.id() && (operation.empty() || d.operation == operation);
  });
}

bool Engine::isInvoking(const Component& target, std::string_view operation) const {
  return std::any_of(delayed_.begin(), delayed_.end(), [&](const DelayedCall& d) {
    return d.target.id() == target.id() && (operation.empty() || d.operation == operation);
  });
}

// Collects the order numbers of the due calls first, then looks each one up again before running
// it, because a call may add or cancel others. Calls added meanwhile wait for the next frame.
void Engine::runDelayedCalls() {
  double now = time_.time() + kTimeEpsilon;
  std::vector<uint64_t> due;
  for (auto& d : delayed_) {
    if (d.due <= now) due.push_back(d.order);
  }
  if (due.empty()) return;
  std::sort(due.begin(), due.end(), [&](uint64_t a, uint64_t b) {
    auto fa = std::find_if(delayed_.begin(), delayed_.end(), [&](auto& d) { return d.order == a; });
    auto fb = std::find_if(delayed_.begin(), delayed_.end(), [&](auto& d) { return d.order == b; });
    return fa->due != fb->due ? fa->due < fb->due : a < b;
  });
  for (uint64_t order : due) {
    auto it = std::find_if(delayed_.begin(), delayed_.end(), [&](auto& d) { return d.order == order; });
    if (it == delayed_.end()) continue;  // cancelled by an earlier call
    // Copied out because the entry may be erased just below, and the call itself may reallocate
    // delayed_.
    Handle<Component> target = it->target;
    std::string operation = it->operation;
    // A repeating call runs at most once a frame and catches up later: due at 1.0 with repeat 0.5
    // and the time at 2.2, it runs once and is next due at 1.5, so it runs again in the following
    // frame. The minimum of 1e-4 keeps the due time moving when repeat is 0.
    if (it->repeat >= 0) it->due += std::max(it->repeat, 1e-4f);
    else delayed_.erase(it);
    if (Component* c = target.get(); c && !c->destroyed_) c->call(operation);
  }
}

// ---- scenes ---------------------------------------------------------------------------------

bool Engine::loadScene(const std::string& name) {
  if (!catalog_.contains(name)) {
    log::error("SCENE: cannot load '{}': there is no scene of that name", name);
    return false;
  }
  // A later request in the same frame replaces this one, and a scene built ahead for the earlier
  // request is dropped.
  pendingScene_ = name;
  builtAhead_.reset();
  // An immediate load ends the asynchronous one. Its record is marked failed and done, so whoever
  // holds it does not wait forever.
  if (pendingLoad_) {
    pendingLoad_->failed = true;
    pendingLoad_->done = true;
    pendingLoad_.reset();
    staging_.reset();
  }
  return true;
}

// The result is never null: an unknown name gives a record already failed and done.
std::shared_ptr<SceneLoad> Engine::loadSceneAsync(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->scene = name;
  if (!catalog_.contains(name)) {
    log::error("SCENE: cannot load '{}': there is no scene of that name", name);
    load->failed = true;
    load->done = true;
    return load;
  }
  if (pendingLoad_) {
    log::warning("SCENE: loading '{}' replaces the load of '{}'", name, pendingLoad_->scene);
    pendingLoad_->failed = true;
    pendingLoad_->done = true;
    staging_.reset();
  }
  pendingLoad_ = load;
  return load;
}

// Saves the scene being built and its error text and restores both afterwards, so one build can
// run inside another. A failed builder's half-filled scene is freed on return, and only the reason
// is passed on.
Engine::BuiltAhead Engine::buildQuietly(const std::string& name) {
  BuiltAhead out{name, nullptr, false, {}};
  auto builder = catalog_.find(name);
  if (!builder) return out;
  auto scene = std::make_unique<Scene>(*this, name, Scene::Role::Staging);
  Scene* outer = building_;
  std::string outerError = std::move(buildError_);
  building_ = scene.get();
  buildError_.clear();
  bool ok = (*builder)(*this, *scene);
  building_ = outer;
  out.reason = std::exchange(buildError_, std::move(outerError));
  out.failed = !ok;
  if (ok) out.scene = std::move(scene);
  return out;
}

void Engine::reportBuildFailure(const std::string& name, const std::string& reason) {
  log::error("SCENE: '{}' could not be built; staying in '{}'", name, active_->name());
  // Keeps the last 16: a 17th failure pushes out the oldest, while failureCount_ goes on to 17.
  if (failures_.size() == 16) failures_.erase(failures_.begin());
  failures_.push_back({name, reason.empty() ? "its content has errors (see the log)" : reason});
  ++failureCount_;
}

std::unique_ptr<Scene> Engine::build(const std::string& name) {
  BuiltAhead built = buildQuietly(name);
  if (built.failed) reportBuildFailure(name, built.reason);
  return std::move(built.scene);
}

// A failure is stored in builtAhead_ without being reported; takeBuiltAhead reports it when
// applySceneChange collects the result.
void Engine::buildPendingSceneAhead() {
  if (pendingScene_.empty()) return;
  builtAhead_ = buildQuietly(pendingScene_);
}

std::unique_ptr<Scene> Engine::takeBuiltAhead() {
  BuiltAhead built = std::move(*builtAhead_);
  builtAhead_.reset();
  if (built.failed) reportBuildFailure(built.name, built.reason);
  return std::move(built.scene);
}

void Engine::reportBuildError(const std::string& reason) {
  if (building_ && buildError_.empty()) buildError_ = reason;
}

// The old scene is torn down while active_ still points to it, so its onDestroy calls see their
// own scene, and applyRemovals clears the step lists before it is freed. `next` must not be null.
void Engine::swapScene(std::unique_ptr<Scene> next) {
  for (SceneObject* root : active_->roots()) destroyNow(*root);
  applyRemovals();
  active_ = std::move(next);
  active_->setRole(Scene::Role::Active);
  time_.markSceneLoaded();
  log::info("SCENE: '{}' is active", active_->name());
  // These components were attached while the scene was not live, so their steps were not
  // registered then.
  for (auto& o : active_->objects_) {
    for (auto& c : o->components_) registerSteps(*c);
  }
  // The whole scene switches on before its first component hears of it.
  std::vector<SceneObject*> changed;
  for (SceneObject* root : active_->roots()) root->collectActiveChanges(changed);
  applyActiveChanges(changed);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneChanged(*this);
}

// An immediate load goes first. An asynchronous one takes at least two frames: built in frame 10,
// it sits in staging_ at progress 0.9 and can switch in frame 11 at the earliest, or later while
// allowActivation is false.
void Engine::applySceneChange() {
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    auto next = builtAhead_ && builtAhead_->name == name ? takeBuiltAhead() : build(name);
    if (next) swapScene(std::move(next));
    return;
  }
  if (!pendingLoad_) return;
  if (!staging_) {
    staging_ = build(pendingLoad_->scene);
    if (!staging_) {
      pendingLoad_->failed = true;
      pendingLoad_->done = true;
      pendingLoad_.reset();
      return;
    }
    pendingLoad_->progress = 0.9f;
    pendingLoadFrame_ = time_.frameCount();
    return;
  }
  if (pendingLoad_->allowActivation && time_.frameCount() > pendingLoadFrame_) {
    // The record leaves pendingLoad_ before the swap, so a component that asks for another load as
    // the scene switches on starts a new one and does not cancel this one.
    auto load = std::move(pendingLoad_);
    swapScene(std::move(staging_));
    load->progress = 1.0f;
    load->done = true;
  }
}

// ---- removal --------------------------------------------------------------------------------

void Engine::markDestroyed(SceneObject& object, std::vector<SceneObject*>& out) {
  out.push_back(&object);
  for (Transform* c : object.transform().children()) markDestroyed(c->object(), out);
}

// Returns at once if the object is already being destroyed, as when one of its own callbacks asks
// again. onDestroy is called only on components that had onCreate.
void Engine::destroyNow(SceneObject& object) {
  if (object.destroyPending_) return;
  std::vector<SceneObject*> tree;
  markDestroyed(object, tree);
  // Switch the tree off first (disable calls, routines stopped), then destroy calls.
  object.destroyPending_ = true;
  object.refreshActive();
  for (SceneObject* o : tree) {
    o->destroyPending_ = true;
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      c->stopAllRoutines();
      cancelInvoke(*c, {});
      c->destroyed_ = true;
      if (c->created_) c->onDestroy();
    }
  }
  listsDirty_ = true;
  // Unhooks the root from a parent that may live on.
  object.transform().setParent(nullptr, false);
  // The list has parents first, so going backwards releases children before their parents. The
  // graveyard keeps them allocated, since the step lists may still point to their components.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
    graveyard_.push_back((*it)->scene_->release(**it));
  }
}

// Delayed destroys that are due join the queue first, then single components go, then whole
// objects. The queues are walked by index because an onDestroy may add to the queue being worked
// off, and such an entry is handled in the same pass.
void Engine::applyRemovals() {
  double now = time_.time() + kTimeEpsilon;
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (it->due <= now) {
      destroyQueue_.push_back(it->object);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
    Component* c = componentDestroyQueue_[i].get();
    if (!c || c->destroyed_) continue;
    disableComponent(*c);
    c->stopAllRoutines();
    cancelInvoke(*c, {});
    c->destroyed_ = true;
    if (c->created_) c->onDestroy();
    listsDirty_ = true;
  }
  for (size_t i = 0; i < destroyQueue_.size(); ++i) {
    if (SceneObject* o = destroyQueue_[i].get()) destroyNow(*o);
  }
  componentDestroyQueue_.clear();
  destroyQueue_.clear();
  if (!listsDirty_) return;
  auto gone = [](Component* c) { return c->destroyed_; };
  // The raw pointers must leave these four lists before the components are freed below, both those
  // removed singly and those in the graveyard.
  std::erase_if(frameList_, gone);
  std::erase_if(physicsList_, gone);
  std::erase_if(lateList_, gone);
  std::erase_if(startQueue_, gone);
  for (Scene* s : {active_.get(), kept_.get()}) {
    for (auto& o : s->objects_) {
      std::erase_if(o->components_, [](auto& c) { return c->destroyed_; });
    }
  }
  graveyard_.clear();
  listsDirty_ = false;
}

// ---- the frame ------------------------------------------------------------------------------

void Engine::runStarts() {
  // An onStart that enables another component adds to this queue, and the new entry is started in
  // the same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->onStart();
  }
  startQueue_.clear();
}

void Engine::runStep(std::vector<Component*>& list, void (Component::*hook)()) {
  // The length is fixed up front, so a component added by a hook waits for the next pass; indexing
  // stays valid if the list reallocates. Components that have not had onStart are passed over.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->started_ && c->enabled_ && !c->destroyed_ && c->object_->activeInHierarchy_) (c->*hook)();
  }
}

void Engine::physicsSteps() {
  const double step = time_.physicsStep();
  if (time_.timeScale() <= 0) return;
  // Unused time carries over: a delta of 0.05 with a step of 0.02 runs two steps and leaves 0.01
  // for the next frame. The 1e-9 lets a step run when rounding leaves the sum just short.
  physicsAccumulator_ += time_.deltaTime();
  int steps = 0;
  while (physicsAccumulator_ + 1e-9 >= step && steps < settings_.maxPhysicsStepsPerFrame) {
    physicsAccumulator_ -= step;
    ++steps;
    time_.setInPhysicsStep(true);
    runStep(physicsList_, &Component::onPhysicsStep);
    routines_.resumePhysicsStep();
    for (size_t i = 0; i < systems_.size(); ++i)
      systems_[i]->physicsStep(*this);  // by index: a system may be added meanwhile
    time_.setInPhysicsStep(false);
  }
  // Drops the backlog when the limit is reached, so one long frame does not slow the following
  // ones. A delta of 0.5 at step 0.02 and limit 8 uses 0.16 and discards 0.34.
  if (steps == settings_.maxPhysicsStepsPerFrame && physicsAccumulator_ > step) physicsAccumulator_ = 0;
}

// Physics comes before the starts, so a new component gets its first physics step in a later
// frame, but its first onFrame in the frame it starts. Removals and the scene change come after
// all steps, when no step list is being walked.
void Engine::frame(double unscaledSeconds) {
  Use use(*this);
  time_.beginFrame(unscaledSeconds);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->pollInput(*this);  // 1
  physicsSteps();                                                              // 2
  runStarts();                                                                 // 3
  runStep(frameList_, &Component::onFrame);                                    // 4
  routines_.resumeTimedAndFrame();                                             // 5
  runDelayedCalls();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->animate(*this);  // 6
  runStep(lateList_, &Component::onLateFrame);                               // 7
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->lateFrame(*this);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);
  routines_.resumeEndOfFrame();  // 8
  applyRemovals();               // 9
  applySceneChange();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
}

}  // namespace elf
