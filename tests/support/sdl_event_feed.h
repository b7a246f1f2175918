#pragma once
// Hand-made SDL events (keys, controller buttons and sticks) handed to the game's SDL input
// translation in the next frame, as a window would.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/backend/sdl/sdl_input.h"
#include "platform/input/input.h"

namespace elf::test {

class SdlEventFeed : public InputSource {
 public:
  SdlInput sdl;
  std::vector<SDL_Event> next;
  void feed(Input& input, uint64_t) override {
    for (const SDL_Event& e : next) sdl.handle(e, input);
    next.clear();
  }
};

}  // namespace elf::test
