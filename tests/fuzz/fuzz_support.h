#pragma once
// What the fuzz targets share: a scratch folder of their own, inputs that hold several files, and
// a content folder that is the shipped one with some files replaced by the input's.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace elf::fuzz {

// Logging off (unless ELFMAZE_FUZZ_LOG names a level) and a folder of this process (in memory where there is /dev/shm),
// removed at exit.
const std::filesystem::path& scratchFolder();
void emptyFolder(const std::filesystem::path& folder);

// An input made of several files, one after the other, each on lines of its own between lines
// holding only "%%" (which no JSON document has outside a string). Always `count` parts; the
// missing ones are empty.
std::vector<std::string> splitFiles(const uint8_t* data, size_t size, size_t count);

// The shipped content folder, linked entry by entry into the scratch folder; `ownFolders`
// ("maps", "templates/Fuzz") are real folders there, with the shipped files of the same folder
// linked in, so a target can write its files beside them. Made once per process.
const std::filesystem::path& contentCopy(std::initializer_list<const char*> ownFolders);

// installContent, with the sounds of the shipped content synthesized once per process (at a low
// rate) rather than once per input.
bool useContent(Engine& engine, const std::filesystem::path& root, LoadContext* settingsErrors = nullptr);

// Replaces a file (or the link to a shipped one) with `text`.
void writeFile(const std::filesystem::path& file, const std::string& text);

// Loads a map read from `file` (a name for messages) into one engine on the test fixtures'
// content, whose tilesets it resolves against, steps a frame and clears the scene again.
void loadFixtureMap(const Json& map, const char* file);

}  // namespace elf::fuzz
