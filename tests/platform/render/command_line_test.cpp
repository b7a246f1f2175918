#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct Result {
  int status;
  std::string output;
};

Result run(const std::string& env, const std::string& args) {
  auto out = std::filesystem::temp_directory_path() / ("elfmaze_cli_" + std::to_string(::getpid()) + ".txt");
  std::string cmd =
      "env -u DISPLAY -u WAYLAND_DISPLAY " + env + " '" ELF_GAME_BINARY "' " + args + " >'" + out.string() + "' 2>&1";
  int raw = std::system(cmd.c_str());
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  std::filesystem::remove(out);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, s.str()};
}

TEST(CommandLine, WithoutADisplayTheGameSaysSoAndExitsWithStatusTwo) {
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
  SDL_Surface* s = IMG_Load(png.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 320);
  EXPECT_EQ(s->h, 240);
  SDL_FreeSurface(s);
  std::filesystem::remove(png);
  EXPECT_EQ(run("", "--screenshot x.png --size 12by9").status, 1);
}

}  // namespace
