// A name longer than the system allows for a file (a replay's scene, a template, sprite, sound or
// resource named in content) is no file: it is reported like any missing one, never thrown.
#include <gtest/gtest.h>

#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "support/content_fixture.h"

namespace elf::test {
namespace {

const std::string kTooLong(300, 'a');  // a file name may have 255 bytes

TEST(LongNames, AreMissingScenesTemplatesResourcesAssetsSpritesAndSounds) {
  Engine engine;
  ASSERT_TRUE(installContent(engine, fixtureContent()));
  EXPECT_FALSE(engine.loadScene(kTooLong));
  EXPECT_FALSE(engine.loadScene("Chapter" + kTooLong + "_Level1"));

  ContentLibrary& lib = content(engine);
  LoadContext templates(engine, "t"), resources(engine, "r"), assets(engine, "a"), sprites(engine, "s");
  EXPECT_EQ(lib.templateTree(kTooLong, templates), nullptr);
  EXPECT_EQ(lib.resourceTree(kTooLong, resources), nullptr);
  EXPECT_FALSE(resources.ok());
  EXPECT_FALSE(lib.asset("Effects/" + kTooLong, assets).value);
  EXPECT_FALSE(assets.ok());
  EXPECT_FALSE(lib.sprites().hasSheet("art/" + kTooLong));
  EXPECT_FALSE(lib.sprites().find("art/" + kTooLong + "#slice", sprites));
  EXPECT_FALSE(sprites.ok());

  AudioLibrary sounds(fixtureContent());
  std::vector<std::string> errors;
  EXPECT_FALSE(sounds.load("sounds/" + kTooLong, &errors));
  EXPECT_FALSE(errors.empty());
}

}  // namespace
}  // namespace elf::test
