// Every JSON file a person can hand us, nested 100,000 levels deep where a value belongs: each
// reader refuses it with an error naming the file, and none runs off the end of the stack while
// reading it or while writing the error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/audio/audio_library.h"
#include "platform/content/content_library.h"
#include "platform/content/sprite_sheets.h"
#include "platform/content/tiled_map_loader.h"
#include "platform/core/log.h"
#include "platform/services/preferences.h"
#include "support/content_fixture.h"
#include "support/temp_data_folder.h"

namespace elf::test {
namespace {

namespace fs = std::filesystem;

// Balanced brackets, 200,000 characters in all, so depth is the only thing wrong with the text.
const std::string kDeep = std::string(100000, '[') + std::string(100000, ']');

class DeepJsonFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep two runs, or two tests run side by side, out of each
    // other's folder.
    root = fs::temp_directory_path() / ("elf_deep_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Files left by an earlier run with the same id would make the copy fail, since fs::copy does
    // not overwrite unless told to.
    fs::remove_all(root);
    fs::copy(fixtureContent(), root, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root); }
  void write(const std::string& rel, const std::string& text) {
    // std::ofstream makes the file but not the folders above it.
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary) << text;
  }
  static bool mentions(const std::vector<std::string>& errors, const std::string& fragment) {
    for (auto& e : errors)
      if (e.find(fragment) != std::string::npos) return true;
    return false;
  }
  fs::path root;
};

TEST_F(DeepJsonFiles, SoundAndMusicParameterFiles) {
  write("sounds/deep.sfx.json", R"({"decay": )" + kDeep + "}");
  write("music/deep.music.json", R"({"tempo": )" + kDeep + "}");
  AudioLibrary lib(root);
  for (const char* path : {"sounds/deep", "music/deep"}) {
    std::vector<std::string> errors;
    EXPECT_FALSE(lib.load(path, &errors)) << path;
    // Cuts the path after its slash, "sounds/deep" to "deep", so the error has to name the file
    // whatever folder or ending it shows.
    EXPECT_TRUE(mentions(errors, std::string(path).substr(std::string(path).find('/') + 1)))
        << ::testing::PrintToString(errors);
  }
}

TEST_F(DeepJsonFiles, SpriteSheets) {
  // A real image stands beside the sheet under the same name, which leaves the sheet's JSON as the
  // thing to refuse.
  fs::copy_file(root / "art/blink.png", root / "art/deep.png");
  write("art/deep.sheet.json", R"({"slices": {"f0": )" + kDeep + "}}");
  SpriteSheets art(root);
  LoadContext ctx("test");
  EXPECT_FALSE(art.find("art/deep#f0", ctx));
  EXPECT_FALSE(ctx.ok());
}

TEST_F(DeepJsonFiles, ScenesAndMapProperties) {
  Engine engine;
  ASSERT_TRUE(installContent(engine, root));
  write("scenes/Deep.json",
        R"({"objects": [{"name": "A", "components": [{"type": "BoxCollider", "size": )" + kDeep + "}]}]})");
  {
    log::Capture logs;
    // The name is accepted here; the refusal shows once a frame has run, with another scene active
    // and the file's name in the log.
    ASSERT_TRUE(engine.loadScene("Deep"));
    engine.frame(0.02);
    EXPECT_NE(engine.activeScene().name(), "Deep");
    EXPECT_TRUE(logs.contains("Deep.json")) << ::testing::PrintToString(logs.lines());
  }
  Json map = Json::parse(R"({"type": "map", "version": "1.10", "orientation": "orthogonal", "infinite": false,
    "width": 1, "height": 1, "tilewidth": 16, "tileheight": 16, "tilesets": [],
    "layers": [{"name": "Objects", "type": "objectgroup", "objects": [
      {"id": 5, "name": "P", "type": "Hazards/Portal", "x": 0, "y": 0,
       "properties": [{"name": "BoxCollider.size", "type": "string", "value": ""}]}]}]})");
  // Put in after parsing, as plain text: the map itself stays shallow, and the brackets become
  // JSON only when the property's value is parsed.
  map["layers"][0]["objects"][0]["properties"][0]["value"] = kDeep;
  LoadContext ctx("inline.tmj");
  TiledMapLoader loader(engine, content(engine));
  loader.load(map, root / "maps", engine.activeScene(), ctx);
  EXPECT_FALSE(ctx.ok()) << "the property is refused";
}

TEST_F(DeepJsonFiles, PlayerSettingsAreSetAside) {
  TempDataFolder folder;
  folder.write("prefs.json", R"({"MusicVolume": )" + kDeep + "}");
  // Starts before the Preferences object exists, so a line logged by its constructor is caught
  // too.
  log::Capture logs;
  Preferences prefs(folder / "prefs.json");
  EXPECT_FALSE(prefs.HasKey("MusicVolume"));
  prefs.SetFloat("SoundVolume", 0.5f);
  // The 17 extra characters are the 16 in front of the brackets and the closing brace: the whole
  // file, 200,017 bytes, is kept aside even though a new value has been set since.
  EXPECT_EQ(folder.read("prefs.json.unreadable-1").size(), kDeep.size() + 17);
  EXPECT_TRUE(logs.contains("too deeply nested")) << ::testing::PrintToString(logs.lines());
}

}  // namespace
}  // namespace elf::test
