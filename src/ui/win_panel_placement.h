#pragma once
// Where the win panel sits so the hero it was earned by stays in view: below him on a screen
// held upright, beside him on a wide one.
#include "platform/core/math.h"
#include "platform/ui/ui_rect.h"

namespace elf {

struct WinPanelPlacement {
  Vec2 anchor;  // anchor and pivot, fractions of the screen
  Vec2 offset;  // canvas units from the anchor
};

WinPanelPlacement PlaceWinPanel(Vec2 screen);

// The middle of the larger strip of screen the panel leaves free (above or beside it), in
// fractions of the screen from the bottom left.
Vec2 FreeAreaCentre(Vec2 screen, const UiRect& panel);

}  // namespace elf
