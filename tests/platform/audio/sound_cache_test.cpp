// Synthesized clips kept on disk: read back while their parameter file stays the same, made
// again when it changes or when the kept file is damaged, and always the samples synthesis
// gives.
#include "platform/audio/sound_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio_library.h"
#include "platform/audio/synth_music.h"
#include "platform/services/data_folder.h"

namespace elf::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCachedBlip = R"({"wave": "square", "note": "C5", "sustain": 0.05, "decay": 0.05})";
constexpr const char* kCachedTune =
    R"({"tempo": 120, "instruments": {"a": {"wave": "saw", "lowPass": 2000}}, "tracks": [{"instrument": "a", "notes": "C4 E4 G4+C5", "repeat": 2}]})";

class SoundCacheTest : public ::testing::Test {
 protected:
  // The folder name holds the process id and the test's name, so tests running at the same time do
  // not share content or cache.
  void SetUp() override {
    base = fs::temp_directory_path() / ("elf_sound_cache_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    root = base / "content";
    // Only named here, not created: the library has to make the folder itself when it first keeps
    // a clip.
    cache = base / "cache";
    fs::create_directories(root / "sounds");
    fs::create_directories(root / "music");
    write("sounds/blip.sfx.json", kCachedBlip);
    write("music/tune.music.json", kCachedTune);
  }
  void TearDown() override { fs::remove_all(base); }
  void write(const std::string& rel, const std::string& text) const { std::ofstream(root / rel) << text; }
  // What synthesis alone makes of the content as it is now.
  std::vector<float> synthesized(const std::string& path) const {
    // Built without a cache folder, so each call synthesizes from the content files. This is the
    // reference the cached libraries are compared with. A clip that fails to load comes back as an
    // empty list.
    AudioLibrary plain(root);
    AudioClip c = plain.load(path);
    return c ? c->samples : std::vector<float>{};
  }
  // Lists the cache files whose names begin with the stem. Callers pass a closing dot, as in
  // "sounds.blip.", so that a clip named "blip2" would not match. The slash of the clip's path
  // appears as a dot in the file name.
  std::vector<fs::path> entriesOf(const std::string& stem) const {
    std::vector<fs::path> out;
    // A cache folder that does not exist counts as no entries; directory_iterator would throw on
    // it.
    if (!fs::is_directory(cache)) return out;
    for (auto& f : fs::directory_iterator(cache))
      if (f.path().filename().string().starts_with(stem)) out.push_back(f.path());
    return out;
  }
  fs::path base, root, cache;
};

TEST_F(SoundCacheTest, AClipIsSynthesizedOnceAndReadBackTheSameOnLaterRuns) {
  const std::vector<float> blip = synthesized("sounds/blip"), tune = synthesized("music/tune");
  ASSERT_FALSE(blip.empty());
  ASSERT_FALSE(tune.empty());
  {
    // The inner scope ends this library before the next one starts, as between two runs of the
    // game, so the second can only get its clips from disk or by synthesis. The counters belong to
    // each library, not to the folder.
    AudioLibrary first(root, 44100, cache);
    EXPECT_EQ(first.load("sounds/blip")->samples, blip);
    EXPECT_EQ(first.load("music/tune")->samples, tune);
    EXPECT_EQ(first.synthesizedCount(), 2u);
    EXPECT_EQ(first.readFromCacheCount(), 0u);
  }
  AudioLibrary second(root, 44100, cache);
  AudioClip b = second.load("sounds/blip");
  ASSERT_TRUE(b);
  // The floats are compared exactly, so the cache must give back the same values; a format that
  // rounds samples would fail here.
  EXPECT_EQ(b->samples, blip) << "read back sample for sample";
  EXPECT_EQ(b->name, "blip");
  EXPECT_EQ(b->path, "sounds/blip");
  EXPECT_EQ(second.load("music/tune")->samples, tune);
  EXPECT_EQ(second.synthesizedCount(), 0u);
  EXPECT_EQ(second.readFromCacheCount(), 2u);

  // The cache already holds this clip at 44,100 Hz. The rate is part of what identifies an entry,
  // so that one must not be returned at 22,050 Hz.
  AudioLibrary otherRate(root, 22050, cache);
  ASSERT_TRUE(otherRate.load("sounds/blip"));
  EXPECT_EQ(otherRate.synthesizedCount(), 1u) << "another sample rate is another clip";
}

TEST_F(SoundCacheTest, AChangedParameterFileChangesTheCachedSound) {
  const std::vector<float> before = synthesized("sounds/blip");
  // A temporary library that fills the cache and is gone at the end of the statement.
  AudioLibrary(root, 44100, cache).load("sounds/blip");
  ASSERT_EQ(entriesOf("sounds.blip.").size(), 1u);

  write("sounds/blip.sfx.json", R"({"wave": "square", "note": "G5", "sustain": 0.05, "decay": 0.05})");
  const std::vector<float> after = synthesized("sounds/blip");
  // Makes sure the edit can be heard. If both files gave the same samples, the comparison below
  // could not tell a stale clip from a new one.
  ASSERT_NE(after, before);
  AudioLibrary edited(root, 44100, cache);
  EXPECT_EQ(edited.load("sounds/blip")->samples, after) << "the edit is heard, not the old sound";
  EXPECT_EQ(edited.synthesizedCount(), 1u);
  EXPECT_EQ(entriesOf("sounds.blip.").size(), 1u) << "the entry of the old file is gone";

  // A change that only adds a space is a new file too: nothing stale can hide behind "the same".
  write("sounds/blip.sfx.json", R"({"wave": "square", "note": "G5", "sustain": 0.05, "decay": 0.05} )");
  AudioLibrary spaced(root, 44100, cache);
  EXPECT_EQ(spaced.load("sounds/blip")->samples, after);
  // The samples are equal to those before the space was added, so only this count shows that the
  // clip was made again: entries follow the text of the file, not the values read from it.
  EXPECT_EQ(spaced.synthesizedCount(), 1u);
}

TEST_F(SoundCacheTest, ADamagedCacheFileIsIgnoredAndWrittenAgain) {
  const std::vector<float> blip = synthesized("sounds/blip");
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. Cutting 6 bytes off
    // leaves the last 4-byte float incomplete, and the longer file keeps the whole entry intact
    // ahead of its extra bytes.
    void (*damage)(const fs::path&);
  } cases[] = {
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 6); }},
      {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
      {"a sample changed",
       [](const fs::path& f) {
         // Opened for both reading and writing so that the rest of the file survives; opening with
         // out alone would empty it.
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         // One byte in the middle is overwritten and the size stays the same, so a check of the
         // length alone would not notice.
         io.seekp(std::streamoff(fs::file_size(f) / 2));
         io.put('\x7f');
       }},
      {"the header changed",
       [](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         // Changes the second byte of the file, again without changing its size.
         io.seekp(1);
         io.put('X');
       }},
      {"longer", [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "tail"; }},
      {"not a clip at all", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "{\"hello\": 1}"; }},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder, so the one entry found below is the intact file
    // written by the next line.
    fs::remove_all(cache);
    AudioLibrary(root, 44100, cache).load("sounds/blip");
    auto entries = entriesOf("sounds.blip.");
    ASSERT_EQ(entries.size(), 1u) << c.what;
    c.damage(entries[0]);

    // Three libraries take turns: the first writes the entry, this one meets the damage and
    // synthesizes again, and the last must read what this one wrote back.
    AudioLibrary damaged(root, 44100, cache);
    AudioClip clip = damaged.load("sounds/blip");
    ASSERT_TRUE(clip) << c.what;
    EXPECT_EQ(clip->samples, blip) << c.what << ": the damaged file is never played";
    EXPECT_EQ(damaged.synthesizedCount(), 1u) << c.what;

    AudioLibrary next(root, 44100, cache);
    EXPECT_EQ(next.load("sounds/blip")->samples, blip) << c.what;
    EXPECT_EQ(next.readFromCacheCount(), 1u) << c.what << ": it was written again";
  }
}

