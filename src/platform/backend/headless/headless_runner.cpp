#include "platform/backend/headless/headless_runner.h"

namespace elf {

HeadlessRunner::HeadlessRunner(Engine& engine, double frameSeconds) : engine_(engine), frameSeconds_(frameSeconds) {
  engine_.service<Input>().addSource(&script_);
}

HeadlessRunner::~HeadlessRunner() {
  if (Input* input = engine_.findService<Input>()) input->removeSource(&script_);
}

void HeadlessRunner::runFrames(uint64_t frames) {
  for (uint64_t i = 0; i < frames; ++i) engine_.frame(frameSeconds_);
}

bool HeadlessRunner::runUntil(const std::function<bool()>& done, uint64_t maxFrames) {
  for (uint64_t i = 0; i < maxFrames; ++i) {
    engine_.frame(frameSeconds_);
    if (done()) return true;
  }
  return false;
}

}  // namespace elf
