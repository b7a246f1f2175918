#pragma once
// Loads a level scene headless, as the level list opens it, and reads its layout and the map's
// own marks for the solver.
#include <filesystem>
#include <string>

#include "solver/level_layout.h"

namespace elf::solver {

// False with the reason in `error` when the scene is no level or does not load.
bool LoadLevelLayout(const std::filesystem::path& contentRoot, const std::string& scene, LevelLayout& out,
                     std::string& error);

}  // namespace elf::solver
