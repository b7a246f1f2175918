/*
 * Decides where the player's files, the cache and throwaway runs live. The two overrides and the
 * per-user lookup are kept in function-local statics shared by the whole process. The folder
 * functions consult them afresh on each call, so a setter affects later calls but not paths
 * already handed out.
 */
#include "platform/services/data_folder.h"

#include <cstdlib>
#include <random>
#include <system_error>

#include "platform/core/log.h"

namespace elf {
namespace {
// A static inside a function is built on first use, so it is ready even for a call made while
// other globals are still being set up.
std::filesystem::path& overrideFolder() {
  static std::filesystem::path folder;
  return folder;
}

std::filesystem::path& cacheOverride() {
  static std::filesystem::path folder;
  return folder;
}

PerUserFolder& perUserFolder() {
  static PerUserFolder find;
  return find;
}

std::filesystem::path chooseFolder() {
  if (!overrideFolder().empty()) return overrideFolder();
  // A variable that is set but empty counts as unset and falls through to the next choice.
  if (const char* env = std::getenv("ELFMAZE_DATA_DIR"); env && *env) return env;
  if (perUserFolder()) {
    if (std::filesystem::path pref = perUserFolder()("ElfMaze", "ElfMaze"); !pref.empty()) return pref;
  }
  log::warning("STORAGE: no per-user folder on this platform; keeping files in ./elfmaze-data");
  return "elfmaze-data";
}
}  // namespace

void setPerUserFolder(PerUserFolder find) { perUserFolder() = std::move(find); }

void setDataFolderOverride(const std::filesystem::path& folder) { overrideFolder() = folder; }

std::filesystem::path dataFolder() {
  std::filesystem::path folder = chooseFolder();
  std::error_code ec;
  // A folder that already exists is no error here. After a real failure the path is still
  // returned, so callers must expect opening files in it to fail.
  std::filesystem::create_directories(folder, ec);
  if (ec) log::error("STORAGE: cannot create the data folder {}: {}", folder.string(), ec.message());
  return folder;
}

void setCacheFolderOverride(const std::filesystem::path& folder) { cacheOverride() = folder; }

std::filesystem::path cacheFolder() {
  if (!cacheOverride().empty()) return cacheOverride();
  if (const char* env = std::getenv("ELFMAZE_CACHE_DIR"); env && *env) return env;
#if defined(__unix__) && !defined(__ANDROID__)
  // XDG_CACHE_HOME wins over HOME: with /x in the first the result is /x/elfmaze, and with only
  // HOME=/h it is /h/.cache/elfmaze.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "elfmaze";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "elfmaze";
#endif
  if (perUserFolder()) {
    if (std::filesystem::path pref = perUserFolder()("ElfMaze", "ElfMaze"); !pref.empty()) return pref / "cache";
  }
  return {};
}

std::filesystem::path freshTemporaryDataFolder() {
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec);
  if (ec) base = ".";
  std::random_device entropy;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto dir = base / ("elfmaze-replay-" + std::to_string(entropy()));
    // create_directory gives false for a name that already exists, so a folder left by another run
    // is not reused; the loop draws a new number instead.
    if (std::filesystem::create_directory(dir, ec)) return dir;
  }
  return base / "elfmaze-replay";
}

}  // namespace elf
