/*
 * Exercises the services that keep data on disk (text files, preferences, the analytics log and
 * the choice of data folder) along with the generator of unique ids. The disk tests begin with a
 * TempDataFolder, which also becomes the override for dataFolder(), so services that pick their
 * own path write inside it. Files are then read back directly or through a second object, so a
 * value that was merely held in memory would not pass.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/core.h"
#include "platform/services/services.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

TEST(Storage, WriteReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
  TempDataFolder folder;
  auto file = folder / "a.txt";
  ASSERT_TRUE(storage::writeText(file, "first, and longer"));
  // The second text is shorter on purpose: writing over the old bytes without replacing the file
  // would leave the tail of the first text behind.
  ASSERT_TRUE(storage::writeText(file, "second"));
  EXPECT_EQ(folder.read("a.txt"), "second");
  EXPECT_FALSE(folder.has("a.txt.tmp"));
  std::string error;
  // The parent folders do not exist and writeText does not make them, so the write fails and says
  // why through the error string.
  EXPECT_FALSE(storage::writeText(folder / "no/such/folder/b.txt", "x", &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos);
}

TEST(Storage, BackupKeepsTheOldContentAcrossTheNextWrite) {
  TempDataFolder folder;
  auto file = folder / "p.json";
  storage::writeText(file, "old");
  // The backup has to be taken before the second write. That write must then put new content at
  // p.json without touching what the backup holds.
  ASSERT_TRUE(storage::keepBackup(file, folder / "p.json.bak"));
  storage::writeText(file, "new");
  EXPECT_EQ(folder.read("p.json.bak"), "old");
  EXPECT_EQ(folder.read("p.json"), "new");
}

TEST(DataFolder, OverrideBeatsTheEnvironmentWhichBeatsThePlatformFolder) {
  TempDataFolder folder;
  auto fromEnv = folder / "env";
  ::setenv("ELFMAZE_DATA_DIR", fromEnv.c_str(), 1);
  // The variable is already set here, yet the folder's own path wins, because constructing
  // TempDataFolder installed the override.
  EXPECT_EQ(dataFolder(), folder.path());
  // An empty path clears the override, which lets the environment variable through.
  setDataFolderOverride({});
  EXPECT_EQ(dataFolder(), fromEnv);
  EXPECT_TRUE(std::filesystem::is_directory(fromEnv)) << "made when missing";
  ::unsetenv("ELFMAZE_DATA_DIR");
  // Puts back the override cleared above, so that the data folder is the temporary one again when
  // the test ends.
  setDataFolderOverride(folder.path());
}

TEST(Preferences, ValuesSurviveReopeningAndAnUnreadableFileIsSetAside) {
  TempDataFolder folder;
  {
    // This object goes out of scope before the file is opened again, so the values checked below
    // must have come from the disk.
    Preferences p(folder / "prefs.json");
    p.SetString("name", "elf");
    p.SetInt("volume", 7);
    p.SetFloat("music", 0.1f);
    p.SetInt("gone", 1);
    p.DeleteKey("gone");
  }
  Preferences p(folder / "prefs.json");
  EXPECT_EQ(p.GetString("name"), "elf");
  EXPECT_EQ(p.GetInt("volume"), 7);
  // Exact equality is meant: 0.1f has to come back from its decimal text as the same float, not a
  // near one.
  EXPECT_EQ(p.GetFloat("music"), 0.1f);
  EXPECT_FALSE(p.HasKey("gone"));
  EXPECT_EQ(p.GetInt("name", -1), -1) << "a value of another kind gives the fallback";
  // The text is readable but does not parse. Such a file is renamed with its bytes intact and the
  // preferences start empty, unlike a file that cannot be read at all, which stays in place.
  folder.write("prefs.json", "[broken");
  log::Capture logs;
  Preferences broken(folder / "prefs.json");
  EXPECT_FALSE(broken.HasKey("name"));
  EXPECT_TRUE(logs.contains("is not a JSON object"));
  EXPECT_EQ(folder.read("prefs.json.unreadable-1"), "[broken");
}

TEST(Analytics, FileSinkAppendsOneOrderedObjectPerLine) {
  TempDataFolder folder;
  Engine engine;
  auto& analytics = engine.service<Analytics>();
  // The keys are not in alphabetical order, so the check also proves that insertion order is kept.
  // The float must print as 2.4, not as its widened double 2.4000000953674316.
  analytics.CustomEvent("Start_Level", {{"user_id", std::string("u")}, {"chapter", 1}, {"score", 2.4f}});
  analytics.CustomEvent("GoToMenu");
  std::ifstream in(folder / "analytics.jsonl");
  std::string first, second, none;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_FALSE(std::getline(in, none));
  // Finding the text at position 0 makes this a prefix test; it stops at the opening quote of the
  // time, whose value changes from run to run.
  EXPECT_EQ(first.rfind(R"({"name":"Start_Level","parameters":{"user_id":"u","chapter":1,"score":2.4},"time":")", 0),
            0u)
      << first;
  EXPECT_EQ(second.rfind(R"({"name":"GoToMenu","parameters":{},"time":")", 0), 0u) << second;
}

// The user id comes from a file anyone can edit: a byte that is not UTF-8 must not throw in the
// middle of a level start.
TEST(Analytics, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
  TempDataFolder folder;
  Engine engine;
  EXPECT_NO_THROW(engine.service<Analytics>().CustomEvent("Start_Level", {{"user_id", std::string("a\xff\xc3")}}));
  std::ifstream in(folder / "analytics.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  Json back = Json::parse(line, nullptr, false);
  ASSERT_FALSE(back.is_discarded()) << line;
  // 0xff can never occur in UTF-8 and 0xc3 is a lead byte with nothing after it, so each becomes
  // one U+FFFD, the bytes ef bf bd, while the "a" before them stays.
  EXPECT_EQ(back["parameters"]["user_id"], "a\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(Preferences, AFileThatCannotBeReadIsKeptAndNotWrittenOver) {
  TempDataFolder folder;
  // A folder standing where the file should be makes the read fail even for a user whom permission
  // bits would not stop. The inner folder shows whether anything was removed.
  std::filesystem::create_directories(folder / "prefs.json" / "inside");
  log::Capture logs;
  Preferences p(folder / "prefs.json");
  p.SetInt("volume", 3);
  EXPECT_EQ(p.GetInt("volume"), 3) << "the change holds while the game runs";
  EXPECT_TRUE(std::filesystem::is_directory(folder / "prefs.json" / "inside"));
  EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.unreadable-1"));
  EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json.tmp"));
  EXPECT_TRUE(logs.contains("keeping the file")) << ::testing::PrintToString(logs.lines());
}

TEST(Device, UniqueIdsAreLowercaseGroupsAndDiffer) {
  std::string a = device::newUniqueId(), b = device::newUniqueId();
  EXPECT_EQ(a.size(), 36u);
  EXPECT_NE(a, b);
  // 32 hex digits in groups of 8, 4, 4, 4 and 12 with four dashes make 36 characters, and put the
  // dashes at 8, 13, 18 and 23.
  for (int dash : {8, 13, 18, 23}) EXPECT_EQ(a[dash], '-');
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef-"), std::string::npos);
  EXPECT_FALSE(device::platformName().empty());
}

}  // namespace
}  // namespace elf::test
