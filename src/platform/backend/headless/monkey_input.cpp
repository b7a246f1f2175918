#include "platform/backend/headless/monkey_input.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/services/device.h"

namespace elf {
namespace {

// About one new action every eight frames: busy, with room for what it started to play out.
constexpr uint64_t kActionOdds = 8;
constexpr std::array kSteeringKeys = {Key::W, Key::A, Key::S, Key::D, Key::Up, Key::Down, Key::Left, Key::Right};

}  // namespace

MonkeyInput::MonkeyInput(Engine& engine, uint64_t seed) : engine_(engine), state_(seed) {
  engine_.service<Input>().addSource(this);
}

MonkeyInput::~MonkeyInput() {
  if (Input* input = engine_.findService<Input>()) input->removeSource(this);
}

// splitmix64: the same numbers from the same seed on every machine and standard library.
uint64_t MonkeyInput::random() {
  uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

Vec2 MonkeyInput::somewhere(const Input& input) {
  Vec2 screen = input.screenSize();
  auto along = [this](float length) { return float(below(1000)) / 1000.0f * std::max(length, 1.0f); };
  return {along(screen.x), along(screen.y)};
}

void MonkeyInput::plan(uint64_t frame, Step step, Key key, int touchId, Vec2 position) {
  Planned p{frame, step, key, touchId, position};
  auto at = std::upper_bound(planned_.begin(), planned_.end(), frame,
                             [](uint64_t when, const Planned& q) { return when < q.frame; });
  planned_.insert(at, p);
}

void MonkeyInput::startAction(const Input& input, uint64_t frame) {
  ++actions_;
  auto tap = [&](Key key, uint64_t held) {
    plan(frame, Step::KeyDown, key);
    plan(frame + held, Step::KeyUp, key);
  };
  // Out of a hundred: mostly steering, taps and swipes; going back and pausing seldom enough
  // that menus are left for the screens behind them.
  uint64_t roll = below(100);
  if (roll < 40) {
    tap(kSteeringKeys[below(kSteeringKeys.size())], 1 + below(30));
  } else if (roll < 48) {
    tap(below(2) ? Key::Return : Key::Space, 1 + below(3));
  } else if (roll < 52) {
    tap(Key::Escape, 1 + below(3));  // pause in a level, back in the menus
  } else if (roll < 55) {
    tap(Key::Back, 1 + below(3));  // a phone's back action
  } else if (roll < 58) {
    tap(Key::F11, 1);
    plan(frame, Step::Fullscreen);
  } else if (roll < 80) {  // a tap on the screen, on a button or not
    int id = nextTouchId_++;
    Vec2 at = somewhere(input);
    plan(frame, Step::TouchBegan, Key::W, id, at);
    plan(frame + 1 + below(5), Step::TouchEnded, Key::W, id, at);
  } else if (roll < 95) {  // a swipe in any direction, short or long, quick or slow
    int id = nextTouchId_++;
    Vec2 from = somewhere(input);
    float angle = float(below(360)) * 3.14159265f / 180.0f;
    float length = 20.0f + float(below(400));
    Vec2 to = from + Vec2{std::cos(angle), std::sin(angle)} * length;
    uint64_t frames = 1 + below(8);
    plan(frame, Step::TouchBegan, Key::W, id, from);
    for (uint64_t i = 1; i <= frames; ++i)
      plan(frame + i, Step::TouchMoved, Key::W, id, lerp(from, to, float(i) / float(frames)));
    plan(frame + frames + 1, Step::TouchEnded, Key::W, id, to);
  } else {  // the phone rings: the game loses the focus for a moment
    plan(frame, Step::FocusLost);
    plan(frame + 1 + below(60), Step::FocusGained);
  }
}

void MonkeyInput::apply(Input& input, const Planned& p) {
  switch (p.step) {
    case Step::KeyDown:
      input.setKey(p.key, true);
      break;
    case Step::KeyUp:
      input.setKey(p.key, false);
      break;
    case Step::TouchBegan:
      input.touchBegan(p.touchId, p.position);
      break;
    case Step::TouchMoved:
      input.touchMoved(p.touchId, p.position);
      break;
    case Step::TouchEnded:
      input.touchEnded(p.touchId, p.position);
      break;
    case Step::FocusLost:
      input.setFocus(false);
      break;
    case Step::FocusGained:
      input.setFocus(true);
      break;
    case Step::Fullscreen: {  // what the window does on F11
      Device& device = engine_.service<Device>();
      device.setFullscreen(!device.fullscreen());
      break;
    }
  }
}

void MonkeyInput::feed(Input& input, uint64_t frame) {
  if (below(kActionOdds) == 0) startAction(input, frame);
  size_t done = 0;
  while (done < planned_.size() && planned_[done].frame <= frame) apply(input, planned_[done++]);
  planned_.erase(planned_.begin(), planned_.begin() + long(done));
}

}  // namespace elf
