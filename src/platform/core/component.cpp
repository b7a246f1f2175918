/*
 * Gives components their access to the scene object and engine they belong to. Routines and
 * delayed calls are forwarded to the engine with the component as their owner, while call looks an
 * operation up in the type's description and runs it at once. The plain accessors and the delayed
 * calls need a component already attached to an object.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace elf {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

// The flag changes before the engine is told, so isActiveAndEnabled already gives the new answer
// during that call. Before attachment only the flag is kept.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) engine().componentEnabledChanged(*this);
}

RoutineId Component::startRoutine(Routine routine) {
  if (!object_ || destroyed_) return {};
  if (!object_->activeInHierarchy()) {
    log::warning("ROUTINE: not started on '{}' ({}): its object is inactive", name(), type_->name);
    return {};
  }
  return engine().routines().start(std::move(routine), this);
}

void Component::stopRoutine(RoutineId id) {
  if (object_) engine().routines().stop(id);
}

void Component::stopAllRoutines() {
  if (!object_) return;
  // The scheduler has access to routines_ and may change it while stopping one, so the loop runs
  // over a copy.
  auto ids = routines_;
  for (RoutineId id : ids) engine().routines().stop(id);
  routines_.clear();
}

void Component::invoke(std::string_view operation, float delaySeconds) {
  engine().invoke(*this, operation, delaySeconds, -1);
}

void Component::invokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
  // A repeat of -1 marks a single call, as invoke passes it, so negative intervals are raised to 0
  // to stay repeating.
  engine().invoke(*this, operation, delaySeconds, repeatSeconds < 0 ? 0 : repeatSeconds);
}

void Component::cancelInvoke() { engine().cancelInvoke(*this, {}); }
void Component::cancelInvoke(std::string_view operation) {
  // An empty name means every operation to the engine, so it is stopped here rather than
  // cancelling them all.
  if (!operation.empty()) engine().cancelInvoke(*this, operation);
}
bool Component::isInvoking(std::string_view operation) const { return engine().isInvoking(*this, operation); }
bool Component::isInvoking() const { return engine().isInvoking(*this, {}); }

bool Component::call(std::string_view operation) {
  if (const OperationInfo* op = type_->operation(operation)) {
    op->call(static_cast<Component*>(this));
    return true;
  }
  log::error("CALL: {} on '{}' has no operation '{}'", type_->name, name(), operation);
  return false;
}

}  // namespace elf
