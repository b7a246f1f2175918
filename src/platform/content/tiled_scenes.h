#pragma once
// Level maps: content/maps/<scene name>.tmj or .tmx ("Chapter1_Level1" is
// maps/Chapter1_Level1.tmj), whichever format the designer saved it in.
#include <filesystem>
#include <string>

#include "platform/core/engine.h"

namespace elf {

void addTiledScenes(Engine& engine, const std::filesystem::path& contentRoot);

// The map file of `scene` under `contentRoot`, or an empty path when there is none.
std::filesystem::path tiledMapFile(const std::filesystem::path& contentRoot, const std::string& scene);

}  // namespace elf
