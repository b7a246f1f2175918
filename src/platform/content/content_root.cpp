/*
 * Decides which folder the program reads its content from. locateContent builds the list of
 * candidate places, takes the first one holding settings.json, and prints the whole list to stderr
 * when none does. The test for a content folder is passed in as a function, so the search can run
 * without real folders.
 */
#include "platform/content/content_root.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace elf {

namespace fs = std::filesystem;

std::vector<ContentPlace> contentPlaces(const std::string& commandLine, const char* environment,
                                        const fs::path& executable) {
  if (!commandLine.empty()) return {{commandLine, "--content"}};
  if (environment && *environment) return {{environment, "$ELFMAZE_CONTENT_DIR"}};
  fs::path bin = executable.parent_path();
  // For /opt/game/bin/run this gives /opt/game/bin/content, then /opt/game/share/elfmaze/content
  // once ".." is folded away.
  return {{bin / "content", "next to the program"},
          {(bin / ".." / "share" / "elfmaze" / "content").lexically_normal(), "installed data folder"}};
}

bool holdsContent(const fs::path& folder) {
  std::error_code ec;
  // With an error code, an unreadable folder counts as no content instead of throwing.
  return fs::is_regular_file(folder / "settings.json", ec);
}

std::optional<fs::path> firstContentFolder(const std::vector<ContentPlace>& places,
                                           const std::function<bool(const fs::path&)>& isContent) {
  for (const ContentPlace& p : places) {
    if (!isContent(p.folder)) continue;
    // Without links, so messages name the files an author edits, not the build tree's link.
    std::error_code ec;
    fs::path real = fs::weakly_canonical(fs::absolute(p.folder), ec);
    // If links cannot be resolved, the plain absolute path is still a usable answer.
    return ec ? fs::absolute(p.folder) : real;
  }
  return std::nullopt;
}

std::string contentNotFoundMessage(const std::vector<ContentPlace>& places) {
  std::string text = "no content folder (one with settings.json) found; looked in:";
  for (const ContentPlace& p : places) text += "\n  " + p.folder.string() + "  (" + p.source + ")";
  // More than one place means the user named none, so only then is the hint of use.
  if (places.size() > 1) text += "\nName one with --content DIR or $ELFMAZE_CONTENT_DIR.";
  return text;
}

fs::path executablePath(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  return argv0 ? fs::path(argv0) : fs::path();
}

std::optional<fs::path> locateContent(const std::string& program, const std::string& commandLine, const char* argv0) {
  auto places = contentPlaces(commandLine, std::getenv("ELFMAZE_CONTENT_DIR"), executablePath(argv0));
  auto found = firstContentFolder(places);
  if (!found) std::fprintf(stderr, "%s: %s\n", program.c_str(), contentNotFoundMessage(places).c_str());
  return found;
}

}  // namespace elf
