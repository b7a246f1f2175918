#pragma once
// Whole-file text storage for the player's files. A write never leaves a torn file: the text goes
// to a temporary file in the same folder, is flushed to the disk, and then replaces the old file
// in one rename, so a crash or power loss leaves either the old or the new content. A write that
// fails leaves the old file and no temporary file behind.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace elf::storage {

bool exists(const std::filesystem::path& path);

// What reading a file found. Unreadable is not damage: the file is there (or something else is
// in its place) but the disk or its permissions did not let us read it, so it must be kept.
enum class ReadStatus { Read, Missing, Unreadable };
ReadStatus readFile(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);
// True only when the file was read; the reason otherwise in `error`.
bool readText(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);
// Replaces the whole file with `text`; false (reason in `error`, old file untouched) on failure.
bool writeText(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);
// Makes `backup` hold the current content of `path` without copying it when the disk allows
// (a second name for the same data), so the old file survives the next write of `path`.
bool keepBackup(const std::filesystem::path& path, const std::filesystem::path& backup, std::string* error = nullptr);
// Renames an unreadable file out of the way to "<name>.unreadable-<n>" (the first free n) and
// returns the new path; empty on failure.
std::filesystem::path setAside(const std::filesystem::path& path, std::string* error = nullptr);

// Told of each file a write, a backup or a setting-aside changed, once the change is made. Where
// the disk is a copy in memory that must be saved (a browser page's), the backend saves it here.
// Files written some other way (appended to) are told with noteChange.
using ChangeListener = std::function<void(const std::filesystem::path& file)>;
void setChangeListener(ChangeListener listener);
void noteChange(const std::filesystem::path& file);

// Test seam: each step of a read or write asks the fault, when one is set, with the file it works
// on; an errno value other than 0 makes the step fail with it, as a full disk or a failing card
// would. An empty fault (the default) injects nothing.
enum class Step { Open, Read, Create, Write, Sync, Link, Rename };
using Fault = std::function<int(Step step, const std::filesystem::path& file)>;
void setFault(Fault fault);

}  // namespace elf::storage
