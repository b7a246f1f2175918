#pragma once
// Where the interface font comes from: a TrueType file the content folder brings, else one the
// system's font configuration knows. No font folder is assumed, so the game finds its font on
// any distribution and in any prefix.
#include <filesystem>
#include <string>

namespace elf {

// The font file a content folder brings for the interface, when it has one.
std::filesystem::path contentFont(const std::filesystem::path& contentRoot);

// The file fontconfig matches to `pattern` ("DotGothic16", "DejaVu Sans:bold"); empty when it
// has none, or when `family` is given and the best match is of another family (fontconfig
// always offers something).
std::string systemFont(const std::string& pattern, const std::string& family = {});

// The interface font: the content's, else the pixel-style DotGothic16, else a bold sans serif.
// Empty when none is to be had.
std::string interfaceFont(const std::filesystem::path& contentRoot);

}  // namespace elf
