/*
 * Checks the JSON reader's limits and the text of its refusals. Reading yields true with a value,
 * or false with an error that gives the line and column, while the output keeps what it held when
 * nesting is too deep. Excerpts, used to quote a value, must stay short for huge, deep or badly
 * encoded values.
 */
#include "platform/core/json_read.h"

#include <gtest/gtest.h>

namespace elf::test {
namespace {

using Json = nlohmann::json;

std::string nested(int depth, char open = '[', char close = ']') {
  return std::string(depth, open) + std::string(depth, close);
}

TEST(JsonRead, NestingIsLimitedAndTheRefusalSaysWhere) {
  // The fourth case puts an object inside 128 arrays: both kinds count towards one depth, so the
  // object is level 129.
  struct Case {
    std::string text;
    bool reads;
  } cases[] = {
      {nested(kMaxJsonDepth), true},
      {nested(kMaxJsonDepth + 1), false},
      {nested(100000), false},
      {std::string(kMaxJsonDepth, '[') + "{\"a\":1}" + std::string(kMaxJsonDepth, ']'), false},
      {"[\"" + std::string(1000, '[') + "\"]", true},  // brackets in a text do not nest
      {"[\"\\\"" + std::string(1000, '{') + "\"]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    // A value no case contains, so a refusal that wrote to the output would show.
    Json out = "untouched";
    std::string error;
    EXPECT_EQ(readJson(c.text, out, &error), c.reads) << error;
    if (!c.reads) {
      EXPECT_EQ(out, "untouched");
      // With 128 levels allowed, the first bracket too many is character 129.
      EXPECT_NE(error.find("too deeply nested JSON (more than 128 levels at line 1, column 129)"), std::string::npos)
          << error;
      EXPECT_TRUE(readJsonOrDiscarded(c.text).is_discarded());
    }
  }
  // The ordered kind of JSON value is read through the same call, and the error argument may be
  // left out.
  nlohmann::ordered_json ordered;
  EXPECT_FALSE(readJson(nested(200, '{', '}'), ordered));
}

TEST(JsonRead, SyntaxErrorsGiveLineAndColumnButNeverTheWholeText) {
  std::string error;
  Json out;
  EXPECT_FALSE(readJson("{\n  \"a\": tru\n}", out, &error));
  EXPECT_EQ(error.rfind("not valid JSON (line 2, column ", 0), 0u) << error;
  std::string huge = "[\"" + std::string(1 << 20, 'x');  // a text that never ends
  EXPECT_FALSE(readJson(huge, out, &error));
  EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
  EXPECT_FALSE(readJson("", out, &error));
  EXPECT_FALSE(readJson("[1] [2]", out, &error));
}

TEST(JsonRead, ExcerptsAreShortWhateverTheValue) {
  EXPECT_EQ(jsonExcerpt(Json::parse(R"({"a":[1,2],"b":"x"})")), R"({"a":[1,2],"b":"x"})");
  // The limit counts the opening quote, so 9 letters fit in 10; the dots come on top.
  EXPECT_EQ(jsonExcerpt(Json(std::string(1000, 'y')), 10), "\"yyyyyyyyy...");
  Json many = Json::array();
  for (int i = 0; i < 100000; ++i) many.push_back(i);
  EXPECT_EQ(jsonExcerpt(many, 12), "[0,1,2,3,4,5...");
  Json deep = Json::array();  // deeper than any file may be: made in code
  Json* inner = &deep;
  // Each array gets a single child, so no later insertion moves the element that inner points to.
  for (int i = 0; i < 100000; ++i) inner = &inner->emplace_back(Json::array());
  EXPECT_EQ(jsonExcerpt(deep, 5), "[[[[[...");
  EXPECT_EQ(jsonExcerpt(Json("caf\xc3\xa9 \xff")), "\"caf\xc3\xa9 \xef\xbf\xbd\"") << "bytes that are not UTF-8";
  // The quote and one two-byte letter take 3 bytes; a second letter would end at 5, past the limit
  // of 4.
  EXPECT_EQ(jsonExcerpt(Json("\xc3\xa9\xc3\xa9\xc3\xa9"), 4), "\"\xc3\xa9...") << "cut between characters";
}

}  // namespace
}  // namespace elf::test