TEST_F(SoundCacheTest, OnlySoundFilesWithoutMistakesAreKeptAndAnUnwritableCacheOnlyCostsTime) {
  // The decay is text instead of a number, so the file parses as JSON but is refused as a sound.
  write("sounds/broken.sfx.json", R"({"wave": "square", "decay": "long"})");
  {
    AudioLibrary lib(root, 44100, cache);
    EXPECT_FALSE(lib.load("sounds/broken"));
  }
  EXPECT_TRUE(entriesOf("sounds.broken.").empty());
  std::vector<std::string> errors;
  // A new library on the same cache must fail again and report the mistake again; a remembered
  // failure would leave the designer without the message.
  EXPECT_FALSE(AudioLibrary(root, 44100, cache).load("sounds/broken", &errors)) << "reported again, not cached";
  EXPECT_EQ(errors.size(), 1u);

  fs::create_directories(base);
  // A regular file stands where the folder should be, so nothing can be created below it. The
  // temporary stream closes at the end of the statement, before the library looks.
  std::ofstream(base / "not-a-folder") << "a file where the cache folder should be";
  AudioLibrary blocked(root, 44100, base / "not-a-folder");
  AudioClip clip = blocked.load("sounds/blip");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples, synthesized("sounds/blip"));
}

TEST_F(SoundCacheTest, TwoContentFoldersSharingACacheKeepTheirOwnClips) {
  fs::path other = base / "other";
  fs::create_directories(other / "sounds");
  // The same relative path as in the first folder but with different parameters, so a cache keyed
  // by the path alone would mix the two up.
  std::ofstream(other / "sounds/blip.sfx.json") << R"({"wave": "sine", "note": "A4", "sustain": 0.1, "decay": 0.1})";
  // The first round fills the cache. The second uses new libraries, which must find both entries
  // still there.
  for (int round = 0; round < 2; ++round) {
    AudioLibrary mine(root, 44100, cache), theirs(other, 44100, cache);
    ASSERT_TRUE(mine.load("sounds/blip"));
    ASSERT_TRUE(theirs.load("sounds/blip"));
    EXPECT_NE(mine.load("sounds/blip")->samples, theirs.load("sounds/blip")->samples);
    if (round == 1) {
      // The round makes four loads but counts two reads: asking a library again for a clip it has
      // loaded does not read the file a second time.
      EXPECT_EQ(mine.readFromCacheCount() + theirs.readFromCacheCount(), 2u) << "neither pushed out the other";
    }
  }
}

