// Sounds and tunes as content: paths to synthesized clips, the cache, and what is reported when a
// path or a file is wrong.
#include "platform/audio/audio_library.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/core.h"

namespace elf::test {
namespace {

namespace fs = std::filesystem;

// Every test gets a small content folder of its own, written before it starts and deleted after
// it. The files cover a short sound, one in a sub-folder, two that cannot be read and a tune, and
// tests may delete or add files freely.
class AudioAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name make the folder unique, so tests running at the same
    // time do not disturb each other.
    root = fs::temp_directory_path() / ("elf_audio_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folders must exist before the first write, because opening a file in a missing folder
    // fails without a word.
    fs::create_directories(root / "sounds" / "ui");
    fs::create_directories(root / "music");
    write("sounds/blip.sfx.json", R"({"wave": "square", "note": "C5", "sustain": 0.05, "decay": 0.05})");
    write("sounds/ui/tick.sfx.json", R"({"sustain": 0.01, "decay": 0.01})");
    // This one is valid JSON with a value of the wrong type, while the next is cut off in the
    // middle, so the two fail at different stages and give different messages.
    write("sounds/broken.sfx.json", R"({"wave": "square", "decay": "long"})");
    write("sounds/garbled.sfx.json", R"({"wave": )");
    write(
        "music/tune.music.json",
        R"({"tempo": 120, "instruments": {"a": {"wave": "sine"}}, "tracks": [{"instrument": "a", "notes": "C4 E4 G4 C5"}]})");
  }
  void TearDown() override { fs::remove_all(root); }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a library reads it.
  void write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
  static std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += x + "\n";
    return s;
  }
  fs::path root;
};

TEST_F(AudioAssets, PathsResolveToNamedClipsOnceAndAreShared) {
  AudioLibrary lib(root);
  std::vector<std::string> errors;
  AudioClip a = lib.load("sounds/blip", &errors);
  ASSERT_TRUE(a) << joined(errors);
  EXPECT_EQ(a->name, "blip") << "a clip is known by its file's own name";
  EXPECT_EQ(a->path, "sounds/blip");
  EXPECT_NEAR(a->lengthSeconds(), 0.1f, 1e-4f);
  // With the file gone, only a remembered clip can answer the second request. The count of one
  // confirms that nothing was made again.
  fs::remove(root / "sounds/blip.sfx.json");
  EXPECT_EQ(lib.load("sounds/blip"), a) << "the second request is the same clip, not a new synthesis";
  EXPECT_EQ(lib.synthesizedCount(), 1u);

  AudioClip tick = lib.load("sounds/ui/tick", &errors);
  ASSERT_TRUE(tick) << "sub-folders are allowed";
  EXPECT_EQ(tick->name, "tick");
  AudioClip tune = lib.load("music/tune", &errors);
  ASSERT_TRUE(tune) << joined(errors);
  // At 120 beats a minute a beat lasts half a second, and the four notes take one beat each, which
  // makes 2 seconds.
  EXPECT_NEAR(tune->lengthSeconds(), 2.0f, 1e-4f);
  EXPECT_TRUE(errors.empty()) << joined(errors);
}

TEST_F(AudioAssets, WrongPathsAndBrokenFilesAreReportedEveryTimeAndGiveNoClip) {
  AudioLibrary lib(root);
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"sounds/missing", "sounds/missing.sfx.json: no such sound file"},
      {"sounds/broken", "sounds/broken.sfx.json: field 'decay': expected a number"},
      {"sounds/garbled", "sounds/garbled.sfx.json: not valid JSON"},
      {"sounds/../music/tune", "is not a sound path"},
      {"sounds/../../etc/passwd", "is not a sound path"},
      {"/etc/passwd", "is not a sound path"},
      {"textures/blip", "is not a sound path"},
      {"sounds/", "is not a sound path"},
      {"sounds/a b", "is not a sound path"},
      {"", "is not a sound path"},
  };
  // Each path is asked for twice with a fresh error list, so a remembered failure must still
  // report exactly one error. "sounds/../music/tune" leads to a file that exists and is refused
  // all the same, so the path's form is judged and not only whether a file is found.
  for (const Case& c : cases) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::vector<std::string> errors;
      EXPECT_FALSE(lib.load(c.path, &errors)) << c.path;
      ASSERT_EQ(errors.size(), 1u) << c.path << "\n" << joined(errors);
      EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
  }
  // The file now exists and is valid, but this library has already failed on that path and does
  // not look again.
  write("sounds/missing.sfx.json", R"({"decay": 0.1})");
  EXPECT_FALSE(lib.load("sounds/missing")) << "a failure is remembered like a success";
}

