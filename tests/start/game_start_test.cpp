// A window's start loads the content on a worker thread while the window opens: what it builds
// and what it reports must be what a start without a window builds and reports.
#include "start/game_start.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/backend/headless/headless_runner.h"
#include "support/temp_data_folder.h"

namespace elf {
namespace {

enum class Path { WithoutWindow, OnWorker };

// Every object of the running game, as a line a difference shows in: id, name, state, place and
// components.
std::vector<std::string> describeObjects(const Engine& engine) {
  std::vector<std::string> out;
  engine.forEachObject([&](const SceneObject& o) {
    std::ostringstream s;
    Vec3 p = o.transform().position();
    s << o.id().index << '.' << o.id().generation << ' ' << o.name() << (o.activeInHierarchy() ? " on" : " off") << " ("
      << std::round(p.x * 1000) << ',' << std::round(p.y * 1000) << ')';
    for (const auto& c : o.components()) s << ' ' << c->type().name << (c->enabled() ? "" : "(off)");
    out.push_back(s.str());
  });
  return out;
}

struct StartRecord {
  bool prepared = false;
  std::vector<std::string> contentLines;                  // what the log said of the content
  std::vector<std::string> objectsAfter1, objectsAfter3;  // after one frame and after three
  std::vector<std::string> failures;
  std::string scene;
};

// Starts a game on `contentRoot` one way or the other, in a fresh data folder, and plays three
// headless frames.
StartRecord start(Path path, const std::filesystem::path& contentRoot) {
  test::TempDataFolder folder;
  log::Capture capture;
  StartRecord r;
  Engine engine;
  GameStartOptions options;
  options.contentRoot = contentRoot;
  if (path == Path::WithoutWindow) {
    std::string error;
    r.prepared = PrepareGame(engine, options, error);
  } else {
    const auto caller = std::this_thread::get_id();
    std::thread::id besideOn, workerOn;
    GameStartOutcome outcome = PrepareGameAlongside(
        engine, options,
        [&] {
          besideOn = std::this_thread::get_id();
          return true;
        },
        [&] { workerOn = std::this_thread::get_id(); });
    r.prepared = outcome.prepared;
    EXPECT_TRUE(outcome.alongside);
    EXPECT_EQ(besideOn, caller) << "the window opens on the calling thread";
    if (outcome.prepared) {
      EXPECT_NE(workerOn, caller) << "the content loads on another";
    }
  }
  if (r.prepared) {
    HeadlessRunner runner(engine);
    runner.runFrames(1);
    r.objectsAfter1 = describeObjects(engine);
    runner.runFrames(2);
    r.objectsAfter3 = describeObjects(engine);
  }
  for (const std::string& line : capture.lines())
    if (line.starts_with("CONTENT:") || line.starts_with("SCENE:")) r.contentLines.push_back(line);
  for (const SceneFailure& f : engine.sceneFailures()) r.failures.push_back(f.scene + ": " + f.reason);
  r.scene = engine.activeScene().name();
  return r;
}

// The shipped content in a folder of the test's own, with one file changed.
class DamagedContent {
 public:
  DamagedContent(const std::string& file, const std::string& from, const std::string& to) {
    std::string pattern = (std::filesystem::temp_directory_path() / "elfmaze-content-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + pattern);
    root_ = std::filesystem::path(pattern) / "content";
    std::filesystem::copy(ELF_TEST_CONTENT_DIR, root_, std::filesystem::copy_options::recursive);
    std::ifstream in(root_ / file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    size_t at = s.find(from);
    if (at == std::string::npos) throw std::runtime_error(file + " holds no '" + from + "'");
    s.replace(at, from.size(), to);
    std::ofstream(root_ / file, std::ios::trunc) << s;
  }
  ~DamagedContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_.parent_path(), ec);
  }
  DamagedContent(const DamagedContent&) = delete;
  DamagedContent& operator=(const DamagedContent&) = delete;
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

TEST(GameStart, OnAWorkerTheFirstSceneIsTheOneAStartWithoutAWindowBuilds) {
  StartRecord plain = start(Path::WithoutWindow, ELF_TEST_CONTENT_DIR);
  StartRecord worker = start(Path::OnWorker, ELF_TEST_CONTENT_DIR);
  ASSERT_TRUE(plain.prepared);
  ASSERT_TRUE(worker.prepared);
  EXPECT_EQ(plain.scene, "StartUp");
  EXPECT_EQ(worker.scene, "StartUp");
  EXPECT_GT(plain.objectsAfter1.size(), 10u);
  EXPECT_EQ(worker.objectsAfter1, plain.objectsAfter1);
  EXPECT_EQ(worker.objectsAfter3, plain.objectsAfter3);
  EXPECT_EQ(worker.contentLines, plain.contentLines);
  EXPECT_TRUE(worker.failures.empty());
}

// A damaged file is reported from the worker as without it: the same lines, naming the file,
// the object and the field; a start whose settings cannot be read fails; a title that cannot be
// built is a failure the game tells of, not a blank start.
TEST(GameStart, ContentErrorsOnTheWorkerAreReportedAsWithoutIt) {
  struct Case {
    std::string file, from, to;
    bool prepared;
    std::vector<std::string> said;  // in one line of the log
  } const cases[] = {
      {"scenes/StartUp.json",
       "\"orthographicSize\": 5",
       "\"orthographicSize\": \"five\"",
       true,
       {"StartUp.json", "'Main Camera'", "orthographicSize"}},
      {"settings.json",
       "\"sortingLayers\"",
       "\"sortingLayers\": 7, \"unused\"",
       false,
       {"settings.json", "sortingLayers"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DamagedContent content(c.file, c.from, c.to);
    StartRecord plain = start(Path::WithoutWindow, content.root());
    StartRecord worker = start(Path::OnWorker, content.root());
    EXPECT_EQ(plain.prepared, c.prepared);
    EXPECT_EQ(worker.prepared, c.prepared);
    EXPECT_EQ(worker.contentLines, plain.contentLines);
    EXPECT_EQ(worker.failures, plain.failures);
    EXPECT_EQ(worker.objectsAfter3, plain.objectsAfter3);
    bool named = std::any_of(worker.contentLines.begin(), worker.contentLines.end(), [&](const std::string& line) {
      return std::all_of(c.said.begin(), c.said.end(), [&](const std::string& w) { return line.find(w) != line.npos; });
    });
    EXPECT_TRUE(named) << ::testing::PrintToString(worker.contentLines);
    if (c.prepared) {
      EXPECT_FALSE(worker.failures.empty()) << "the damaged title is a failure the game tells of";
    }
  }
}

TEST(GameStart, AnExceptionOnTheWorkerReachesTheCaller) {
  test::TempDataFolder folder;
  Engine engine;
  GameStartOptions options;
  options.contentRoot = ELF_TEST_CONTENT_DIR;
  bool besideRan = false;
  EXPECT_THROW(PrepareGameAlongside(
                   engine, options,
                   [&] {
                     besideRan = true;
                     return true;
                   },
                   [] { throw std::runtime_error("worker"); }),
               std::runtime_error);
  EXPECT_TRUE(besideRan);
}

}  // namespace
}  // namespace elf
