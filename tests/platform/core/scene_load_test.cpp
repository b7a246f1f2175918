/*
 * Covers the way from a scene's name or a JSON array to live objects. Scene tests register builder
 * functions with the engine, ask for a load and run frames, since the switch happens at the end of
 * a frame and not in the request. Loader tests skip the frames: ObjectLoader fills the active
 * scene directly and collects its errors in a LoadContext, whose exact texts are compared. Links
 * between objects are checked by following the probe's handles to the object they reached.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"
#include "support/lifecycle_probe.h"

namespace elf::test {
namespace {

class SceneLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    for (std::string name : {"One", "Two"}) {
      // The name is captured by value: the builder runs later, when the loop variable is gone.
      engine.scenes().add(name, [name](Engine& e, Scene&) {
        e.createObject(name + "Root").addComponent<Probe>().tag = name;
        return true;
      });
    }
    // Returning false is how a builder says that its scene could not be made.
    engine.scenes().add("Broken", [](Engine&, Scene&) { return false; });
    engine.loadScene("One");
    // The request takes effect at the end of this frame. One is then created and enabled but not
    // started, so its start falls into the first frame of a test.
    runner.runFrames(1);
    journal().clear();
  }
  Engine engine;
  HeadlessRunner runner{engine};
};

TEST_F(SceneLoading, ImmediateLoadSwitchesAtTheEndOfTheFrameAndKeepsKeptObjects) {
  auto& kept = engine.createObject("Music");
  kept.addComponent<Probe>().tag = "kept";
  engine.keepAcrossLoads(kept);
  // Lets both probes start, so the frame compared below contains no start lines.
  runner.runFrames(1);
  journal().clear();
  ASSERT_TRUE(engine.loadScene("Two"));
  // The request has been accepted, yet the old scene stays active for the rest of its frame.
  EXPECT_EQ(engine.activeScene().name(), "One");
  runner.runFrames(1);
  EXPECT_EQ(engine.activeScene().name(), "Two");
  EXPECT_EQ(engine.find("OneRoot", true), nullptr);
  EXPECT_NE(engine.find("Music"), nullptr);
  // The old scene finishes its frame and is disabled and destroyed before the new one is created.
  // The kept object has neither a disable nor a destroy line, so it passed through untouched.
  std::vector<std::string> expected{"One.physics", "kept.physics", "One.frame",   "kept.frame", "One.late",
                                    "kept.late",   "One.disable",  "One.destroy", "Two.create", "Two.enable"};
  EXPECT_EQ(journal(), expected);
  EXPECT_NEAR(engine.time().timeSinceSceneLoad(), 0, 1e-9);
}

TEST_F(SceneLoading, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  auto load = engine.loadSceneAsync("Two");
  // Set before any frame has run, so the switch cannot come first.
  load->allowActivation = false;
  EXPECT_FLOAT_EQ(load->progress, 0);
  runner.runFrames(1);
  // One frame is enough to build the scene; the last tenth stands for the switch, which waits for
  // permission however many frames go by.
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->done);
  runner.runFrames(5);
  EXPECT_FALSE(load->done);
  EXPECT_EQ(engine.activeScene().name(), "One");
  EXPECT_EQ(engine.find("TwoRoot", true), nullptr) << "the staged scene is not searchable yet";
  EXPECT_FALSE(std::count(journal().begin(), journal().end(), "Two.create")) << "nothing of it runs yet";
  load->allowActivation = true;
  // Giving permission does not switch by itself; the next frame does.
  runner.runFrames(1);
  EXPECT_TRUE(load->done);
  EXPECT_FLOAT_EQ(load->progress, 1);
  EXPECT_EQ(engine.activeScene().name(), "Two");
  EXPECT_NE(engine.find("TwoRoot"), nullptr);
}

TEST_F(SceneLoading, UnknownOrBrokenScenesAreReportedAndTheCurrentSceneGoesOn) {
  log::Capture capture;
  EXPECT_FALSE(engine.loadScene("Nowhere"));
  EXPECT_TRUE(capture.contains("cannot load 'Nowhere'"));
  auto load = engine.loadSceneAsync("Nowhere");
  // A load is returned even for an unknown name. It is marked done as well as failed, so code that
  // waits for done does not wait for ever.
  EXPECT_TRUE(load->failed);
  EXPECT_TRUE(load->done);
  // The name is registered, so the request succeeds; the failure comes when the builder runs
  // during the frame.
  ASSERT_TRUE(engine.loadScene("Broken"));
  runner.runFrames(2);
  EXPECT_EQ(engine.activeScene().name(), "One");
  EXPECT_TRUE(capture.contains("'Broken' could not be built"));
  EXPECT_NE(engine.find("OneRoot"), nullptr);
}

// A scene built ahead (while a window opens) is built then, once, and switched to in the frame
// that would have built it, with the same calls; a failure is reported in that frame too, and a
// newer request makes the ahead build void.
TEST_F(SceneLoading, ASceneBuiltAheadSwitchesInTheSameFrameAsOneBuiltThen) {
  int builds = 0;
  engine.scenes().add("Counted", [&builds](Engine& e, Scene&) {
    ++builds;
    e.createObject("CountedRoot").addComponent<Probe>().tag = "Counted";
    return true;
  });
  ASSERT_TRUE(engine.loadScene("Counted"));
  engine.buildPendingSceneAhead();
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(engine.find("CountedRoot", true), nullptr) << "built, not yet switched to";
  EXPECT_TRUE(journal().empty()) << "nothing of it runs before its frame";
  runner.runFrames(1);
  // Still 1 after the switch: the frame used the scene built ahead instead of calling the builder
  // again.
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(engine.activeScene().name(), "Counted");
  // One starts here, as the frame in SetUp ended with its creation. Its physics step is absent
  // because physics comes before starts.
  std::vector<std::string> expected{"One.start",   "One.frame",      "One.late",      "One.disable",
                                    "One.destroy", "Counted.create", "Counted.enable"};
  EXPECT_EQ(journal(), expected);

  log::Capture capture;
  ASSERT_TRUE(engine.loadScene("Broken"));
  engine.buildPendingSceneAhead();
  EXPECT_EQ(engine.sceneFailureCount(), 0u) << "a failure is the frame's to report";
  EXPECT_FALSE(capture.contains("could not be built"));
  runner.runFrames(1);
  EXPECT_EQ(engine.sceneFailureCount(), 1u);
  EXPECT_TRUE(capture.contains("'Broken' could not be built; staying in 'Counted'"));

  // Counted is the active scene at this point, so the ahead build makes a second CountedRoot
  // beside the live one.
  ASSERT_TRUE(engine.loadScene("Counted"));
  engine.buildPendingSceneAhead();
  ASSERT_TRUE(engine.loadScene("Two"));
  runner.runFrames(1);
  EXPECT_EQ(engine.activeScene().name(), "Two");
  // Covers both roots: the one of the scene just left and the one staged for the request that Two
  // replaced.
  EXPECT_EQ(engine.find("CountedRoot", true), nullptr) << "the void ahead build left nothing behind";
  // One build for the first load and one for the void request; the switch to Two added none.
  EXPECT_EQ(builds, 2);
}

TEST(ObjectLoading, BuildsObjectsWithFieldsAndForwardReferencesAndNamesEveryError) {
  Engine engine;
  // Hero stands before Goal, so its links can be resolved only once the whole array has been read.
  // One link uses the id "goal" and the other the name "Goal", and both mean the same object.
  Json objects = Json::parse(R"([
    {"name": "Hero", "position": [1, 2], "scale": [-1, 1], "rotation": 90,
     "components": [{"type": "Probe", "tag": "hero", "other": {"ref": "goal"}, "peer": {"ref": "Goal"}}]},
    {"name": "Goal", "id": "goal", "active": false, "components": [{"type": "Probe", "hits": 2}],
     "children": [{"name": "Flag", "components": [{"type": "QuietProbe"}]}]},
    {"name": "Bad", "colour": 1, "components": [{"type": "Probe", "hits": "many", "speed": 3},
                                                {"type": "Nope"}]}
  ])");
  LoadContext ctx("fixtures/level.json");
  ObjectLoader::loadObjects(engine, engine.activeScene(), objects, ctx);
  auto* hero = engine.find("Hero");
  ASSERT_NE(hero, nullptr);
  // Numbers left out are filled in: z is 0 for a position and 1 for a scale.
  EXPECT_EQ(hero->transform().position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(hero->transform().localScale(), (Vec3{-1, 1, 1}));
  auto* goal = engine.find("Goal", true);
  ASSERT_NE(goal, nullptr);
  EXPECT_FALSE(goal->activeSelf());
  auto* p = hero->getComponent<Probe>();
  EXPECT_EQ(p->tag, "hero");
  EXPECT_EQ(p->other.get(), goal);
  // The same kind of link gives a component when the field holds one: other reaches the object,
  // peer the Probe on it.
  EXPECT_EQ(p->peer.get(), goal->getComponent<Probe>());
  EXPECT_EQ(goal->getComponent<Probe>()->hits, 2);

  std::vector<std::string> errors;
  for (auto& e : ctx.errors()) errors.push_back(e.text());
  // An error does not stop the load. The wrong key, the wrong kind of value, the unknown field and
  // the unknown type are all reported, in the order of the file.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors[0], "fixtures/level.json: object 'Bad': unknown object key 'colour'");
  EXPECT_EQ(errors[1], "fixtures/level.json: object 'Bad', field 'hits': expected a number, found \"many\"");
  EXPECT_EQ(errors[2], "fixtures/level.json: object 'Bad', field 'speed': Probe has no field named 'speed'");
  // Components are counted from 0, so this is the second in the list.
  EXPECT_EQ(errors[3], "fixtures/level.json: object 'Bad', field 'components[1]': unknown component type 'Nope'");
}

TEST(ObjectLoading, ComponentsStartWithTheirAuthoredValues) {
  struct Reader : Component {
    int value = 0;
    // Tells three outcomes apart: -1 if onCreate did not run, 0 if it ran before the fields were
    // set, 5 if it ran after.
    int seenAtCreate = -1;
    void onCreate() override { seenAtCreate = value; }
    static void describe(TypeBuilder<Reader>& t) { t.field("value", &Reader::value); }
  };
  // The JSON finds component types by their registered name, so this has to come before the load.
  registerType<Reader>("ReaderForLoadTest");
  Engine engine;
  LoadContext ctx;
  ObjectLoader::loadObjects(
      engine, engine.activeScene(),
      Json::parse(R"([{"name": "R", "components": [{"type": "ReaderForLoadTest", "value": 5}]}])"), ctx);
  EXPECT_TRUE(ctx.ok());
  EXPECT_EQ(engine.find("R")->getComponent<Reader>()->seenAtCreate, 5);
}

TEST(ObjectLoading, DanglingReferencesAreErrorsNamingTheField) {
  Engine engine;
  LoadContext ctx("a.json");
  ObjectLoader::loadObjects(
      engine, engine.activeScene(),
      Json::parse(R"([{"name": "A", "components": [{"type": "Probe", "other": {"ref": "ghost"}}]}])"), ctx);
  // The load itself goes on; the link that leads nowhere is reported with the object and field
  // that hold it.
  ASSERT_EQ(ctx.errors().size(), 1u);
  EXPECT_EQ(ctx.errors()[0].text(), "a.json: object 'A', field 'other': refers to 'ghost', which is not in this file");
}

// A whole-number id is found only by a whole-number link, a text id like a name; an id of any
// other kind names nothing and says so.
TEST(ObjectLoading, NumberIdsAndNamesAreFoundApartAndTextIdsAreNames) {
  Engine engine;
  LoadContext ctx("a.json");
  // The number 7 and the text "7" look alike but lead to different objects: the first to the id of
  // Seventh, the second to the object named 7.
  ObjectLoader::loadObjects(engine, engine.activeScene(), Json::parse(R"([
    {"name": "7"},
    {"name": "Seventh", "id": 7},
    {"name": "Goal", "id": "goal"},
    {"name": "ById", "components": [{"type": "Probe", "other": {"ref": 7}}]},
    {"name": "ByName", "components": [{"type": "Probe", "other": {"ref": "7"}}]},
    {"name": "ByTextId", "components": [{"type": "Probe", "other": {"ref": "goal"}}]},
    {"name": "Odd", "id": 1.5}
  ])"),
                            ctx);
  // Follows the link held by the named object and gives the object it reached, or null if it was
  // not resolved.
  auto linked = [&](const char* from) { return engine.find(from, true)->getComponent<Probe>()->other.get(); };
  EXPECT_EQ(linked("ById"), engine.find("Seventh", true));
  EXPECT_EQ(linked("ByName"), engine.find("7", true));
  EXPECT_EQ(linked("ByTextId"), engine.find("Goal", true));
  // The single error is Odd's own; its bad id does not disturb the three links.
  ASSERT_EQ(ctx.errors().size(), 1u);
  EXPECT_EQ(ctx.errors()[0].text(), "a.json: object 'Odd', field 'id': 'id' must be a whole number or text, found 1.5");
}

// A link may name a part of a placed template (a panel's bar) when nothing of the file has that
// name; an object of the file keeps its name, and a name two parts share names neither.
TEST(ObjectLoading, ALinkMayNameAPartOfAPlacedTemplateWhenTheNameIsItsAlone) {
  Engine engine;
  SceneObject& tmpl = engine.createObjectIn(engine.templates(), "Panel");
  // Bar and Edge are children of the template, so each placed panel brings its own pair.
  engine.createObjectIn(engine.templates(), "Bar", &tmpl);
  engine.createObjectIn(engine.templates(), "Edge", &tmpl);
  // Answers for one path and gives null for others. The captured template belongs to the engine,
  // so it lives as long as the lookup is needed.
  contentLookups(engine).setTemplateLookup([&tmpl](const std::string& asked, LoadContext&) -> const SceneObject* {
    return asked == "UI/Panel" ? &tmpl : nullptr;
  });
  LoadContext ctx("a.json");
  ObjectLoader::loadObjects(engine, engine.activeScene(), Json::parse(R"([
    {"name": "Left", "template": "UI/Panel"}, {"name": "Right", "template": "UI/Panel"},
    {"name": "OnlyPanel", "template": "UI/Panel"},
    {"name": "Edge"},
    {"name": "A", "components": [{"type": "Probe", "other": {"ref": "Edge"}}]},
    {"name": "B", "components": [{"type": "Probe", "other": {"ref": "Bar"}}]}
  ])"),
                            ctx);
  // An ambiguous name is refused with the same text as a missing one. Edge is also a part of three
  // panels, yet gives no error, because the file has an object of that name.
  ASSERT_EQ(ctx.errors().size(), 1u) << "Bar is a part of three panels";
  EXPECT_EQ(ctx.errors()[0].text(), "a.json: object 'B', field 'other': refers to 'Bar', which is not in this file");
  SceneObject* edge = engine.find("A", true)->getComponent<Probe>()->other.get();
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->transform().parent(), nullptr) << "the file's own Edge, not a panel's";

  // Loaded into the same scene, where the three earlier panels still stand. Their bars do not
  // count, since a link is looked up among the objects of its own file, and there Solo has the one
  // Bar.
  LoadContext one("b.json");
  ObjectLoader::loadObjects(engine, engine.activeScene(), Json::parse(R"([
    {"name": "Solo", "template": "UI/Panel"},
    {"name": "C", "components": [{"type": "Probe", "other": {"ref": "Bar"}}]}])"),
                            one);
  ASSERT_TRUE(one.ok()) << one.errors().front().text();
  SceneObject* bar = engine.find("C", true)->getComponent<Probe>()->other.get();
  // Both pointers are needed by the next line, so the test stops here if either is null.
  ASSERT_TRUE(bar && bar->transform().parent());
  EXPECT_EQ(bar->transform().parent()->object().name(), "Solo");
}

}  // namespace
}  // namespace elf::test

namespace elf::test {
namespace {

TEST(ObjectLoading, TemplateReferencesPointAtTheTemplateItselfAndSurviveCloning) {
  Engine engine;
  // Made among the engine's templates rather than in the active scene, so links to it point
  // outside what the loader builds.
  auto& tmpl = engine.createObjectIn(engine.templates(), "Coin");
  tmpl.addComponent<QuietProbe>();
  contentLookups(engine).setTemplateLookup([&](const std::string& path, LoadContext&) -> const SceneObject* {
    return path == "Hazards/Coin" ? &tmpl : nullptr;
  });
  LoadContext ctx("spawner.json");
  ObjectLoader::loadObjects(engine, engine.activeScene(), Json::parse(R"([
    {"name": "Spawner", "components": [{"type": "Probe", "other": {"template": "Hazards/Coin"}}]},
    {"name": "Bad", "components": [{"type": "Probe", "other": {"template": "Hazards/Nothing"}}]}])"),
                            ctx);
  auto* probe = engine.find("Spawner")->getComponent<Probe>();
  // The handle holds the template's own address; no copy was placed for the link.
  EXPECT_EQ(probe->other.get(), &tmpl);
  EXPECT_EQ(engine.instantiate(*engine.find("Spawner")).getComponent<Probe>()->other.get(), &tmpl)
      << "a template lies outside every cloned tree";
  // The unknown path concerns Bad alone and leaves Spawner's link in place.
  ASSERT_EQ(ctx.errors().size(), 1u);
  EXPECT_EQ(ctx.errors()[0].text(), "spawner.json: object 'Bad', field 'other': unknown template \"Hazards/Nothing\"");
}

}  // namespace
}  // namespace elf::test

namespace elf::test {
namespace {

// A component set up when its scene starts finds every object of that scene, wherever it stands
// in the file (a camera finding the level's area or controller).
TEST(SceneActivation, TheWholeSceneIsActiveBeforeItsFirstComponentIsCreated) {
  // Looks for two objects from within its own creation call. The flags start as false, so a
  // creation call that did not run fails the test as well.
  struct Finder : Component {
    bool sawLater = false, sawChild = false;
    void onCreate() override {
      sawLater = engine().find("Later") != nullptr;
      sawChild = engine().find("Child") != nullptr;
    }
    static void describe(TypeBuilder<Finder>&) {}
  };
  Engine engine;
  HeadlessRunner runner(engine);
  engine.scenes().add("S", [](Engine& e, Scene&) {
    // First is made before the others on purpose: if it were created on the spot, neither Later
    // nor its child could be found yet.
    e.createObject("First").addComponent<Finder>();
    auto& later = e.createObject("Later");
    e.createObject("Child", &later);
    return true;
  });
  engine.loadScene("S");
  // The scene is built and switched to in this frame, so onCreate has run by the time the flags
  // are read.
  runner.runFrames(1);
  auto* f = engine.find("First")->getComponent<Finder>();
  EXPECT_TRUE(f->sawLater);
  EXPECT_TRUE(f->sawChild);
}

}  // namespace
}  // namespace elf::test
