// The log file a player attaches to a report: info lines even when the console prints only
// warnings, rotated so it never grows past a few small files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "support/temp_data_folder.h"

namespace elf {
namespace {

// A file that cannot be opened gives an empty string, so a missing log shows up as missing text.
std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogFile, KeepsInfoAndWarningsInAFolderItMakes) {
  test::TempDataFolder folder;
  auto file = folder.path() / "logs" / "elfmaze.log";
  std::string why;
  // Applies to the console: the info line below must reach the file all the same.
  log::setLevel("warning");
  ASSERT_TRUE(log::logToFile(file, 64 * 1024, 2, why)) << why;
  log::info("TEST: an info line for the file");
  log::warning("TEST: a warning");
  // Closed before it is read, so lines still in a buffer cannot be missed.
  log::stopLoggingToFile();
  std::string text = contents(file);
  EXPECT_NE(text.find("an info line for the file"), std::string::npos) << text;
  EXPECT_NE(text.find("a warning"), std::string::npos) << text;
  log::info("TEST: after the file closed");
  EXPECT_EQ(contents(file).find("after the file closed"), std::string::npos);
}

TEST(LogFile, RotatesAtItsSizeKeepingTheNewestLines) {
  test::TempDataFolder folder;
  auto file = folder.path() / "logs" / "elfmaze.log";
  std::string why;
  // One current file and two older ones, at most 12,288 bytes together.
  ASSERT_TRUE(log::logToFile(file, 4096, 2, why)) << why;
  // The messages alone come to 15,890 characters, more than the three files can hold, so the
  // oldest lines have to be dropped.
  for (int i = 0; i < 500; ++i) log::info("TEST: line {} of a long session", i);
  log::stopLoggingToFile();
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    ++files;
    EXPECT_LE(entry.file_size(), 4096u) << entry.path();
  }
  EXPECT_EQ(files, 3u);  // the file and two older ones
  // The newest line belongs in the file without a suffix, not in a rotated one.
  EXPECT_NE(contents(file).find("line 499 of"), std::string::npos);
}

TEST(LogFile, AFolderThatCannotBeWrittenIsSaidSo) {
  test::TempDataFolder folder;
  // An ordinary file stands where the log's folder would have to be, so the folder cannot be made,
  // whatever rights the user has.
  std::ofstream(folder.path() / "not-a-folder") << "x";
  std::string why;
  EXPECT_FALSE(log::logToFile(folder.path() / "not-a-folder" / "elfmaze.log", 4096, 1, why));
  EXPECT_FALSE(why.empty());
  log::warning("TEST: the console goes on");
}

}  // namespace
}  // namespace elf
