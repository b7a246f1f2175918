/*
 * Applies timed effects to a hero and checks what they do to its speed, controls, time bar and
 * attached props, and when they end. A test builds an effect with effect<T>(), sets the fields of
 * its kind where needed and hands it to hero->Kill(), which kills only if the effect's Kill flag
 * is set. Frames then serve as the clock: at 0.02 s each, 50 frames make one second. A PermaEffect
 * component takes another path and applies its effect again by itself.
 */
#include "player/hit_effect.h"

#include <gtest/gtest.h>

#include "platform/core/data_asset.h"
#include "platform/ui/ui_image.h"
#include "player/hero_fixture.h"
#include "player/perma_effect.h"

namespace elf::test {
namespace {

class Effects : public HeroTest {
 protected:
  // The hero must exist before its effect fields can be filled. Slider and image are the same
  // object here, so fill() reads the very bar the hero drives.
  void SetUp() override {
    HeroTest::SetUp();
    makeHero();
    canvas = &engine.createObject("EffectCanvas", &hero->object());
    slider = &engine.createObject("Slider", canvas);
    slider->addComponent<UiImage>();
    hero->Canvas = Handle<SceneObject>(canvas);
    hero->HitEffectSlider = Handle<SceneObject>(slider);
    hero->HitEffectImage = Handle<SceneObject>(slider);
    prop = &engine.createObjectIn(engine.templates(), "Stars");
    frames(1);
  }
  // Returns the concrete kind, so a test can set fields such as FastRatio before applying it and
  // read clone afterwards.
  template <class T>
  std::shared_ptr<T> effect(float duration) {
    auto e = std::make_shared<T>();
    e->Name = "test";
    e->Duration = duration;
    return e;
  }
  float fill() const { return slider->getComponent<UiImage>()->fillAmount; }
  // Objects already marked for destruction may still be listed, so they are left out. The template
  // is not counted either: one applied effect gives 1, not 2.
  int props() {
    int n = 0;
    engine.forEachObject([&](SceneObject& o) { n += o.name() == "Stars" && !o.destroyPending(); });
    return n;
  }
  SceneObject* canvas = nullptr;
  SceneObject* slider = nullptr;
  SceneObject* prop = nullptr;
};

TEST_F(Effects, KindsLoadAsDataAssetsByType) {
  PermaEffect holder;
  LoadContext ctx("test");
  typeInfo<PermaEffect>().readFields(
      &holder, Json::parse(R"({"Effect": {"type": "SlowEffect", "Name": "Slow", "Duration": 3, "SlowRatio": 0.25}})"),
      ctx);
  ASSERT_TRUE(ctx.ok());
  auto* slow = dynamic_cast<SlowEffect*>(holder.Effect.get());
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->SlowRatio, 0.25f);
  EXPECT_EQ(slow->Duration, 3);
  // The same holder is read again for each kind, and Kill is checked through the base pointer, so
  // the shared fields must load along with the type.
  for (const char* kind : {"ConfusionEffect", "FastEffect", "StunEffect", "HitEffect"}) {
    LoadContext c(kind);
    typeInfo<PermaEffect>().readFields(&holder, Json{{"Effect", Json{{"type", kind}, {"Kill", true}}}}, c);
    EXPECT_TRUE(c.ok()) << kind;
    ASSERT_TRUE(holder.Effect) << kind;
    EXPECT_TRUE(holder.Effect->Kill);
  }
}

TEST_F(Effects, SlowHalvesTheSpeedUntilItEndsAndTheBarRunsDown) {
  hold(Key::D, 1);
  EXPECT_TRUE(hero->Kill(effect<SlowEffect>(2)));
  EXPECT_TRUE(canvas->activeSelf());
  EXPECT_EQ(fill(), 1);
  float x = position().x;
  frames(10);
  EXPECT_NEAR(position().x - x, 0.5f, 1e-3) << "half of 0.1 per step";
  // 10 frames are 0.2 s of the 2 s, so the bar stands at 1 - 0.2 / 2 = 0.9.
  EXPECT_NEAR(fill(), 0.9f, 1e-3);
  // The checks at 99 and 101 frames lie on either side of the 100-frame limit, so rounding in the
  // summed time cannot decide them.
  frames(89);  // 1.98 s
  EXPECT_TRUE(hero->hitEffect());
  frames(2);
  EXPECT_FALSE(hero->hitEffect()) << "removed on the first frame step after 2 s";
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_EQ(hero->movementEffects, (Vec2{1, 1}));
  x = position().x;
  frames(10);
  EXPECT_NEAR(position().x - x, 1.0f, 1e-3);
}

TEST_F(Effects, ClearingMovementAlsoClearsTheSpeedFactor) {
  auto fast = effect<FastEffect>(5);
  fast->FastRatio = 2;
  hero->Kill(fast);
  EXPECT_EQ(hero->movementEffects, (Vec2{2, 2}));
  hero->ClearMovement();
  EXPECT_EQ(hero->movementEffects, (Vec2{1, 1}));
}

TEST_F(Effects, ReapplyingConfusionReplacesItsPropAndRestartsTheTime) {
  auto confusion = effect<ConfusionEffect>(2);
  confusion->ConfusionProp = Handle<SceneObject>(prop);
  hero->Kill(confusion);
  frames(1);
  EXPECT_TRUE(hero->invertedControls);
  ASSERT_EQ(props(), 1);
  SceneObject* first = confusion->clone.get();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->parent(), &hero->object());
  EXPECT_NEAR(first->transform().position().y, 1.2f, 1e-4);

