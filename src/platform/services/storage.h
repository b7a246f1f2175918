#pragma once
// Whole-file text storage for the player's files. A write never leaves a torn file: the text goes
// to a temporary file in the same folder, is flushed to the disk, and then replaces the old file
// in one rename, so a crash or power loss leaves either the old or the new content.
#include <filesystem>
#include <string>
#include <string_view>

namespace elf::storage {

bool exists(const std::filesystem::path& path);
// False (with the reason in `error`) when the file cannot be read.
bool readText(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);
// Replaces the whole file with `text`; false (reason in `error`, old file untouched) on failure.
bool writeText(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);
// Makes `backup` hold the current content of `path` without copying it when the disk allows
// (a second name for the same data), so the old file survives the next write of `path`.
bool keepBackup(const std::filesystem::path& path, const std::filesystem::path& backup, std::string* error = nullptr);
// Renames an unreadable file out of the way to "<name>.unreadable-<n>" (the first free n) and
// returns the new path; empty on failure.
std::filesystem::path setAside(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace elf::storage
