// Two engines in one process (two tests in one binary, a tool beside the game): each has its own
// objects and handles, content lookups, physics layers and player settings, is the engine in
// use while it steps, and outlives the other unharmed.
#include <gtest/gtest.h>

#include <memory>

#include "platform/content/content_library.h"
#include "platform/physics/physics_world.h"
#include "platform/services/data_folder.h"
#include "platform/services/preferences.h"
#include "support/content_fixture.h"
#include "support/lifecycle_probe.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

// Writes down which engine is in use whenever its own engine steps it.
class CurrentWatcher : public Component {
 public:
  // Engines are noted by address and compared later, so an entry still counts after its engine is
  // gone, as long as nobody follows it.
  std::vector<Engine*> seen;
  void onFrame() override { seen.push_back(Engine::current()); }
  static void describe(TypeBuilder<CurrentWatcher>&) {}
};
ELF_REGISTER(CurrentWatcher)

// A template in the engine's template store, found under `path` by that engine only.
void codeTemplate(Engine& engine, const std::string& path, const std::string& tag) {
  // The object is made in the engine's template store and not in its active scene, so a search of
  // the scene for placed objects is not meant to meet it.
  SceneObject& tmpl = engine.createObjectIn(engine.templates(), "Template");
  tmpl.addComponent<QuietProbe>().tag = tag;
  // The path is copied into the lookup because the caller's string may be a temporary that ends
  // with the call. The template is held by reference, so it has to stay in the store for as long
  // as the lookup can be asked. Every other path gets null.
  contentLookups(engine).setTemplateLookup([&tmpl, path](const std::string& asked, LoadContext&) -> const SceneObject* {
    return asked == path ? &tmpl : nullptr;
  });
}

// Both engines load this same text, so a difference between the two placed objects can come only
// from the content behind each engine.
const Json kPlaced = Json::parse(R"([{"name": "Placed", "template": "Hazards/Portal", "layer": "Wall"}])");

TEST(TwoEngines, SteppedInTurnEachRunsItsOwnObjectsAsTheEngineInUse) {
  auto a = std::make_unique<Engine>();
  auto b = std::make_unique<Engine>();
  auto& watchA = a->createObject("Watcher").addComponent<CurrentWatcher>();
  auto& watchB = b->createObject("Watcher").addComponent<CurrentWatcher>();
  // The frames alternate, so an engine that stayed in use after its own frame would show up in the
  // other watcher's list.
  for (int i = 0; i < 3; ++i) {
    a->frame(0.02);
    b->frame(0.02);
  }
  EXPECT_EQ(watchA.seen, std::vector<Engine*>(3, a.get()));
  EXPECT_EQ(watchB.seen, std::vector<Engine*>(3, b.get()));
  // b was made last and is in use outside the frames. Each a->frame has to switch to a and then
  // back to b.
  EXPECT_EQ(Engine::current(), b.get()) << "a frame puts back the engine that was in use";
  EXPECT_EQ(a->find("Watcher")->getComponent<CurrentWatcher>(), &watchA);
  EXPECT_EQ(b->find("Watcher")->getComponent<CurrentWatcher>(), &watchB);

  // watchA belongs to a and dangles from here on; the checks below touch b alone.
  a.reset();
  b->frame(0.02);
  // Three frames in the loop and one after a is gone make four entries.
  EXPECT_EQ(watchB.seen.size(), 4u) << "the other engine keeps running";
  EXPECT_EQ(Engine::current(), b.get());
}

TEST(TwoEngines, AHandleOrIdOfOneEngineIsNoneInTheOtherAndOnceItsEngineIsGone) {
  auto a = std::make_unique<Engine>();
  auto b = std::make_unique<Engine>();
  SceneObject& inA = a->createObject("Same");
  SceneObject& inB = b->createObject("Same");
  Handle<SceneObject> toA(inA), toB(inB);
  EXPECT_NE(toA.id(), toB.id()) << "the first object of each engine, told apart by its engine";
  EXPECT_EQ(toA.get(), &inA);
  EXPECT_EQ(toB.get(), &inB);
  // An engine asked for the other's id must give null, and not its own first object, although both
  // objects were created at the same point of their engine's life.
  EXPECT_EQ(b->handles().get(toA.id()), nullptr);
  EXPECT_EQ(a->handles().get(toB.id()), nullptr);

  // The bare id is kept apart from the handle so that both ways back to the object can be tried
  // once a is gone. inA must not be used after the reset.
  ObjectId idA = toA.id();
  a.reset();
  EXPECT_FALSE(toA);
  EXPECT_FALSE(Handle<SceneObject>::fromId(idA));
  // A new engine may take the freed table slot; the old id still names nothing in it.
  Engine c;
  // This is again the first object of its engine, the likeliest one to be given the same id a
  // second time.
  SceneObject& inC = c.createObject("Same");
  EXPECT_NE(Handle<SceneObject>(inC).id(), idA);
  EXPECT_FALSE(Handle<SceneObject>::fromId(idA));
  EXPECT_EQ(toB.get(), &inB);
}

