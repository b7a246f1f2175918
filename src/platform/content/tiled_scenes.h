#pragma once
// Level maps: content/maps/<scene name>.tmj ("Chapter1_Level1" is maps/Chapter1_Level1.tmj).
#include <filesystem>

#include "platform/core/engine.h"

namespace elf {

void addTiledScenes(Engine& engine, const std::filesystem::path& contentRoot);

}  // namespace elf