TEST_F(AudioAssets, AuthoredClipFieldsResolveThroughTheContentResolver) {
  Engine engine;
  // The audio assets are added before the objects are loaded, since that is what lets a path in a
  // "clip" field become a clip.
  auto lib = addAudioAssets(engine, root);
  const Json objects = Json::parse(R"([
    {"name": "Music", "components": [{"type": "AudioSource", "clip": "music/tune", "loop": true, "bus": "music"}]},
    {"name": "A", "components": [{"type": "AudioSource", "clip": "sounds/blip"}]},
    {"name": "B", "components": [{"type": "AudioSource", "clip": "sounds/blip"}]},
    {"name": "Bad", "components": [{"type": "AudioSource", "clip": "sounds/broken"}]},
    {"name": "Gone", "components": [{"type": "AudioSource", "clip": "sounds/nothing"}]}
  ])");
  LoadContext ctx("scenes/Test.json");
  ObjectLoader::loadObjects(engine, engine.activeScene(), objects, ctx);
  auto* music = engine.find("Music")->getComponent<AudioSource>();
  ASSERT_TRUE(music->clip);
  EXPECT_EQ(music->bus, AudioBus::Music);
  EXPECT_EQ(engine.find("A")->getComponent<AudioSource>()->clip, engine.find("B")->getComponent<AudioSource>()->clip);
  // Two, not three: the tune and the one blip that A and B share. The two failed paths add nothing
  // to the count.
  EXPECT_EQ(lib->synthesizedCount(), 2u);
  // A bad clip costs the object only its sound: the object and its AudioSource are still created,
  // and the mistake goes to the context's errors.
  EXPECT_FALSE(engine.find("Bad")->getComponent<AudioSource>()->clip);

  // Errors come in the order of the objects, "Bad" before "Gone", and the indexes below rely on
  // it.
  ASSERT_EQ(ctx.errors().size(), 2u);
  EXPECT_EQ(ctx.errors()[0].object, "Bad");
  EXPECT_EQ(ctx.errors()[0].field, "clip");
  EXPECT_NE(ctx.errors()[0].message.find("sounds/broken.sfx.json: field 'decay'"), std::string::npos);
  EXPECT_NE(ctx.errors()[1].message.find("sounds/nothing.sfx.json: no such sound file"), std::string::npos);

  // Written back as the path it was read from, so a saved or cloned object reads the same clip.
  EXPECT_EQ(FieldTraits<AudioClip>::write(music->clip), Json("music/tune"));
}

// The game's own sounds: every one a screen, the hero, a trap or an enemy names is there, reads
// without a mistake, and is neither silent, clipped nor absurdly long.
TEST(GameSounds, EverySoundOfTheGameSynthesizesCleanly) {
  AudioLibrary lib(ELF_TEST_CONTENT_DIR);
  std::vector<std::string> errors = lib.loadAll();
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  const char* needed[] = {"sounds/death",
                          "sounds/player_fall",
                          "sounds/water_splash",
                          "sounds/player_win",
                          "sounds/footstep_grass_1",
                          "sounds/footstep_earth_1",
                          "sounds/footstep_rock_1",
                          "sounds/footstep_water_1",
                          "sounds/footstep_wood_1",
                          "sounds/coin",
                          "sounds/checkpoint",
                          "sounds/flag_open",
                          "sounds/click",
                          "sounds/star",
                          "sounds/lose",
                          "sounds/dialogue_talk",
                          "sounds/RocksFalling",
                          "sounds/minion_spell",
                          "sounds/minion_teleport_spell",
                          "sounds/minion_spell_hit",
                          "sounds/status_hit",
                          "sounds/sentry_hum",
                          "music/title",
                          "music/chapter1",
                          "music/chapter2",
                          "music/boss",
                          "music/cutscene"};
  // These paths are asked for by name, so a sound that is deleted or renamed fails here even if
  // every remaining file reads well.
  for (const char* p : needed) EXPECT_TRUE(lib.load(p)) << p;
  for (const std::string& p : lib.paths()) {
    AudioClip c = lib.load(p);
    // A path without a clip has no samples to measure, and its failure belongs to the error check
    // above.
    if (!c) continue;
    float peak = 0;
    double sum = 0;
    for (float s : c->samples) peak = std::max(peak, std::abs(s)), sum += double(s) * s;
    // The root of the mean square measures loudness over the whole clip, where the peak sees only
    // one sample. A clip with no samples gives 0 / 0, which is not a number and fails the
    // comparison below.
    double rms = std::sqrt(sum / double(c->samples.size()));
    EXPECT_GT(rms, 0.02) << p << " is nearly silent";
    EXPECT_LT(peak, 0.99f) << p << " clips";
    // Tunes may last up to a minute, while any other sound must end within two and a half seconds.
    EXPECT_LT(c->lengthSeconds(), p.starts_with("music/") ? 60.0f : 2.5f) << p;
  }
}

}  // namespace
}  // namespace elf::test
