/*
 * Runs a list of states in order, one at a time. Start enters the first state; each Update then
 * steps the current one and, once it reports Done, finishes it and starts the next. The states
 * below it are the ready-made steps, which signal their end through SetDone. Listeners are told by
 * event name when a state ends and when the whole list has run.
 */
#include "framework/state_machine.h"

namespace elf {
namespace {
float frameTime() {
  // With no engine running time stands still, so waits and moves make no progress.
  Engine* e = Engine::current();
  return e ? e->time().deltaTime() : 0.0f;
}
}  // namespace

void StateMachine::Add(std::unique_ptr<IState> state) { States.push_back(std::move(state)); }

void StateMachine::Add(std::function<void()> cb) {
  States.push_back(std::make_unique<ActionState>(std::move(cb), 0.0f));
}

void StateMachine::Add(std::vector<std::unique_ptr<IState>> states) {
  for (auto& s : states) States.push_back(std::move(s));
}

IState* StateMachine::current() const {
  if (CurrentState < 0 || CurrentState >= int(States.size())) return nullptr;
  return States[CurrentState].get();
}

// An empty list has nothing to start: say so instead of failing later on a missing state.
void StateMachine::Start() {
  if (States.empty()) {
    log::error("STATE MACHINE: Start with no states");
    return;
  }
  CurrentState = 0;
  States[0]->OnStart();
  Running = true;
}

void StateMachine::Update() {
  if (!Running || CurrentState < 0) return;
  CurrentTime += frameTime();
  if (IState* s = current()) s->OnUpdate();
  // The state is looked up again because OnUpdate may have changed or cleared the list. At most
  // one state ends per Update.
  if (IState* s = current(); s && s->Done()) SetNextState();
}

void StateMachine::SetNextState() {
  Notify("OnChangeState");
  // Read after the listeners have run: one that calls Clear leaves index 0 on an empty list, and
  // the next check returns.
  int k = CurrentState;
  if (k < 0 || k >= int(States.size())) return;
  if (k < int(States.size()) - 1) {
    CurrentTime = 0;
    States[k]->OnFinish();
    CurrentState = k + 1;
    States[k + 1]->OnStart();
    return;
  }
  CurrentTime = 0;
  Running = false;
  States[k]->OnFinish();
  // Set before the listeners hear OnFinish, so one that restarts the machine does not have its new
  // index overwritten.
  CurrentState = -1;
  Notify("OnFinish");
}

// Only a running machine finishes its current state here; the listeners stay registered.
void StateMachine::Clear() {
  if (Running) {
    if (IState* s = current()) s->OnFinish();
  }
  CurrentState = 0;
  Running = false;
  States.clear();
}

void StateMachine::AddEventListener(const std::string& eventName, Callback cb) { Events[eventName].add(std::move(cb)); }

void StateMachine::RemoveEventListener(const std::string& eventName, const Callback& cb) {
  if (auto it = Events.find(eventName); it != Events.end()) it->second.remove(cb);
}

void StateMachine::Notify(const std::string& eventName) {
  if (auto it = Events.find(eventName); it != Events.end()) {
    CallbackList listeners = it->second;  // listeners may refill the machine's other events
    listeners.notify();
  }
}

void OneShootState::OnStart() {
  if (cb) cb();
  SetDone(true);
}

// A pure wait of 0 has no callback to run; it simply ends.
void ActionState::OnStart() {
  if (Delay == 0) {
    if (Cb) Cb();
    SetDone(true);
  }
}

void ActionState::OnUpdate() {
  if (Done()) return;
  CurrentTime += frameTime();
  // Strictly greater: with a Delay of 0.5 and frames of 0.25, the second frame reaches 0.5 and
  // still waits, and the third fires.
  if (CurrentTime > Delay) {
    SetDone(true);
    if (Cb) Cb();
  }
}

// Without a function the step ends on its first update.
void ReturnActionState::OnUpdate() { SetDone(Cb ? Cb() : true); }

void GoToVector2::OnStart() {
  if (scale != Vec3{} && self) self->transform().setLocalScale(scale);
}

// A target object that no longer exists has nowhere to go: the step ends.
void GoToVector2::OnUpdate() {
  SceneObject* o = self.get();
  if (!o) {
    SetDone(true);
    return;
  }
  Transform& t = o->transform();
  Vec2 p = moveTowards(t.position().xy(), newPosition, speed * frameTime());
  t.setPosition({p.x, p.y, 0});
  // Close enough counts as arrived: the last 0.02 units are skipped by placing the object exactly
  // on the target.
  if (distance(p, newPosition) < 0.02f) {
    t.setPosition({newPosition.x, newPosition.y, 0});
    SetDone(true);
  }
}

}  // namespace elf
