#include <gtest/gtest.h>

#include "platform/render/tile_grid.h"
#include "platform/render/tile_map_renderer.h"
#include "player/hero_fixture.h"

namespace elf::test {
namespace {

// A row of named floor tiles under the hero, one unit each; the walking animation's event is
// called by hand.
class Footsteps : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    auto grid = std::make_shared<TileGrid>();
    grid->name = "Map";
    grid->width = 8;
    grid->height = 1;
    const char* names[] = {"earth_type",       "rock_type",   "", "house_roof", "water_type", "grass_tileset_70",
                           "flowers_animated", "castle_floor"};
    for (int i = 0; i < 8; ++i) {
      TileCell cell;
      cell.name = names[i];
      cell.tileId = i;
      grid->cells.push_back(cell);
    }
    SceneObject& other = engine.createObject("Decor");
    other.addComponent<TileMapRenderer>().grid = std::make_shared<TileGrid>();
    engine.createObject("Map").addComponent<TileMapRenderer>().grid = grid;
    for (int i = 0; i < 5; ++i) {
      SceneObject& dust = engine.createObjectIn(engine.templates(), "Dust" + std::to_string(i));
      dusts.push_back(Handle<SceneObject>(&dust));
    }
    makeHero({0.5f, 0.5f});
    hero->FootStepsEffects = dusts;
    frames(1);
  }
  void standOn(int cell) {
    hero->transform().setPosition({cell + 0.5f, 0.5f, 0});
    frames(1);
  }
  int placed(int effect) {
    int n = 0;
    engine.forEachObject([&](SceneObject& o) { n += o.name() == "Dust" + std::to_string(effect); });
    return n;
  }
  std::vector<Handle<SceneObject>> dusts;
};

TEST_F(Footsteps, TheFloorMapIsTheOneNamedMap) {
  ASSERT_TRUE(hero->tileMap.get());
  EXPECT_EQ(hero->tileMap.get()->name(), "Map");
  ASSERT_TRUE(hero->currentTile());
  EXPECT_EQ(hero->currentTile()->name, "earth_type");
}

TEST_F(Footsteps, EarthGivesDirtStepsAndDustAtMostEveryThreeTenths) {
  for (int i = 0; i < 20; ++i) {  // 0.4 s of steps called every frame
    hero->FootStep();
    frames(1);
  }
  EXPECT_EQ(played("dirt_step"), 2u);
  EXPECT_EQ(placed(0), 2);
  Vec3 expected = hero->transform().position() - Vec3{0, 0.3f, 0};
  SceneObject* dust = nullptr;
  engine.forEachObject([&](SceneObject& o) {
    if (o.name() == "Dust0") dust = &o;
  });
  ASSERT_TRUE(dust);
  EXPECT_NEAR(dust->transform().position().y, expected.y, 1e-5);
}

TEST_F(Footsteps, SoundAndEffectFollowTheTileName) {
  struct Case {
    int cell;
    const char* sound;
    int effect;  // -1: none
  } walk[] = {
      {1, "stone_step", 4},                         // rock
      {2, "stone_step", -1},                        // unnamed after stone sounds like stone, leaves nothing
      {2, "dirt_step", -1},                         // then like dirt
      {1, "stone_step", 4},  {3, "stone_step", 4},  // a house tile that is not house_4: sound by the previous floor
      {4, "water_step", 3},  {5, "dirt_step", 1},   // grass_tileset_70 is no dirt name: the previous floor was water
      {6, "dirt_step", 2},   {7, "dirt_step", -1},  // "castle..." is no stone name itself
  };
  for (const Case& c : walk) {
    SCOPED_TRACE(c.cell);
    standOn(c.cell);
    engine.service<AudioSystem>().recording()->clear();
    int before[5];
    for (int e = 0; e < 5; ++e) before[e] = placed(e);
    hero->FootStep();
    frames(1);
    EXPECT_EQ(played(c.sound), 1u);
    for (int e = 0; e < 5; ++e) EXPECT_EQ(placed(e) - before[e], e == c.effect ? 1 : 0) << "effect " << e;
    frames(16);  // past the 0.3 s limit
  }
}

TEST_F(Footsteps, ANewFloorLeavesItsMarkAtOnceButTheSoundWaits) {
  hero->FootStep();
  standOn(1);
  hero->FootStep();
  frames(1);
  EXPECT_EQ(played("dirt_step"), 1u);
  EXPECT_EQ(played("stone_step"), 0u) << "the sound is limited to one per 0.3 s";
  EXPECT_EQ(placed(0), 1);
  EXPECT_EQ(placed(4), 0) << "nor a mark: the sound's limit comes first";
}

TEST_F(Footsteps, ANamedSoundThatIsMissingPlaysNothing) {
  sounds->PlaySound("Whistle");
  sounds->PlaySound("death");
  EXPECT_TRUE(engine.service<AudioSystem>().recording()->played().empty());
}

}  // namespace
}  // namespace elf::test
