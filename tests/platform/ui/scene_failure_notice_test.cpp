// A scene that cannot be built is told to the player, over the scene they stay in, or with the
// title opened in its place when there was nothing to stay in.
#include "platform/ui/scene_failure_notice.h"

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"
#include "platform/ui/ui_system.h"

namespace elf::test {
namespace {

// Registers one scene that builds and two that fail, one giving reasons and one giving none. The
// notice is a reference to the engine's own service, so engine has to be declared before it.
class SceneFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.scenes().add("Title", [](Engine& e, Scene&) {
      e.createObject("TitleScreen");
      return true;
    });
    // Two reasons are reported so that the tests can tell that the first one is kept for the
    // message.
    engine.scenes().add("Broken", [](Engine& e, Scene&) {
      e.reportBuildError("music/title.music.json: not valid JSON");
      e.reportBuildError("a second reason is not the one shown");
      return false;
    });
    // Fails without reporting anything, which makes the notice fall back on its general wording
    // about the log.
    engine.scenes().add("Silent", [](Engine&, Scene&) { return false; });
    notice.setFallbackScene("Title");
  }
  // What the message label says this frame, empty when none is drawn.
  std::string shown() {
    // Looks for the notice's text among the labels actually drawn, so a message that is stored but
    // no longer on screen counts as gone.
    for (const GuiLabel& l : engine.service<ImmediateGui>().labels())
      if (l.text == notice.message()) return l.text;
    return {};
  }

  Engine engine;
  HeadlessRunner runner{engine, 0.02};
  SceneFailureNotice& notice = engine.service<SceneFailureNotice>();
};

TEST_F(SceneFailures, TheFirstSceneFailingOpensTheTitleUnderAMessageNamingTheReason) {
  engine.loadScene("Broken");
  // Gives the failure and the opening of the fallback scene time to happen before either is
  // checked.
  runner.runFrames(2);
  ASSERT_EQ(engine.sceneFailures().size(), 1u);
  EXPECT_EQ(engine.sceneFailures()[0].scene, "Broken");
  EXPECT_EQ(engine.sceneFailures()[0].reason, "music/title.music.json: not valid JSON");
  EXPECT_EQ(engine.activeScene().name(), "Title") << "not a blank window";
  EXPECT_EQ(shown(), "'Broken' could not be opened:\nmusic/title.music.json: not valid JSON");
  runner.script().tapKey(runner.nextFrame(), Key::Return);
  runner.runFrames(2);
  EXPECT_EQ(shown(), "") << "a key ends the message";
}

TEST_F(SceneFailures, ALaterFailureKeepsThePlayerWhereTheyWereAndTheMessageGoesAfterAWhile) {
  // Title is opened first so that there is a scene to stay in when the next one fails; its
  // TitleScreen object must outlive the failed load.
  engine.loadScene("Title");
  runner.runFrames(1);
  engine.loadSceneAsync("Silent");
  runner.runFrames(2);
  EXPECT_EQ(engine.activeScene().name(), "Title");
  EXPECT_NE(engine.find("TitleScreen"), nullptr);
  ASSERT_EQ(engine.sceneFailureCount(), 1u);
  EXPECT_EQ(engine.sceneFailures()[0].reason, "its content has errors (see the log)");
  EXPECT_NE(shown(), "");
  runner.runSeconds(9);
  EXPECT_EQ(shown(), "");
}

TEST_F(SceneFailures, WhenEvenTheTitleFailsTheMessageStays) {
  // Registering the name again replaces the working Title from SetUp, so the fallback fails as
  // well. This has to come before the load that needs it.
  engine.scenes().add("Title", [](Engine& e, Scene&) {
    e.reportBuildError("scenes/StartUp.json is not valid JSON");
    return false;
  });
  engine.loadScene("Broken");
  // Well past the 9 seconds after which the message is gone in the test above, so a notice that
  // still timed out here would be caught.
  runner.runSeconds(20);
  EXPECT_EQ(engine.sceneFailureCount(), 2u) << "the scene, then the title, each tried once";
  EXPECT_EQ(engine.activeScene().name(), "");
  // The message is about the latest failure, Title, and no longer about Broken, which led to it.
  EXPECT_EQ(shown(), "'Title' could not be opened:\nscenes/StartUp.json is not valid JSON");
}

}  // namespace
}  // namespace elf::test
