/*
 * Pins the JSON text of a save record: the keys written, their order, the lack of whitespace, and
 * what reading accepts. sample() builds one filled record; the key order test writes it, reads it
 * back and writes it again, and the refusal test uses it as a target that a failed read must not
 * change. fromJsonText returns true after filling its second argument, or false with the path of
 * the offending value in the error.
 */
#include <gtest/gtest.h>

#include "progress/save_data.h"

namespace elf::test {
namespace {

SaveData sample() {
  SaveData d;
  d.coins = 27;
  d.lifes = 97;
  d.version = 8;
  d.chapters.resize(2);
  auto level = std::make_shared<LevelData>();
  level->id = 3;
  level->coins = 9;
  level->seconds = 61;
  level->deaths = 2;
  level->score = std::make_shared<Score>(Score{60, 100, 60, 2.4f});
  level->bestSeconds = 58;
  d.chapters[0].levels.push_back(level);
  // The chapters mirror each other, one with a level and no extra coins, the other the reverse, so
  // mixing them up would show in the text.
  d.chapters[1].extraCoins = 1;
  return d;
}

TEST(SaveLayout, FreshRecordWritesExactlyTheKeysInOrderWithNoWhitespace) {
  SaveData fresh;
  fresh.lifes = 100;
  fresh.version = 8;
  fresh.chapters.resize(2);
  EXPECT_EQ(toJsonText(fresh),
            R"({"coins":0,"lifes":100,"currentLevelId":0,"version":8,"chapters":[{"levels":[],"extraCoins":0},)"
            R"({"levels":[],"extraCoins":0}]})");
}

TEST(SaveLayout, LevelAndScoreObjectsKeepTheirKeyOrderAndReadBackToTheSameText) {
  std::string text = toJsonText(sample());
  EXPECT_EQ(text,
            R"({"coins":27,"lifes":97,"currentLevelId":0,"version":8,"chapters":[{"levels":[{"id":3,"coins":9,)"
            R"("seconds":61,"deaths":2,"score":{"timePoints":60,"deathPoints":100,"coinsPoints":60,"scorePoints":2.4},)"
            R"("bestSeconds":58}],"extraCoins":0},{"levels":[],"extraCoins":1}]})");
  SaveData back;
  JsonReadError err;
  ASSERT_TRUE(fromJsonText(text, back, err)) << err.text();
  EXPECT_EQ(toJsonText(back), text);
  EXPECT_EQ(back.chapters[0].levels[0]->score->scorePoints, 2.4f);
}

TEST(SaveLayout, EveryScoreValueSurvivesTheTextExactly) {
  for (int t : {0, 10, 60, 100})
    for (int c : {0, 10, 60, 100})
      for (int d : {0, 10, 60, 100}) {
        // Rounded to two decimals in double, then narrowed to the nearest float. With t, c and d
        // all 10 the sum is 10 + 15 + 5 = 30, so s is the float nearest 0.3. The text must carry
        // enough digits to give back that same float, as the comparison below has no tolerance.
        // Score takes the deaths before the coins, unlike the loops.
        float s = float(std::nearbyint(double((c + t * 1.5f + d * 0.5f) / 100.0f) * 100.0) / 100.0);
        Score score{t, d, c, s};
        Score back;
        JsonReadError err;
        ASSERT_TRUE(fromJsonText(toJsonText(score), back, err));
        EXPECT_EQ(back.scorePoints, s) << toJsonText(score);
      }
}

TEST(SaveLayout, EmptyObjectReadsAsARecordWithNoChaptersAndZeroes) {
  SaveData d;
  JsonReadError err;
  ASSERT_TRUE(fromJsonText("{}", d, err));
  EXPECT_TRUE(d.chapters.empty());
  EXPECT_EQ(d.version, 0);
  EXPECT_EQ(d.lifes, 0);
}

TEST(SaveLayout, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  SaveData d;
  JsonReadError err;
  ASSERT_TRUE(fromJsonText(R"({"version":5,"shiny":true,"chapters":[{"levels":[{"id":2}]}]})", d, err));
  EXPECT_EQ(d.version, 5);
  ASSERT_EQ(d.chapters.size(), 1u);
  EXPECT_EQ(d.chapters[0].extraCoins, 0);
  ASSERT_EQ(d.chapters[0].levels.size(), 1u);
  EXPECT_EQ(d.chapters[0].levels[0]->id, 2);
  EXPECT_EQ(d.chapters[0].levels[0]->score, nullptr) << "absent score stays none, as a record made in code";
}

TEST(SaveLayout, WronglyTypedValuesAreRefusedWithTheirPath) {
  struct Case {
    const char* text;
    const char* path;
  } cases[] = {
      {R"({"coins":"many"})", "coins"},
      {R"({"lifes":1.5})", "lifes"},
      {R"({"version":99999999999})", "version"},
      {R"({"chapters":{}})", "chapters"},
      {R"({"chapters":[{"levels":[{"id":1,"score":{"scorePoints":"x"}}]}]})",
       "chapters[0].levels[0].score.scorePoints"},
      {R"({"chapters":[{"levels":[null]}]})", "chapters[0].levels[0]"},
      {R"([1,2])", ""},
      {R"({"coins":)", ""},
  };
  // A nested value is named by keys and indices from the root. A root of the wrong kind and text
  // that breaks off have no such value, so their path is empty.
  for (auto& c : cases) {
    SaveData d = sample();
    JsonReadError err;
    EXPECT_FALSE(fromJsonText(c.text, d, err)) << c.text;
    EXPECT_EQ(err.path, c.path) << c.text;
    EXPECT_EQ(d.coins, 27) << "a refused text leaves the record untouched";
  }
}

}  // namespace
}  // namespace elf::test
