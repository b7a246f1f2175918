/*
 * Starts the game as a child process through the shell and judges it from outside, by its exit
 * status and by the text it prints. Each test puts together environment settings and arguments and
 * passes them to run(), which waits for the process and returns both results. The fixtures prepare
 * folders on disk first, one with the binary away from its content and one with a damaged copy of
 * the content, and remove them afterwards. Folder and file names carry the test's process id, so
 * test processes running at the same time do not meet in one folder.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct Result {
  // The exit status of the command, or -1 if it did not end by exiting.
  int status;
  std::string output;
};

// Both env and args go into the shell command as they stand, so env may also hold options of the
// env tool, such as "-C /", and callers must put quotes around paths themselves.
Result run(const std::string& env, const std::string& args, const std::string& binary = ELF_GAME_BINARY) {
  auto out = std::filesystem::temp_directory_path() / ("elfmaze_cli_" + std::to_string(::getpid()) + ".txt");
  // Without the display variables a run on a desktop behaves as on a machine with no screen. The
  // content variable is removed so that the tester's own setting cannot decide a case; env applies
  // its assignments after the removals, so a case can still set it.
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u ELFMAZE_CONTENT_DIR " + env + " '" + binary + "' " + args +
                    " >'" + out.string() + "' 2>&1";
  // The result is a wait status, not the exit status itself, hence the macros below.
  int raw = std::system(cmd.c_str());
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  std::filesystem::remove(out);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, s.str()};
}

TEST(CommandLine, WithoutADisplayTheGameSaysSoAndExitsWithStatusTwo) {
  // The dummy driver starts without a screen, while x11 finds no server once DISPLAY is unset;
  // both must end in the same message.
  for (const char* env : {"SDL_VIDEODRIVER=dummy", "SDL_VIDEODRIVER=x11"}) {
    Result r = run(env, "--frames 3");
    EXPECT_EQ(r.status, 2) << env << ": " << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
  }
}

TEST(CommandLine, HeadlessAndScreenshotRunsNeedNoDisplay) {
  EXPECT_EQ(run("", "--headless --frames 10").status, 0);
  auto png = std::filesystem::temp_directory_path() / ("elfmaze_shot_" + std::to_string(::getpid()) + ".png");
  Result r = run("", "--screenshot '" + png.string() + "' --frames 5 --size 320x240");
  ASSERT_EQ(r.status, 0) << r.output;
  // Loading the file again shows that it is a readable picture and that --size gave its pixels.
  SDL_Surface* s = IMG_Load(png.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 320);
  EXPECT_EQ(s->h, 240);
  SDL_FreeSurface(s);
  std::filesystem::remove(png);
  EXPECT_EQ(run("", "--screenshot x.png --size 12by9").status, 1);
}

// The game's file linked into a folder of its own, with no content next to it.
class ContentElsewhere : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder / "bin");
    std::error_code ec;
    // With an error code the call does not throw where hard links are refused, and the copy takes
    // its place.
    std::filesystem::create_hard_link(ELF_GAME_BINARY, binary, ec);
    if (ec) std::filesystem::copy_file(ELF_GAME_BINARY, binary);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // Beside the game's own file, so a hard link stays on its file system.
  std::filesystem::path folder =
      std::filesystem::path(ELF_GAME_BINARY).parent_path() / ("elfmaze_elsewhere_" + std::to_string(::getpid()));
  // Built from folder, so it must be declared after it.
  std::string binary = (folder / "bin" / "elfmaze").string();
};

TEST_F(ContentElsewhere, TheGameFindsItsContentFromAnyFolderOrSaysWhereItLooked) {
  const std::string content = ELF_TEST_CONTENT_DIR;
  struct Case {
    std::string env, args, binary;
    int status;
    // Each of these must occur somewhere in the output; their order is not checked.
    std::vector<std::string> said;
  };
  // Starting in / keeps the working directory from helping the search. The linked binary must fail
  // while nothing names the content, listing the places beside it, and succeed once the variable
  // or the option does.
  const Case cases[] = {
      {"-C /", "--headless --frames 10", ELF_GAME_BINARY, 0, {"ran 10 frames of 'StartUp'"}},
      {"", "--content /nonexistent --headless", ELF_GAME_BINARY, 1, {"/nonexistent  (--content)", "settings.json"}},
      {"ELFMAZE_CONTENT_DIR=/nonexistent", "--headless", ELF_GAME_BINARY, 1, {"/nonexistent  ($ELFMAZE_CONTENT_DIR)"}},
      {"-C /",
       "--headless --frames 2",
       binary,
       1,
       {(folder / "bin" / "content").string(), (folder / "share" / "elfmaze" / "content").string(), "--content DIR"}},
      {"-C / ELFMAZE_CONTENT_DIR='" + content + "'", "--headless --frames 2", binary, 0, {"ran 2 frames"}},
      {"-C /", "--content '" + content + "' --headless --frames 2", binary, 0, {"ran 2 frames"}},
  };
  for (const Case& c : cases) {
    Result r = run(c.env, c.args, c.binary);
    EXPECT_EQ(r.status, c.status) << c.env << " " << c.args << "\n" << r.output;
    for (const std::string& s : c.said) EXPECT_NE(r.output.find(s), std::string::npos) << s << "\n" << r.output;
  }
}

// The shipped content with one file damaged, as a designer's slip or a bad download leaves it.
class DamagedContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recursive copy creates the content folder itself but not its parent.
    std::filesystem::create_directories(folder.parent_path());
    std::filesystem::copy(ELF_TEST_CONTENT_DIR, folder, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(data);
  }
  void TearDown() override { std::filesystem::remove_all(folder.parent_path()); }
  // The file is cut to a lone brace, so it still exists but is not valid JSON. A name that does
  // not exist would create a new file and damage nothing.
  void damage(const std::string& file) { std::ofstream(folder / file, std::ios::trunc) << "{"; }
  std::string args(const std::string& more) {
    return "--content '" + folder.string() + "' --data-dir '" + data.string() + "' " + more;
  }
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("elfmaze_damaged_" + std::to_string(::getpid())) / "content";
  // Beside the content, not in it, so TearDown() removes both with their parent.
  std::filesystem::path data = folder.parent_path() / "data";
};

TEST_F(DamagedContent, ARunWithNoWindowWhoseSceneCannotBeBuiltSaysSoAndFails) {
  damage("music/title.music.json");  // the title scene's music: the title cannot be built
  auto png = folder.parent_path() / "shot.png";
  // The first entry is spelled as a std::string because the list needs one type for both.
  for (const std::string& more :
       {std::string("--headless --frames 5"), "--screenshot '" + png.string() + "' --frames 2"}) {
    SCOPED_TRACE(more);
    Result r = run("", args(more));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("scene 'StartUp' could not be built: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("title.music.json"), std::string::npos) << r.output;
  }
  Result level = run("", args("--level 1-1 --headless --frames 5"));
  EXPECT_EQ(level.status, 0) << "a run that never needs the title is sound\n" << level.output;
}

TEST_F(DamagedContent, ALevelThatCannotBeBuiltGivesWayToTheTitleAndTheRunFails) {
  damage("maps/Chapter1_Level2.tmj");
  Result r = run("", args("--level 1-2 --headless --frames 5"));
  // The run goes on in the title scene, yet its status must still report the failed level.
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("scene 'Chapter1_Level2' could not be built"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("of 'StartUp'"), std::string::npos) << "the title opened instead\n" << r.output;
}

TEST(CommandLine, VersionSaysTheVersion) {
  Result r = run("", "--version");
  EXPECT_EQ(r.status, 0);
  // An exact match on both output streams, so a stray warning fails it too.
  EXPECT_EQ(r.output, "elfmaze " ELF_VERSION "\n");
}

// A replay played without --data-dir keeps its saves in a folder of its own, gone afterwards.
TEST(CommandLine, AReplayRemovesTheTemporaryFolderItMade) {
  auto tmp = std::filesystem::temp_directory_path() / ("elfmaze_tmp_" + std::to_string(::getpid()));
  std::filesystem::create_directories(tmp);
  std::string replay = std::string(ELF_FIXTURES_DIR) + "/replays/Chapter1_Level1.replay";
  // TMPDIR reaches only the game; the output file of run() stays outside tmp and cannot upset the
  // check for emptiness.
  Result r = run("TMPDIR='" + tmp.string() + "'", "--replay '" + replay + "' --frames 60");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("replayed 60 frames"), std::string::npos) << r.output;
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
  std::filesystem::remove_all(tmp);
}

}  // namespace
