#include "platform/content/content_check.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_library.h"
#include "support/demo/demo_art.h"

namespace elf::test {
namespace {

std::vector<std::string> lines(const ContentReport& r) {
  std::vector<std::string> out;
  for (auto& e : r.errors) out.push_back(e.text());
  return out;
}

TEST(ContentCheck, TheGamesContentLoadsWithoutAnError) {
  ContentReport report = checkContent(ELF_TEST_CONTENT_DIR);
  EXPECT_EQ(lines(report), std::vector<std::string>{});
  EXPECT_FALSE(report.checked.empty());
}

// The benchmarks draw the demo scene's behaviours with generated art; its scene keeps their
// declarations honest.
TEST(ContentCheck, TheDemoSceneLoadsWithItsGeneratedArt) {
  ContentReport report = checkContent(std::filesystem::path(ELF_FIXTURES_DIR) / "demo_content",
                                      [](Engine& engine) { demo::installDemoArt(engine); });
  EXPECT_EQ(lines(report), std::vector<std::string>{});
  EXPECT_EQ(report.checked, (std::vector<std::string>{"settings.json", "scenes/Demo.json"}));
}

TEST(ContentCheck, EveryErrorOfABrokenFolderIsReportedAtOnceWithItsFileObjectAndField) {
  ContentReport report = checkContent(std::filesystem::path(ELF_FIXTURES_DIR) / "broken_content");
  struct Expect {
    const char* file;
    const char* fragment;
  };
  const Expect expected[] = {
      {"settings.json", "unknown layer in [\"Player\",\"Water\"]"},
      {"settings.json", "must start with https://"},
      {"Coin.json", "unknown layer 'Coins'"},
      {"Coin.json", "size"},
      {"Coin.json", "isTriger"},
      {"Coin.json", "unknown component type 'Sparkler'"},
      {"Menu.json", "unknown template 'Missing/Thing'"},
      {"Menu.json", "art/logo"},
      {"Effects.json", "unknown data asset type 'NoSuchEffect'"},
      {"Old.tmj", "is not supported"},
      {"Scripted.json", "a scripted level shows no help pages"},
      {"Scripted.json", "BrokenFloor.Sounds needs at least 2 entries, has 1"},
      {"Saw.json", "object 'Saw', field 'radius': must be from 0 to 10000 units, found -0.42"},
      {"Far.tmj", "object 'Lost', field 'x': 1e+39 is outside"},
      // Tiled's own format is reported, not skipped as a file nothing reads.
      {"Drawn.tmx", "maps/Drawn.tmx is saved in Tiled's XML format (.tmx)"},
      {"Drawn.tmx", "JSON map format (*.tmj)"},
      {"Stones.tsx", "tilesets/Stones.tsx is saved in Tiled's XML format (.tsx)"},
  };
  auto all = lines(report);
  for (auto& e : expected) {
    bool found = std::any_of(report.errors.begin(), report.errors.end(), [&](const LoadError& err) {
      return err.file.find(e.file) != std::string::npos && err.text().find(e.fragment) != std::string::npos;
    });
    EXPECT_TRUE(found) << e.file << ": " << e.fragment << "\n" << ::testing::PrintToString(all);
  }
  auto coin = std::find_if(report.errors.begin(), report.errors.end(),
                           [](auto& e) { return e.text().find("size") != std::string::npos; });
  ASSERT_NE(coin, report.errors.end());
  EXPECT_EQ(coin->object, "Coin");

  // Content rules name the placed object and the field, and hold only placements: the template
  // itself may leave a list short for its placements to fill.
  std::vector<std::string> rules;
  for (const LoadError& e : report.errors) {
    if (e.message.find("needs at least") != std::string::npos || e.message.find("help pages") != std::string::npos)
      rules.push_back(e.file.substr(e.file.rfind('/') + 1) + " " + e.object + " " + e.field);
  }
  EXPECT_EQ(rules,
            (std::vector<std::string>{"Scripted.json LevelController GameHelps", "Scripted.json CrackedFloor Sounds"}));
}

}  // namespace
}  // namespace elf::test

#include "platform/content/tiled_project.h"

namespace elf::test {
namespace {

TEST(TiledProject, DeclaresEachComponentsFieldsWithDefaultsAndEachTemplateAsAnObjectClass) {
  OrderedJson p = tiledProject({"Hazards/Portal"});
  auto find = [&](const std::string& name) {
    for (auto& t : p["propertyTypes"]) {
      if (t["name"] == name) return t;
    }
    return OrderedJson();
  };
  OrderedJson box = find("BoxCollider");
  ASSERT_FALSE(box.is_null());
  EXPECT_EQ(box["useAs"], OrderedJson({"property"}));
  EXPECT_EQ(box["members"][0], (OrderedJson{{"name", "isTrigger"}, {"type", "bool"}, {"value", false}}));
  EXPECT_EQ(box["members"][2]["value"], "[1.0,1.0]") << "vectors are written as JSON text";
  OrderedJson renderer = find("SpriteRenderer");
  ASSERT_FALSE(renderer.is_null());
  EXPECT_EQ(renderer["members"][1], (OrderedJson{{"name", "color"}, {"type", "color"}, {"value", "#ffffffff"}}));
  OrderedJson portal = find("Hazards/Portal");
  EXPECT_EQ(portal["useAs"], OrderedJson({"object", "tile"}));
}

}  // namespace
}  // namespace elf::test
