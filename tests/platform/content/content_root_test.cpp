/*
 * Tests how the game finds its content folder. A list of candidate places is built from the
 * command line, the environment and the program's own path; the first one that passes a test
 * function wins; and if none does, a message is built from the same list. Most cases use made-up
 * paths, because building the list and choosing from it can be checked without those folders on
 * disk.
 */
#include "platform/content/content_root.h"

#include <gtest/gtest.h>

#include <set>

namespace elf::test {
namespace {

namespace fs = std::filesystem;

// Generic strings use forward slashes on every platform, so the expected paths can be written one
// way.
std::vector<std::string> folders(const std::vector<ContentPlace>& places) {
  std::vector<std::string> out;
  for (auto& p : places) out.push_back(p.folder.generic_string());
  return out;
}

TEST(ContentRoot, APlaceThePlayerNamesIsTheOnlyOneTriedElseTheProgramsOwnPlacesInOrder) {
  struct Case {
    const char* commandLine;
    const char* environment;
    const char* executable;
    std::vector<std::string> want;
  };
  // An empty or null environment value counts as not set. The installed folder is found from the
  // program's parent: /opt/elf/bin leads to /opt/elf/share/elfmaze/content.
  const Case cases[] = {
      {"/a/content", "/b/content", "/opt/elf/bin/elfmaze", {"/a/content"}},
      {"", "/b/content", "/opt/elf/bin/elfmaze", {"/b/content"}},
      {"", "", "/opt/elf/bin/elfmaze", {"/opt/elf/bin/content", "/opt/elf/share/elfmaze/content"}},
      {"", nullptr, "/usr/bin/elfmaze", {"/usr/bin/content", "/usr/share/elfmaze/content"}},
      {"",
       nullptr,
       "/w/build/dev/tools/content_check",
       {"/w/build/dev/tools/content", "/w/build/dev/share/elfmaze/content"}},
      {"", nullptr, "./elfmaze", {"./content", "../share/elfmaze/content"}},  // argv[0] without /proc
  };
  for (const Case& c : cases) {
    auto places = contentPlaces(c.commandLine, c.environment, c.executable);
    // Streaming a null char pointer is undefined, so an unset environment is printed as a word.
    EXPECT_EQ(folders(places), c.want) << c.commandLine << " | " << (c.environment ? c.environment : "(unset)") << " | "
                                       << c.executable;
  }
}

TEST(ContentRoot, TheFirstPlaceHoldingContentWinsMadeAbsoluteWithoutLinks) {
  auto places = contentPlaces("", nullptr, "/opt/elf/bin/elfmaze");
  struct Case {
    std::set<std::string> withContent;
    std::optional<fs::path> want;
  };
  const Case cases[] = {
      {{"/opt/elf/bin/content", "/opt/elf/share/elfmaze/content"}, fs::path("/opt/elf/bin/content")},
      {{"/opt/elf/share/elfmaze/content"}, fs::path("/opt/elf/share/elfmaze/content")},
      {{"/somewhere/else"}, std::nullopt},
  };
  for (const Case& c : cases) {
    // The set plays the part of the disk: a place holds content if its path is listed.
    auto found = firstContentFolder(places, [&](const fs::path& f) { return c.withContent.count(f.generic_string()); });
    EXPECT_EQ(found, c.want) << ::testing::PrintToString(c.withContent);
  }
  auto relative = firstContentFolder({{"content", "--content"}}, [](const fs::path&) { return true; });
  // weakly_canonical accepts a path whose last parts do not exist, so this holds whether or not
  // the current folder has a content folder.
  EXPECT_EQ(relative, fs::weakly_canonical(fs::current_path() / "content"))
      << "a later change of folder must not lose it";
  // The build tree's link next to the game leads to the source folder.
  EXPECT_EQ(firstContentFolder(contentPlaces("", nullptr, ELF_GAME_BINARY)), fs::canonical(ELF_TEST_CONTENT_DIR));
}

TEST(ContentRoot, AContentFolderHoldsSettingsAndTheMessageNamesEveryPlaceLookedIn) {
  EXPECT_TRUE(holdsContent(ELF_TEST_CONTENT_DIR));
  // A folder that exists is not enough without its settings.
  EXPECT_FALSE(holdsContent(fs::path(ELF_FIXTURES_DIR) / "replays"));
  EXPECT_FALSE(holdsContent("/nonexistent"));
  EXPECT_FALSE(holdsContent(fs::path(ELF_TEST_CONTENT_DIR) / "settings.json")) << "a file is no folder";

  std::string text = contentNotFoundMessage(contentPlaces("", nullptr, "/opt/elf/bin/elfmaze"));
  for (const char* part : {"settings.json", "/opt/elf/bin/content  (next to the program)",
                           "/opt/elf/share/elfmaze/content  (installed data folder)", "--content DIR"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
  std::string named = contentNotFoundMessage(contentPlaces("/nonexistent", nullptr, "/opt/elf/bin/elfmaze"));
  EXPECT_NE(named.find("/nonexistent  (--content)"), std::string::npos) << named;
  EXPECT_EQ(named.find("/opt/elf"), std::string::npos) << "only the named place was looked in";
}

TEST(ContentRoot, TheProgramsOwnFileComesFromTheSystemNotTheCommandLine) {
  // The argument is a false name, so the right answer cannot come from it. Renaming the test
  // program means changing this line.
  EXPECT_EQ(executablePath("some/other/name").filename(), "elfmaze_tests");
}

}  // namespace
}  // namespace elf::test
