#pragma once
// The Tiled project file that lets a designer build levels in the editor: every component type
// becomes a class property type whose members are its authored fields with their defaults, and
// every template becomes an object class to pick for placed objects.
//   content_check --write-tiled-project   (rewrites content/elfmaze.tiled-project)
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace elf {

OrderedJson tiledProject(const std::vector<std::string>& templateNames);

}  // namespace elf
