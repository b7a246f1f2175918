/*
 * Puts components of the wrong and the right type into Level's seams and checks that each reads
 * back only as what it is. Helpers built on a seam, such as PlayerObject() and
 * PlayerController::Active(), must agree with it. This holds up to the component's destruction,
 * after which the seam reads null instead of dangling.
 */
#include "level/level_seams.h"

#include <gtest/gtest.h>

#include "level/level.h"
#include "level/utils.h"
#include "platform/backend/headless/headless_runner.h"
#include "player/player_controller.h"
#include "support/fake_hero.h"
#include "support/temp_data_folder.h"
#include "ui/player_ui_controller.h"

namespace elf::test {
namespace {

class Plain : public Component {
 public:
  static void describe(TypeBuilder<Plain>&) {}
};
ELF_REGISTER(Plain)

// Whatever is put into a seam, it reads only as what the component really is: never as the
// wrong type, and never past the component's end.
TEST(Seams, ASeamReadsOnlyAsWhatItsComponentIs) {
  TempDataFolder folder;
  Engine engine;
  SceneObject& stranger = engine.createObject("Stranger");
  Plain& plain = stranger.addComponent<Plain>();
  SceneObject& body = engine.createObject("Hero");
  FakeHero& hero = body.addComponent<FakeHero>();

  // Building a seam from an unrelated component compiles, so the mismatch shows only at run time,
  // as null from both get() and component().
  Level::Player() = Seam<LevelPlayer>(plain);
  EXPECT_EQ(Level::Player().get(), nullptr) << "not a hero";
  EXPECT_EQ(Level::Player().component(), nullptr);
  EXPECT_EQ(Level::PlayerObject(), nullptr);
  EXPECT_FALSE(Utils::IsCollidingWithPlayer(&stranger));

  Level::Player() = Seam<LevelPlayer>(hero);
  EXPECT_EQ(Level::Player().get(), &hero);
  EXPECT_EQ(Level::PlayerObject(), &body);
  EXPECT_EQ(PlayerController::Active(), nullptr) << "a hero, but not the player's class";

  Level::PlayerUI() = Seam<LevelInterface>(hero);
  EXPECT_EQ(Level::PlayerUI().get(), nullptr) << "a hero is no interface";
  EXPECT_EQ(PlayerUIController::Active(), nullptr);

  Level::Player().get()->Kill();
  EXPECT_EQ(hero.deaths, (std::vector<std::string>{"Death"})) << "the plain kill is a \"Death\"";

  // Nothing here resets the seam, so it has to notice by itself that its component is gone.
  engine.destroy(body);
  HeadlessRunner(engine).runFrames(1);
  EXPECT_EQ(Level::Player().get(), nullptr) << "gone with its component";
  EXPECT_EQ(Level::PlayerObject(), nullptr);
}

}  // namespace
}  // namespace elf::test
