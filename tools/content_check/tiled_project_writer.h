#pragma once
// The editor's files of a content folder as they should be now (the Tiled project, its object
// types, the object tileset and its picture), compared with what is there or written over it.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/load_context.h"

namespace elf::tools {

struct GeneratedFile {
  std::string path;  // under the content folder
  std::string text;
};

struct GeneratedProject {
  std::vector<GeneratedFile> files;
  std::vector<LoadError> errors;  // what keeps the files from being written (see TiledProjectFiles)
};

// From the component types registered now and the templates of the folder at `root`, numbering
// object tiles after the tileset already there.
GeneratedProject generateTiledProject(const std::filesystem::path& root);

// Writes every file (each replaced whole, never torn), or none while `project` has errors. False
// with the reason in `why`.
bool writeTiledProject(const std::filesystem::path& root, const GeneratedProject& project, std::string& why);

// The files of `project` whose copy under `root` differs (or is missing).
std::vector<std::string> staleTiledProjectFiles(const std::filesystem::path& root, const GeneratedProject& project);

}  // namespace elf::tools
