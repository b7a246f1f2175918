/*
 * Covers copying an object tree with Engine::instantiate, along with the handles, transforms and
 * searches that such copies rely on. The Probe components write their lifecycle calls to a shared
 * journal, which the tests read to see what ran and in which order. Templates live in a scene of
 * their own, from which instantiate makes running copies. Where something is destroyed, a frame is
 * run before the result is checked.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_runner.h"
#include "support/lifecycle_probe.h"

namespace elf::test {
namespace {

class Cloning : public ::testing::Test {
 protected:
  // The journal is shared by all probes and outlives a test, so entries of an earlier test have to
  // be removed first.
  void SetUp() override { journal().clear(); }
  Engine engine;
  HeadlessRunner runner{engine};
};

TEST_F(Cloning, CopiesTheTreeFieldsAndTransformsAndRepointsInnerReferences) {
  auto& outside = engine.createObject("Outside");
  auto& root = engine.createObject("Root");
  root.setLayer(3);
  root.transform().setLocalPosition({1, 2, 0});
  auto& child = engine.createObject("Child", &root);
  child.transform().setLocalPosition({0, 1, 0});
  child.transform().setLocalScale({-1, 1, 1});
  auto& rootProbe = root.addComponent<Probe>();
  auto& childProbe = child.addComponent<Probe>();
  rootProbe.tag = "r";
  // These three references tell the cases apart: an object inside the copied tree, a component
  // inside it, and an object outside. The first two have to point into the copy, the last has to
  // stay as it is.
  rootProbe.other = Handle<SceneObject>(child);  // inside the tree
  rootProbe.peer = Handle<Probe>(childProbe);    // inside the tree, a component
  childProbe.tag = "c";
  childProbe.other = Handle<SceneObject>(outside);  // outside the tree
  childProbe.hits = 7;

  SceneObject& copy = engine.instantiate(root);
  ASSERT_EQ(copy.transform().childCount(), 1u);
  SceneObject& copyChild = copy.transform().child(0)->object();
  auto* cr = copy.getComponent<Probe>();
  auto* cc = copyChild.getComponent<Probe>();
  ASSERT_TRUE(cr && cc);
  EXPECT_NE(cr, &rootProbe);
  EXPECT_EQ(cr->tag, "r");
  EXPECT_EQ(cr->other.get(), &copyChild) << "a reference into the tree points into the copy";
  EXPECT_EQ(cr->peer.get(), cc);
  EXPECT_EQ(cc->other.get(), &outside) << "a reference out of the tree is kept";
  EXPECT_EQ(cc->hits, 7);
  EXPECT_EQ(copy.layer(), 3);
  EXPECT_EQ(copyChild.transform().localScale(), (Vec3{-1, 1, 1}));
  // The local positions are copied, and the world position follows from them: (1, 2) of the root
  // plus (0, 1) of the child is (1, 3).
  EXPECT_EQ(copyChild.transform().position(), (Vec3{1, 3, 0}));
  // The copy remembers the name of the object it was made from, even though that was an ordinary
  // scene object.
  EXPECT_EQ(copy.templateName(), "Root");
}

TEST_F(Cloning, RunsCreateOnlyOnceEveryReferenceIsInPlace) {
  // Records inside onCreate whether the target shares a root with the component. A handle still
  // pointing at the template's leaf would have another root, so the flag is true only if
  // references are redirected before onCreate runs.
  struct Checker : Component {
    Handle<SceneObject> target;
    bool sawTargetInCopy = false;
    void onCreate() override { sawTargetInCopy = target && &target->transform().root() == &transform().root(); }
    static void describe(TypeBuilder<Checker>& t) { t.field("target", &Checker::target); }
  };
  auto& tmpl = engine.templates().engine().createObjectIn(engine.templates(), "Template");
  auto& leaf = engine.createObjectIn(engine.templates(), "Leaf", &tmpl);
  tmpl.addComponent<Checker>().target = Handle<SceneObject>(leaf);
  auto& copy = engine.instantiate(tmpl);
  EXPECT_TRUE(copy.getComponent<Checker>()->sawTargetInCopy);
}

TEST_F(Cloning, AnInactiveOriginalGivesAnInactiveCopyAndTemplatesNeverRun) {
  auto& tmpl = engine.createObjectIn(engine.templates(), "Template");
  tmpl.addComponent<Probe>().tag = "t";
  // Three frames would be enough for an ordinary active object to write to the journal.
  runner.runFrames(3);
  EXPECT_TRUE(journal().empty()) << "template objects never run";
  tmpl.setActive(false);
  // An inactive copy gets no lifecycle calls at all. Its create call is held back until the first
  // activation and then comes before enable.
  auto& copy = engine.instantiate(tmpl);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_TRUE(journal().empty());
  copy.setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"t.create", "t.enable"}));
}

TEST_F(Cloning, DisabledComponentsStayDisabledInTheCopy) {
  auto& o = engine.createObject("A");
  // Disabling the component is separate from deactivating its object, so the flag has to be copied
  // on its own.
  o.addComponent<Probe>().setEnabled(false);
  auto& copy = engine.instantiate(o);
  EXPECT_FALSE(copy.getComponent<Probe>()->enabled());
}

TEST(Handles, ReadAsNoneOnceTheTargetIsGoneAndNeverAliasANewObject) {
  Engine engine;
  HeadlessRunner runner(engine);
  auto& a = engine.createObject("A");
  auto& probe = a.addComponent<Probe>();
  Handle<SceneObject> ho(a);
  Handle<Probe> hp(probe);
  engine.destroy(a);
  // The handles are checked after a full frame, not straight after destroy().
  runner.runFrames(1);
  EXPECT_FALSE(ho);
  EXPECT_EQ(hp.get(), nullptr);
  // The freed slot is reused by the next object; the old handles must not see it.
  auto& b = engine.createObject("B");
  // Checking the old handle again after B exists matters because B may occupy the same slot; a
  // handle that compared only the slot would now find B.
  EXPECT_EQ(ho.get(), nullptr);
  EXPECT_NE(Handle<SceneObject>(b).get(), nullptr);
}

TEST(Handles, DestroyingAComponentAloneLeavesItsObject) {
  Engine engine;
  HeadlessRunner runner(engine);
  auto& a = engine.createObject("A");
  auto& probe = a.addComponent<Probe>();
  Handle<Probe> hp(probe);
  engine.destroy(probe);
  runner.runFrames(1);
  EXPECT_FALSE(hp);
  // The component is gone from the list of its object, and the object itself can still be found by
  // name.
  EXPECT_TRUE(a.components().empty());
  EXPECT_EQ(engine.find("A"), &a);
}

TEST(Transforms, ParentingKeepsOrResetsTheWorldPlacement) {
  Engine engine;
  auto& parent = engine.createObject("P");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setLocalEulerAngles({0, 0, 90});
  parent.transform().setLocalScale({2, 2, 1});
  auto& child = engine.createObject("C");
  child.transform().setPosition({10, 2, 0});
  // With true the world placement is kept and the local values are worked out. The offset from the
  // parent is (0, 2); turning it back by 90 degrees gives (2, 0), and dividing by the scale 2
  // gives (1, 0).
  child.transform().setParent(&parent.transform(), true);
  EXPECT_NEAR(child.transform().position().x, 10, 1e-5);
  EXPECT_NEAR(child.transform().position().y, 2, 1e-5);
  EXPECT_NEAR(child.transform().localPosition().x, 1, 1e-5) << "90 degrees and scale 2: (0,2) is local (1,0)";
  EXPECT_NEAR(child.transform().localPosition().y, 0, 1e-5);
  EXPECT_NEAR(child.transform().right().x, 1, 1e-5) << "its world rotation is kept";
  // To face the same way under a parent turned by 90, the child needs -90 degrees, which reads as
  // 270. Its scale becomes 1 / 2 for the same reason.
  EXPECT_NEAR(child.transform().localEulerAngles().z, 270, 1e-3);
  EXPECT_NEAR(child.transform().localScale().x, 0.5f, 1e-5);
  child.transform().setParent(nullptr, false);
  EXPECT_NEAR(child.transform().position().x, 1, 1e-5) << "without keeping, the local values become world values";
  EXPECT_EQ(parent.transform().find("C"), nullptr);
}

TEST(Finding, ByNameAndByTypeSkipInactiveUnlessAsked) {
  Engine engine;
  auto& a = engine.createObject("Target");
  a.addComponent<Probe>();
  auto& b = engine.createObject("Hidden");
  b.addComponent<Probe>();
  b.setActive(false);
  // The leaf is not switched off itself, but its parent is, and the searches without the flag skip
  // it for that.
  auto& child = engine.createObject("Leaf", &b);
  child.addComponent<QuietProbe>();
  EXPECT_EQ(engine.find("Hidden"), nullptr);
  EXPECT_EQ(engine.find("Hidden", true), &b);
  EXPECT_EQ(engine.findComponents<Probe>().size(), 1u);
  EXPECT_EQ(engine.findComponents<Probe>(true).size(), 2u);
  EXPECT_EQ(b.getComponentInChildren<QuietProbe>(), nullptr);
  EXPECT_NE(b.getComponentInChildren<QuietProbe>(true), nullptr);
  // Asking for the base type matches components of every kind: the Probe on Hidden and the
  // QuietProbe on Leaf.
  EXPECT_EQ(b.getComponentsInChildren<Component>(true).size(), 2u);
  // The search upwards finds the probe on the inactive parent without being asked to include
  // inactive objects.
  EXPECT_EQ(child.getComponentInParent<Probe>(), b.getComponent<Probe>());
}

}  // namespace
}  // namespace elf::test
