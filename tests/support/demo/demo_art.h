#pragma once
// Placeholder art drawn by code at 16 pixels per tile, for the render benchmark and the demo scene
// of tests/fixtures/demo_content: sprites named "demo/<name>" ("demo/grass", "demo/elf_0", ...).
#include <string>

#include "platform/core/core.h"
#include "platform/render/sprite.h"

namespace elf::demo {

// The sprite of that name, or nullptr.
Sprite demoSprite(const std::string& name);
// Lets the content of `engine` name the demo sprites; other sprite paths go to the resolver
// already in place.
void installDemoArt(Engine& engine);

}  // namespace elf::demo
