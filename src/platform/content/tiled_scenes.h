#pragma once
// Level maps: content/levels/<scene name>.tmj ("Chapter1_Level1" is levels/Chapter1_Level1.tmj).
#include <filesystem>

#include "platform/core/engine.h"

namespace elf {

void addTiledScenes(Engine& engine, const std::filesystem::path& contentRoot);

}  // namespace elf
