// Shipped hazards as a player reads them: the fire place warns before it burns (its glow, a
// picture of its own that pulses, shows for over a second before the flame can kill), and the
// flag's coin count stays readable and whole on a phone held upright, however small the tiles.
#include <gtest/gtest.h>

#include <set>

#include "hazards/fire_place.h"
#include "hazards/flag.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui.h"
#include "player/shipped_templates_fixture.h"

namespace elf::test {
namespace {

class HazardTemplates : public ShippedTemplatesTest {
 protected:
  SceneObject& clone(const std::string& path, Vec2 at) { return place(path, at); }
  FirePlace& fireAt(Vec2 at) { return *clone("Hazards/FirePlace", at).getComponent<FirePlace>(); }
};

TEST_F(HazardTemplates, TheGlowPulsesInAPictureOfItsOwnWellBeforeTheFlameIsDeadly) {
  FirePlace& fire = fireAt({0, 0});
  SpriteRenderer* glow = fire.Effect->getComponent<SpriteRenderer>();
  SpriteRenderer* flame = fire.Fire->getComponent<SpriteRenderer>();
  ASSERT_TRUE(glow && flame);
  double readableFrom = -1, deadlyFrom = -1;
  std::set<const void*> glowPictures;
  for (int i = 0; i < 50 * 6 && deadlyFrom < 0; ++i) {
    frames(1);
    double t = engine.time().time();
    float size = fire.Effect->transform().localScale().x;
    if (size >= 0.5f && readableFrom < 0) readableFrom = t;
    if (size > 0 && glow->sprite) glowPictures.insert(glow->sprite.get());
    if (fire.collider->enabled()) deadlyFrom = t;
  }
  ASSERT_GE(readableFrom, 0) << "the glow never grew";
  ASSERT_GE(deadlyFrom, 0) << "the fire never lit";
  EXPECT_GE(deadlyFrom - readableFrom, 1.0) << "the warning is readable for at least a second first";
  EXPECT_GE(glowPictures.size(), 2u) << "the glow pulses";
  EXPECT_EQ(glowPictures.count(flame->sprite.get()), 0u) << "the warning is not a faint flame";
}

TEST_F(HazardTemplates, TheFlagsCountIsReadableAndWholeOnAnUprightPhone) {
  engine.service<Input>().setScreenSize({720, 1560});
  Camera& camera = engine.createObject("Main Camera").addComponent<Camera>();
  camera.transform().setPosition({0, 0, -10});
  Flag& flag = *clone("Coins/Flag", {0, 0}).getComponent<Flag>();
  auto textPixels = [&] {
    float scale = 0;
    flag.CoinsText->getComponent<RectTransform>()->screenRect(scale);
    return flag.CoinsText->fontSize * scale;
  };
  // A whole level in view (tiles of about 25 pixels), then the close view after a win.
  for (float size : {31.0f, 4.0f}) {
    SCOPED_TRACE(size);
    camera.orthographicSize = size;
    frames(2);
    EXPECT_GE(textPixels(), 19.9f);
    EXPECT_EQ(flag.CoinsText->text, "0 / 5");
  }
  EXPECT_FLOAT_EQ(flag.CounterLabel->transform().localScale().x, 1) << "close up, the count is as authored";
  // A flag at the screen's left edge: the count moves along to stay whole.
  camera.orthographicSize = 31;
  camera.transform().setPosition({flag.transform().position().x + 14.3f * 0.5f * 0.98f, 0, -10});
  frames(2);
  UiRect label = flag.CounterLabel->screenRect();
  EXPECT_GE(label.x, -0.5f);
  EXPECT_LE(label.x + label.w, 720.5f);
}

}  // namespace
}  // namespace elf::test
