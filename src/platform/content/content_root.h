#pragma once
// Where a program finds its content folder at run time. A folder the player names (--content,
// then $ELFMAZE_CONTENT_DIR) is the only one tried, so a mistyped path is reported instead of
// quietly replaced by another; otherwise the program looks next to its own file (the build tree,
// an unpacked archive), then in <prefix>/share/elfmaze/content of the prefix it is installed in.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace elf {

struct ContentPlace {
  std::filesystem::path folder;
  std::string source;  // how the place was chosen, for the message when nothing is found
};

// The places to look in, in order. An empty `commandLine` or an empty or missing `environment`
// is not given; `executable` is the program's own file.
std::vector<ContentPlace> contentPlaces(const std::string& commandLine, const char* environment,
                                        const std::filesystem::path& executable);

// A content folder is one that holds settings.json.
bool holdsContent(const std::filesystem::path& folder);

// The first place that is a content folder, absolute and without links; none when there is none.
std::optional<std::filesystem::path> firstContentFolder(
    const std::vector<ContentPlace>& places,
    const std::function<bool(const std::filesystem::path&)>& isContent = holdsContent);

// Names every place looked in, for stderr.
std::string contentNotFoundMessage(const std::vector<ContentPlace>& places);

// The program's own file: /proc/self/exe, else argv[0] as given.
std::filesystem::path executablePath(const char* argv0);

// The content folder of this run, searched from the command line's choice, the environment and
// the program's place; none, with the reason on stderr after "<program>: ", when there is none.
std::optional<std::filesystem::path> locateContent(const std::string& program, const std::string& commandLine,
                                                   const char* argv0);

}  // namespace elf
