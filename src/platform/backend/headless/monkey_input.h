#pragma once
// Random play, to shake out faults no scripted test thought of: at random frames it steers,
// confirms, pauses, goes back, toggles fullscreen, taps, swipes and takes the focus away, as a
// restless player would. Everything comes from one seed, so a run that breaks repeats exactly
// (`elfmaze --monkey SEED`; add `--record FILE` to keep it as a replay).
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace elf {

class MonkeyInput : public InputSource {
 public:
  // Feeds the engine's input from now on, until destroyed.
  MonkeyInput(Engine& engine, uint64_t seed);
  ~MonkeyInput() override;
  MonkeyInput(const MonkeyInput&) = delete;
  MonkeyInput& operator=(const MonkeyInput&) = delete;

  void feed(Input& input, uint64_t frame) override;
  // How many things it has done so far (a swipe is one).
  uint64_t actions() const { return actions_; }

 private:
  enum class Step { KeyDown, KeyUp, TouchBegan, TouchMoved, TouchEnded, FocusLost, FocusGained, Fullscreen };
  struct Planned {
    uint64_t frame;
    Step step;
    Key key = Key::W;
    int touchId = 0;
    Vec2 position;
  };
  void plan(uint64_t frame, Step step, Key key = Key::W, int touchId = 0, Vec2 position = {});
  void startAction(const Input& input, uint64_t frame);
  void apply(Input& input, const Planned& p);
  uint64_t random();
  uint64_t below(uint64_t n) { return random() % n; }
  Vec2 somewhere(const Input& input);

  Engine& engine_;
  uint64_t state_;
  uint64_t actions_ = 0;
  int nextTouchId_ = 1;
  std::vector<Planned> planned_;  // by frame, oldest first; done steps are dropped
};

}  // namespace elf
