#pragma once
// Tells the player when a scene cannot be built (a damaged file, an unreadable map): a message
// over whatever is shown while the scene they were in goes on, and, when there was none yet, the
// fallback scene (the title) opens instead of a blank window. A tap or key ends the message.
#include <string>

#include "platform/core/engine.h"

namespace elf {

class SceneFailureNotice : public EngineSystem {
 public:
  explicit SceneFailureNotice(Engine& engine) : seen_(engine.sceneFailureCount()) {}

  // The scene to open when the first one of a run cannot be built.
  void setFallbackScene(std::string name) { fallback_ = std::move(name); }
  // What the player is being told, empty when nothing.
  const std::string& message() const { return message_; }

  void lateFrame(Engine& engine) override;
  void endFrame(Engine& engine) override;

 private:
  std::string fallback_;
  std::string message_;
  uint64_t seen_ = 0;   // failures told so far
  double shownAt_ = 0;  // real time the message came up
  bool triedFallback_ = false;
};

}  // namespace elf