  hold(Key::A, 1);  // mirrored: the hero goes right, the prop stays upright
  EXPECT_EQ(hero->movement(), (Vec2{1, 0}));
  hold(Key::D, 1);
  EXPECT_EQ(hero->transform().localScale().x, -1);
  frames(1);
  EXPECT_EQ(first->transform().localScale().x, -1) << "counter-flipped under a mirrored parent";

  // About 0.9 s have run when the effect is applied again. A time under 0.05 s afterwards proves
  // the restart.
  frames(40);
  hero->Kill(confusion);
  frames(1);
  EXPECT_EQ(props(), 1) << "the old prop went, a new one came";
  EXPECT_NE(confusion->clone.get(), first);
  EXPECT_TRUE(hero->invertedControls);
  EXPECT_LT(hero->CurrentHitEffectTime(), 0.05f);
  frames(101);
  EXPECT_FALSE(hero->invertedControls);
  EXPECT_EQ(props(), 0);
}

TEST_F(Effects, AStunnedHeroKeepsGoingButCannotBeSteered) {
  auto stun = effect<StunEffect>(1);
  stun->Effect = Handle<SceneObject>(prop);
  hold(Key::D, 1);
  hero->Kill(stun);
  EXPECT_FALSE(hero->canControl);
  float x = position().x;
  hold(Key::W, 10);
  EXPECT_EQ(hero->movement(), (Vec2{1, 0}));
  EXPECT_GT(position().x, x + 0.9f);
  // With the 10 frames of W this makes 55 frames, 1.1 s, just past the 1 s stun.
  frames(45);
  EXPECT_TRUE(hero->canControl);
  frames(1);
  EXPECT_EQ(props(), 0);
  hold(Key::W, 1);
  EXPECT_EQ(hero->movement(), (Vec2{0, 1}));
}

TEST_F(Effects, ABounceDoesNotCutAStunShort) {
  hold(Key::D, 1);
  hero->Kill(effect<StunEffect>(1));
  hero->ChangeDirection(false);
  // 0.6 s is past the 0.2 s bounce lock but inside the 1 s stun, so the end of the shorter lock
  // must not hand control back.
  frames(30);
  EXPECT_FALSE(hero->canControl) << "still stunned after the bounce lock";
  frames(25);
  EXPECT_TRUE(hero->canControl);
}

TEST_F(Effects, AKillingEffectDiesItsOwnWay) {
  auto hole = effect<HitEffect>(3);
  hole->Kill = true;
  hole->DeathType = "Fall";
  EXPECT_TRUE(hero->Kill(hole));
  EXPECT_TRUE(hero->dead);
  EXPECT_FALSE(hero->hitEffect()) << "the death removes the effect it caused";
  EXPECT_FALSE(canvas->activeSelf());
  EXPECT_FALSE(hero->shadow.get()->activeSelf());
  frames(1);
  EXPECT_EQ(state(), "Fall");
  EXPECT_EQ(SaveGameManager::Instance().data.lifes, 4);
}

TEST_F(Effects, APermanentEffectComesBackAfterADeathAndStopsAtTheFinish) {
  SceneObject& holder = engine.createObject("Curse");
  // The 3 s duration outlasts the 1 s between applications, so the effect is still running each
  // time it is applied again.
  auto slow = effect<SlowEffect>(3);
  holder.addComponent<PermaEffect>().Effect = slow;
  frames(1);  // started
  frames(49);
  EXPECT_FALSE(hero->hitEffect());
  frames(1);  // 1 s
  ASSERT_EQ(hero->hitEffect(), slow);
  frames(40);
  EXPECT_LT(hero->CurrentHitEffectTime(), 0.85f) << "re-applied every second, so it restarts";
  // 1.2 s after the first application but only about 0.2 s after the second, hence a time below
  // 0.5 s.
  frames(20);
  EXPECT_LT(hero->CurrentHitEffectTime(), 0.5f);

  hero->Kill();
  EXPECT_FALSE(hero->hitEffect());
  hero->Reset();
  frames(74);  // 1.48 s
  EXPECT_FALSE(hero->hitEffect());
  frames(2);
  EXPECT_EQ(hero->hitEffect(), slow) << "back 1.5 s after the death";

  Level::OnLevelFinish().notify();
  // 4 s, longer than the 3 s a last application could still run.
  frames(200);
  EXPECT_FALSE(hero->hitEffect()) << "no longer applied after the finish, so it ran out";
}

}  // namespace
}  // namespace elf::test
