#include "platform/ui/scene_failure_notice.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace elf {
namespace {

// Long enough to read two lines; a message with nothing behind it stays.
constexpr double kShownSeconds = 8;
constexpr size_t kMaxReason = 200;

}  // namespace

void SceneFailureNotice::endFrame(Engine& engine) {
  if (engine.sceneFailureCount() == seen_) return;
  seen_ = engine.sceneFailureCount();
  const SceneFailure& f = engine.sceneFailures().back();
  // The first words of the reason name the file and field; the log has all of it.
  std::string reason = f.reason;
  if (reason.size() > kMaxReason) {
    size_t cut = kMaxReason;
    while (cut > 0 && (uint8_t(reason[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    reason = reason.substr(0, cut) + "...";
  }
  message_ = "'" + f.scene + "' could not be opened:\n" + reason;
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
  int fontSize = std::clamp(int(std::min(screen.x, screen.y) / 36), 12, 32);
  GuiLabel label;
  label.x = screen.x * 0.05f;
  label.w = screen.x * 0.9f;
  label.h = float(fontSize) * 11;  // room for the lines of the longest message at this width
  label.y = (screen.y - label.h) / 2;
  label.text = message_;
  label.fontSize = fontSize;
  label.alignment = TextAnchor::MiddleCenter;
  label.background = Color{0.1f, 0.05f, 0.05f, 0.85f};
  engine.service<ImmediateGui>().label(std::move(label));
}

}  // namespace elf
