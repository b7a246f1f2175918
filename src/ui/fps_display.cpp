/*
 * Eases `deltaTime` a tenth of the way toward the unscaled frame time on each frame, debug switch
 * or not, then late in the frame draws it in milliseconds and frames per second.
 */
#include "ui/fps_display.h"

#include "level/level.h"
#include "platform/input/input.h"
#include "platform/ui/immediate_gui.h"

namespace elf {

ELF_REGISTER(FPSDisplay)

void FPSDisplay::onFrame() { deltaTime += (engine().time().unscaledDeltaTime() - deltaTime) * 0.1f; }

void FPSDisplay::onLateFrame() {
  if (!Level::DEBUG() || deltaTime <= 0) return;
  Vec2 screen = engine().service<Input>().screenSize();
  int w = int(screen.x), h = int(screen.y);
  float fps = 1.0f / deltaTime;
  GuiLabel label;
  label.x = 0, label.y = 70, label.w = float(w), label.h = float(h * 2 / 100);
  // Integer arithmetic: a height of 1080 gives 2160 / 50 = 43.
  label.fontSize = h * 2 / 50;
  label.text = fmt::format("{:.1f} ms ({:.0f} fps)", deltaTime * 1000.0f, fps);
  label.color = fps > 30 ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1};
  // The background colour as the overlay has it: black at alpha 5, i.e. fully opaque.
  label.background = Color{0, 0, 0, 1};
  label.alignment = TextAnchor::UpperLeft;
  engine().service<ImmediateGui>().label(label);
}

}  // namespace elf
