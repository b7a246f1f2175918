#pragma once
// Hero scenarios on the shipped content: the game's layers, templates and sounds and a level
// controller, for tests that place the game's own templates beside the hero.
#include <stdexcept>
#include <string>

#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "player/hero_fixture.h"

namespace elf::test {

class ShippedTemplatesTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    ASSERT_TRUE(installContent(engine, ELF_TEST_CONTENT_DIR));  // the game's layers and their collisions
    addAudioAssets(engine, ELF_TEST_CONTENT_DIR);
    controller();
  }
  // The template `path` as loaded; a load error fails the test.
  const SceneObject& templateTree(const std::string& path) {
    LoadContext ctx(path);
    const SceneObject* tmpl = content(engine).templateTree(path, ctx);
    for (auto& e : ctx.errors()) ADD_FAILURE() << e.text();
    if (!tmpl) throw std::runtime_error("no template " + path);
    return *tmpl;
  }
  // A copy of the template `path` placed at `at` with `scale`, switched on once placed.
  SceneObject& place(const std::string& path, Vec2 at, Vec3 scale = {1, 1, 1}) {
    SceneObject& o = engine.instantiateInactive(templateTree(path), engine.activeScene(), nullptr);
    o.transform().setPosition(Vec3(at));
    o.transform().setLocalScale(scale);
    o.setActive(true);
    return o;
  }
};

}  // namespace elf::test