TEST(SoundCacheFolder, TheOverrideWinsOverTheEnvironmentAndTheSystemFolder) {
  setCacheFolderOverride("/tmp/elf-override-cache");
  EXPECT_EQ(cacheFolder(), fs::path("/tmp/elf-override-cache"));
  // An empty path switches the override off. It applies to the whole process, so left in place it
  // would hide the environment variable here and reach later tests.
  setCacheFolderOverride({});
  const char* env = std::getenv("ELFMAZE_CACHE_DIR");
  // Copied now, since the pointer from getenv may not outlive the setenv below.
  std::string saved = env ? env : "";
  ::setenv("ELFMAZE_CACHE_DIR", "/tmp/elf-env-cache", 1);
  EXPECT_EQ(cacheFolder(), fs::path("/tmp/elf-env-cache"));
  ::unsetenv("ELFMAZE_CACHE_DIR");
  EXPECT_FALSE(cacheFolder().empty()) << "a per-user cache folder on this system";
  // Only a variable that was set needs restoring; otherwise the unsetenv above has already brought
  // the old state back.
  if (env) ::setenv("ELFMAZE_CACHE_DIR", saved.c_str(), 1);
}

// Cached clips are keyed by kSynthVersion, so output that changes without a new version would
// let old clips be played. These parameters touch every part of the synthesizer; when this fails
// on purpose, raise kSynthVersion (synth.h) and write the new value here.
TEST(SynthVersion, TheSamplesOfThisVersionAreTheseSamples) {
  const char* effects[] = {
      R"({"wave": "square", "note": "C5", "sustain": 0.05, "decay": 0.1, "duty": 0.3, "dutySweep": 0.5, "punch": 0.5})",
      R"({"wave": "saw", "frequency": 300, "slide": -2, "slideAccel": 1, "minFrequency": 80, "decay": 0.2})",
      R"({"wave": "sine", "frequency": 500, "vibratoDepth": 1, "vibratoRate": 6, "attack": 0.02, "decay": 0.1})",
      R"({"wave": "triangle", "frequency": 400, "arpeggio": 7, "arpeggioAt": 0.05, "repeat": 0.1, "decay": 0.2})",
      R"({"wave": "noise", "frequency": 900, "lowPass": 3000, "lowPassSweep": -1, "resonance": 0.5, "highPass": 200, "decay": 0.15, "seed": 7})",
      R"({"layers": [{"wave": "square", "note": "E5", "decay": 0.05}, {"wave": "noise", "delay": 0.03, "decay": 0.05, "volume": 0.9}]})",
  };
  // Hashes the bits of each float, one byte at a time: XOR the byte in, then multiply. The running
  // value h comes in and goes out, so a single number covers all the sounds and depends on their
  // order.
  auto fnv = [](const std::vector<float>& s, uint64_t h) {
    for (float f : s) {
      uint32_t u;
      // Copies the bits of the float instead of converting its value, so even a change in the last
      // bit shows. The shifts below take the lowest byte first, whatever the machine's byte order.
      std::memcpy(&u, &f, 4);
      for (int i = 0; i < 4; ++i) h = (h ^ ((u >> (8 * i)) & 0xff)) * 1099511628211ull;
    }
    return h;
  };
  uint64_t h = 1469598103934665603ull;
  for (const char* text : effects) {
    SynthEffect effect;
    ParamReport report{"effect", {}};
    readSynthEffect(nlohmann::json::parse(text), effect, report);
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(report.ok()) << report.errors.front();
    // The hash so far goes back in as the start for the next effect, so adding, removing or
    // reordering effects changes the final value.
    h = fnv(renderEffect(effect, 44100), h);
  }
  MusicScore score;
  ParamReport report{"tune", {}};
  readMusicScore(nlohmann::json::parse(R"({"tempo": 150, "instruments": {
      "lead": {"wave": "square", "attack": 0.01, "decay": 0.05, "gate": 0.8},
      "drum": {"wave": "noise", "sustain": 0.02, "decay": 0.05}},
    "tracks": [{"instrument": "lead", "notes": "C4 E4:0.5 G4 | A4+C5:2 R:1", "repeat": 2, "transpose": 2},
               {"instrument": "drum", "notes": "C2 C2 C2 C2:0.5", "repeat": 3, "volume": 0.5}]})"),
                 score, report);
  ASSERT_TRUE(report.ok()) << report.errors.front();
  h = fnv(renderMusic(score, 44100), h);
  // Version and hash are pinned side by side: a new version fails here and changed samples fail
  // below, so the two are updated together. A failure below prints the new hash.
  EXPECT_EQ(kSynthVersion, 1u);
  EXPECT_EQ(h, 4815506888642349224ull) << h;
}

}  // namespace
}  // namespace elf::test
