#pragma once
// Scripted sequences: an ordered list of small state objects run one after another by an owner
// that calls Update from its own frame step.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace elf {

class IState {
 public:
  virtual ~IState() = default;
  virtual void OnStart() = 0;
  virtual void OnUpdate() = 0;
  virtual void OnFinish() = 0;
  virtual bool Done() const = 0;
  virtual void SetDone(bool done) = 0;
};

class State : public IState {
 public:
  bool Done() const override { return done_; }
  void SetDone(bool done) override { done_ = done; }
  void OnFinish() override {}
  void OnStart() override {}
  void OnUpdate() override {}

 protected:
  State() = default;

 private:
  bool done_ = false;
};

class StateMachine {
 public:
  int CurrentState = 0;  // -1 once the last state has finished
  std::vector<std::unique_ptr<IState>> States;
  std::map<std::string, CallbackList> Events;
  bool Running = false;
  float CurrentTime = 0;  // seconds spent in the current state

  void Add(std::unique_ptr<IState> state);
  void Add(std::function<void()> cb);  // a step that runs cb as soon as it starts
  void Add(std::vector<std::unique_ptr<IState>> states);
  void Start();
  void Update();
  void Clear();
  void AddEventListener(const std::string& eventName, Callback cb);
  void RemoveEventListener(const std::string& eventName, const Callback& cb);
  void Notify(const std::string& eventName);

 private:
  void SetNextState();
  IState* current() const;
};

// Runs its callback once, at its start.
class OneShootState : public State {
 public:
  explicit OneShootState(std::function<void()> callback) : cb(std::move(callback)) {}
  static std::unique_ptr<IState> Create(std::function<void()> callback) {
    return std::make_unique<OneShootState>(std::move(callback));
  }
  void OnStart() override;
  std::function<void()> cb;
};

// Waits `Delay` seconds of scaled time, then runs its callback.
class ActionState : public State {
 public:
  ActionState(std::function<void()> cb, float delay) : Cb(std::move(cb)), Delay(delay) {}
  explicit ActionState(float delay) : Delay(delay) {}
  void OnStart() override;
  void OnUpdate() override;
  std::function<void()> Cb;
  float Delay = 0;
  float CurrentTime = 0;
};

// Polls its function each frame until it answers true.
class ReturnActionState : public State {
 public:
  explicit ReturnActionState(std::function<bool()> cb) : Cb(std::move(cb)) {}
  void OnUpdate() override;
  std::function<bool()> Cb;
};

// Moves an object to a point at a steady speed (world units per second).
class GoToVector2 : public State {
 public:
  GoToVector2(Handle<SceneObject> object, Vec2 target, float unitsPerSecond)
      : GoToVector2(object, target, unitsPerSecond, {}) {}
  GoToVector2(Handle<SceneObject> object, Vec2 target, float unitsPerSecond, Vec3 endScale)
      : self(object), newPosition(target), scale(endScale), speed(unitsPerSecond) {}
  void OnStart() override;
  void OnUpdate() override;
  Handle<SceneObject> self;
  Vec2 newPosition;
  Vec3 scale;  // the zero vector leaves the scale alone
  float speed = 0;
};

}  // namespace elf
