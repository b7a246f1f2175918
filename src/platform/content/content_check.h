#pragma once
// Loads everything in a content folder and answers every error found, each with its file, object
// and field: settings, sprite sheets, templates, data assets and resources, scene files and
// level maps. The content checker tool prints them; the tests run it on content/.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/load_context.h"

namespace elf {

class Engine;

struct ContentReport {
  std::vector<LoadError> errors;
  std::vector<std::string> checked;  // files looked at, relative to the content folder
  std::vector<std::string> skipped;  // JSON files nothing here knows how to read
};

// `setUp` installs what the game adds to its engine before content loads (generated art).
ContentReport checkContent(const std::filesystem::path& contentRoot, const std::function<void(Engine&)>& setUp = {});

}  // namespace elf
