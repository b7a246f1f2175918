#include "platform/ui/scene_failure_notice.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace elf {
namespace {

// Long enough to read two lines; a message with nothing behind it stays.
constexpr double kShownSeconds = 8;

}  // namespace

void SceneFailureNotice::endFrame(Engine& engine) {
  if (engine.sceneFailureCount() == seen_) return;
  seen_ = engine.sceneFailureCount();
  const SceneFailure& f = engine.sceneFailures().back();
  message_ = "'" + f.scene + "' could not be opened:\n" + f.reason;
  shownAt_ = engine.time().realTime();
  engine.service<UiSystem>();  // draws the message even over a scene with no interface
  bool nothingShown = engine.activeScene().name().empty();
  if (nothingShown && !triedFallback_ && !fallback_.empty() && f.scene != fallback_) {
    triedFallback_ = true;
    engine.loadScene(fallback_);
  }
}

void SceneFailureNotice::lateFrame(Engine& engine) {
  if (message_.empty()) return;
  Input& input = engine.service<Input>();
  bool nothingBehind = engine.activeScene().name().empty();
  bool dismissed = !input.allTouches().empty() || input.pressed(Key::Return) || input.pressed(Key::Escape);
  if (!nothingBehind && (dismissed || engine.time().realTime() - shownAt_ > kShownSeconds)) {
    message_.clear();
    return;
  }
  Vec2 screen = input.screenSize();
  if (screen.x <= 0 || screen.y <= 0) screen = {1280, 720};
  int fontSize = std::clamp(int(std::min(screen.x, screen.y) / 30), 12, 40);
  GuiLabel label;
  label.x = screen.x * 0.05f;
  label.w = screen.x * 0.9f;
  label.h = float(fontSize) * 8;
  label.y = (screen.y - label.h) / 2;
  label.text = message_;
  label.fontSize = fontSize;
  label.alignment = TextAnchor::MiddleCenter;
  label.background = Color{0.1f, 0.05f, 0.05f, 0.85f};
  engine.service<ImmediateGui>().label(std::move(label));
}

}  // namespace elf
