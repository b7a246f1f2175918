#pragma once
// The player's files in a browser page live in a folder kept in memory and copied to the
// browser's own storage (IndexedDB). The page loads that copy before the game starts; every
// change the storage service reports is copied back at once, so a closed tab loses nothing.

namespace elf::web {

// Starts copying the in-memory folder to the browser's storage; a copy asked for while one is
// under way follows it, so the last change always lands.
void flushSaves();

}  // namespace elf::web
