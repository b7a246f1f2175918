#pragma once
// Placeholder art for the front-end demo scene, drawn by code at 16 pixels per tile, until the
// game's own art is compiled: sprites named "demo/<name>" ("demo/grass", "demo/elf_0", ...).
#include <string>

#include "platform/render/sprite.h"

namespace elf::demo {

// The sprite of that name, or nullptr.
Sprite demoSprite(const std::string& name);
// Lets content name the demo sprites; other sprite paths go to the resolver already in place.
void installDemoArt();

}  // namespace elf::demo
