/*
 * Places the win panel by the screen's shape, and finds the middle of the larger strip a panel
 * leaves free.
 */
#include "ui/win_panel_placement.h"

namespace elf {
namespace {
constexpr float kMargin = 24;  // canvas units between the panel and the screen's edge
}

WinPanelPlacement PlaceWinPanel(Vec2 screen) {
  if (screen.y > screen.x) return {{0.5f, 0.0f}, {0, kMargin}};
  return {{1.0f, 0.5f}, {-kMargin * 2, 0}};
}

Vec2 FreeAreaCentre(Vec2 screen, const UiRect& panel) {
  if (screen.x <= 0 || screen.y <= 0) return {0.5f, 0.5f};
  float above = screen.y - (panel.y + panel.h), left = panel.x;
  // On a 1000 by 2000 screen, a panel at x 100 with its top at 800 gives a height of 0.7.
  if (above >= left && above > 0) return {0.5f, (panel.y + panel.h + screen.y) * 0.5f / screen.y};
  if (left > 0) return {left * 0.5f / screen.x, 0.5f};
  return {0.5f, 0.5f};
}

}  // namespace elf
