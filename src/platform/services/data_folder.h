#pragma once
// The folder the game keeps the player's files in (progress, lives, preferences, analytics).
// In order of precedence: the folder given on the command line (setDataFolderOverride), the
// environment variable ELFMAZE_DATA_DIR, and the standard per-user folder of the platform. Tests
// and players who want separate saves point the first two elsewhere.
#include <filesystem>
#include <functional>

namespace elf {

// The system's standard per-user folder for an application, as the backend that knows it finds
// it: installed by that backend at start-up; empty when the system offers none.
using PerUserFolder = std::function<std::filesystem::path(const char* organisation, const char* application)>;
void setPerUserFolder(PerUserFolder find);
// Used for every later dataFolder(); an empty path removes the override.
void setDataFolderOverride(const std::filesystem::path& folder);
// The folder, created if missing. Falls back to "./elfmaze-data" with a warning when no other
// folder can be had.
std::filesystem::path dataFolder();
// The folder for files the game can always make again (synthesized sounds), shared by every
// data folder: the override when set, else ELFMAZE_CACHE_DIR, else the system's per-user cache
// folder (XDG_CACHE_HOME or ~/.cache on Unix desktops, a "cache" folder in the per-user folder
// elsewhere). Empty when there is none: nothing is kept. Not created here.
void setCacheFolderOverride(const std::filesystem::path& folder);
std::filesystem::path cacheFolder();
// A new empty folder under the system's temporary folder, for runs that must not touch the
// player's saves (replays).
std::filesystem::path freshTemporaryDataFolder();

}  // namespace elf
