#pragma once
// A behaviour attached to a scene object. The engine calls the hooks below in the order written
// down in docs/architecture.md; a type declares its fields and operations with `describe`.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace elf {

class SceneObject;
class Transform;
class Engine;
struct Contact;

class Component : public Identified {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Engine& engine() const;
  const TypeInfo& type() const { return *type_; }
  const std::string& name() const;  // the scene object's name

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Lifecycle, called by the engine. Hooks are public so a type's declaration can see which
  // ones it overrides; game code never calls them directly.
  virtual void onCreate() {}       // once, when the object first becomes active
  virtual void onEnable() {}       // each time it becomes active and enabled
  virtual void onStart() {}        // once, before its first frame step
  virtual void onFrame() {}        // each frame step
  virtual void onPhysicsStep() {}  // each physics step (0.02 s of scaled time)
  virtual void onLateFrame() {}    // after animation, before rendering
  virtual void onDisable() {}      // each time it stops being active and enabled
  virtual void onDestroy() {}      // once, when destroyed (only if it was ever created)
  // Contacts, dispatched after each physics step.
  virtual void onCollisionEnter(const Contact&) {}
  virtual void onTriggerEnter(const Contact&) {}
  virtual void onTriggerExit(const Contact&) {}

  // Resumable routines owned by this component. They stop when its object is deactivated or it is
  // destroyed, not when only the component is disabled. Starting one while inactive does nothing
  // (and says so).
  RoutineId startRoutine(Routine routine);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Delayed calls of a declared operation by name, after `delay` seconds of scaled time. They
  // keep their time while the component is disabled and are dropped when it is destroyed.
  void invoke(std::string_view operation, float delaySeconds);
  // Repeats every `repeatSeconds` after the first call, until cancelled.
  void invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds);
  void cancelInvoke();
  void cancelInvoke(std::string_view operation);
  bool isInvoking(std::string_view operation) const;
  bool isInvoking() const;
  // Calls a declared operation now; false (with an error line) when the type has none.
  bool call(std::string_view operation);

  template <class T>
  T* getComponent() const;

 private:
  friend class SceneObject;
  friend class Engine;
  friend class RoutineScheduler;
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
  bool destroyed_ = false;
  std::vector<RoutineId> routines_;
};

class TypeRegistry;

template <Described T>
TypeInfo& typeInfo() {
  static TypeInfo* info = [] {
    auto* i = new TypeInfo();  // lives for the whole run, like the registry that points at it
    i->type = typeid(T);
    i->name = typeid(T).name();
    TypeBuilder<T> builder(*i);
    T::describe(builder);
    if constexpr (std::is_base_of_v<Component, T>) {
      i->isComponent = true;
      i->hasFrameStep = !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;
      i->hasPhysicsStep = !std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>;
      i->hasLateFrameStep = !std::is_same_v<decltype(&T::onLateFrame), void (Component::*)()>;
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        i->createComponent = [] { return std::unique_ptr<Component>(new T()); };
      }
    } else if constexpr (std::is_default_constructible_v<T>) {
      i->createRecord = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    }
    return i;
  }();
  return *info;
}

template <Described T>
bool registerType(const char* name) {
  TypeInfo& info = typeInfo<T>();
  info.name = name;
  TypeRegistry::instance().add(info);
  return true;
}

}  // namespace elf

// Registers a described type under its own name; place it in the type's .cpp, inside its
// namespace.
#define ELF_REGISTER(T) [[maybe_unused]] static const bool elf_registered_##T = ::elf::registerType<T>(#T);