TEST(TwoEngines, UseMakesAnEngineCurrentForAScopeAndForgetsOneThatWentAway) {
  Engine a;
  auto b = std::make_unique<Engine>();
  {
    // b was made after a and is therefore in use here; the guard puts a in its place until the
    // inner block ends.
    Engine::Use use(a);
    EXPECT_EQ(Engine::current(), &a);
    LoadContext ctx("in use");
    EXPECT_EQ(ctx.engine(), &a) << "a context loads for the engine in use unless told another";
  }
  EXPECT_EQ(Engine::current(), b.get());
  {
    Engine::Use use(a);
    // b goes away while the guard still has it down as the engine to return to. Leaving the block
    // must not bring back that dangling pointer, and it does not fall back to a either, though a
    // is alive.
    b.reset();
  }
  EXPECT_EQ(Engine::current(), nullptr) << "the engine before is gone, so none is in use";
}

TEST(TwoEngines, TemplatesLayersAndAssetsComeFromTheLoadingEnginesContent) {
  Engine a;
  ASSERT_TRUE(installContent(a, fixtureContent()));
  Engine b;
  LoadContext layers(b, "layers");
  // A layer's index is its place in this list, so Wall is 2 here, while the fixture settings have
  // it at 1.
  physics(b).layers().read(Json::parse(R"({"physicsLayers": ["Default", "Object", "Wall"]})"), layers);
  // The lookup refers to b itself, so it must not be asked after b is gone.
  contentLookups(b).setLayerLookup([&b](const std::string& name) { return physics(b).layers().index(name); });
  codeTemplate(b, "Hazards/Portal", "b's portal");

  LoadContext ctxA(a, "a.json"), ctxB(b, "b.json");
  ObjectLoader::loadObjects(a, a.activeScene(), kPlaced, ctxA);
  ObjectLoader::loadObjects(b, b.activeScene(), kPlaced, ctxB);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // error list.
  EXPECT_TRUE(ctxA.ok()) << ctxA.errors().front().text();
  EXPECT_TRUE(ctxB.ok()) << ctxB.errors().front().text();
  SceneObject* placedA = a.find("Placed");
  SceneObject* placedB = b.find("Placed");
  // The checks below follow both pointers, so a missing object has to end the test here.
  ASSERT_TRUE(placedA && placedB);
  EXPECT_TRUE(placedA->getComponent<FixturePortal>()) << "a's portal is the fixture folder's";
  ASSERT_TRUE(placedB->getComponent<QuietProbe>());
  EXPECT_EQ(placedB->getComponent<QuietProbe>()->tag, "b's portal");
  EXPECT_EQ(placedA->layer(), 1) << "Wall in the fixture settings";
  EXPECT_EQ(placedB->layer(), 2) << "Wall in b's own layers";
  EXPECT_EQ(physics(a).layers().index("Player"), 4);
  // A name that is not among the layers gives -1; b's list has no Player.
  EXPECT_EQ(physics(b).layers().index("Player"), -1);

  // The fixture folder's data asset, through a's resolvers only; b has none for the kind.
  LoadContext assetA(a, "effects.json"), assetB(b, "effects.json");
  EXPECT_TRUE(assetA.asset<DataAsset>("Effects/Slow").value);
  EXPECT_TRUE(assetA.ok());
  // The failed load returns no value and leaves one error in the context, which starts with the
  // name the context was given.
  EXPECT_FALSE(assetB.asset<DataAsset>("Effects/Slow").value);
  ASSERT_EQ(assetB.errors().size(), 1u);
  EXPECT_EQ(assetB.errors()[0].text(), "effects.json: no loader for assets of this kind");
}

TEST(TwoEngines, EachKeepsItsOwnPlayerSettings) {
  TempDataFolder folder;
  // b's folder lies inside a's, so the one TempDataFolder can read both files at the end.
  std::filesystem::create_directories(folder / "b");
  Engine a;
  // This has to come before the override below: a's store is opened on first use, from the folder
  // that holds at that moment.
  preferences(a).SetInt("Music", 3);
  Engine b;
  setDataFolderOverride(folder / "b");  // b opens its store from another folder
  preferences(b).SetInt("Music", 7);
  // The override changed the folder after a's store was open, and that store must still answer
  // with its own 3.
  EXPECT_EQ(preferences(a).GetInt("Music"), 3);
  EXPECT_EQ(preferences(b).GetInt("Music"), 7);
  EXPECT_EQ(Preferences::Shared().GetInt("Music"), 7) << "the store of the engine in use";
  {
    Engine::Use use(a);
    EXPECT_EQ(Preferences::Shared().GetInt("Music"), 3);
  }
  EXPECT_NE(folder.read("preferences.json"), folder.read("b/preferences.json"));
}

TEST(Handles, AnIdMadeIntoAHandleOfAnotherTypeIsNone) {
  Engine engine;
  SceneObject& object = engine.createObject("Thing");
  Probe& probe = object.addComponent<Probe>();
  // The capture starts before the wrong conversions so that the message they log can be found in
  // it.
  log::Capture capture;
  EXPECT_FALSE(Handle<Probe>::fromId(object.id())) << "a scene object is no Probe";
  // That the id belongs to a living object is not enough; the object must also be of the type
  // asked for.
  EXPECT_FALSE(Handle<QuietProbe>::fromId(probe.id()));
  EXPECT_TRUE(capture.contains("HANDLE:"));
  // A base type is accepted, and the handle leads to the same object as one of the exact type.
  EXPECT_EQ(Handle<Component>::fromId(probe.id()).get(), &probe);
  EXPECT_EQ(Handle<Probe>::fromId(probe.id()).get(), &probe);
  EXPECT_EQ(Handle<SceneObject>::fromId(object.id()).get(), &object);
}

}  // namespace
}  // namespace elf::test
