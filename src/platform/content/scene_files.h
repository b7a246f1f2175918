#pragma once
// Scenes written as JSON files under the content folder's "scenes/" ("Menu" is
// scenes/Menu.json): {"objects": [...]} in the object format of ObjectLoader.
#include <filesystem>
#include <string>

#include "platform/core/engine.h"

namespace elf {

// Lets `engine` load every scene file found under `contentRoot`.
void addSceneFiles(Engine& engine, const std::filesystem::path& contentRoot);

// Reads a whole text file; false (with the reason in `error`) when it cannot.
bool readTextFile(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);
// Reads a whole JSON file; false (with the reason recorded in `ctx`) when it cannot be read or
// is not JSON.
bool readJsonFile(const std::filesystem::path& path, Json& out, LoadContext& ctx);

}  // namespace elf
