/*
 * Checks that parsing reports bad text through a return value and an error with line and column,
 * and that floats survive being written and read. The limits on nesting and number size are tried
 * on json::tryParse first and then through scene loading, where the same errors must reach the
 * log.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/json/Json.h"
#include "engine/testing/TestWorld.h"

namespace vg {
namespace {

// Wraps inner in the given number of arrays: nested(2, "7") gives "[[7]]".
std::string nested(int levels, const std::string& inner = "") {
  return std::string(static_cast<size_t>(levels), '[') + inner +
         std::string(static_cast<size_t>(levels), ']');
}

TEST(JsonTryParse, RefusesWhatNoFileHoldsWithThePlaceAndNeverThrows) {
  struct Case {
    std::string text;
    std::string message;  // part of the error
  };
  // Columns count from 1, so in a run of brackets the first one past 512 levels stands at column
  // 513. In the row with two lines the enclosing object already uses one level, which moves the
  // error to column 512.
  const Case cases[] = {
      {"[1e999]", "number overflow parsing '1e999' at line 1, column 2"},
      {"{\"a\": 1,\n  \"b\": -1e999}", "at line 2, column 8"},
      {nested(100000), "nesting deeper than 512 levels at line 1, column 513"},
      {"{\"x\": \"[[[[\", \"y\":\n" + nested(600) + "}",
       "at line 2, column 512"},  // brackets in strings do not count
      {"{\"a\": }", "parse error at line 1, column 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    Json out = "untouched";
    std::string error;
    // Starts as true so that a call that throws, and so never assigns it, fails the next check as
    // well.
    bool ok = true;
    EXPECT_NO_THROW(ok = json::tryParse(c.text, out, &error));
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // A failed parse must leave the caller's value as it was.
    EXPECT_EQ(out, "untouched");
  }
}

TEST(JsonTryParse, AcceptsNestingUpToTheLimitAndLargeFiniteNumbers) {
  Json out;
  ASSERT_TRUE(json::tryParse(nested(json::kMaxDepth, "1.7976931348623157e308"), out));
  const Json* inner = &out;
  // Each pass opens one array, so after kMaxDepth passes the pointer is at the number.
  for (int i = 0; i < json::kMaxDepth; ++i) inner = &(*inner)[0];
  EXPECT_EQ(inner->get<double>(), 1.7976931348623157e308);
  EXPECT_FALSE(json::tryParse(nested(json::kMaxDepth + 1), out));
  EXPECT_TRUE(json::tryParse(R"({"$content":"[[[[{{{{","$type":"System.String"})", out));
}

TEST(JsonTryParse, AScenePastTheLimitsFailsToLoadWithItsNameAndPlace) {
  TestWorld world;
  auto& scenes = world.engine().scenes();
  // The reported column 41 is where 1e999 begins in this text.
  scenes.registerScene("Overflow", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})");
  scenes.registerScene("Deep", R"({"objects": )" + nested(100000) + "}");
  EXPECT_FALSE(scenes.loadScene("Overflow"));
  EXPECT_FALSE(scenes.loadScene("Deep"));
  EXPECT_TRUE(world.log().containsAt(
      LogLevel::Error,
      "Scenes/Overflow.json: syntax error: [json.exception.out_of_range.406] number overflow "
      "parsing '1e999' at line 1, column 41"));
  EXPECT_TRUE(world.log().containsAt(LogLevel::Error, "nesting deeper than 512 levels"));
  EXPECT_TRUE(world.log().contains("Overflow"));
  EXPECT_TRUE(world.log().contains("Deep"));
}

}  // namespace
}  // namespace vg

TEST(JsonFloat, EveryFloatWrittenReadsBackAsItself) {
  // Shortest text read back as a double, then narrowed: one magnitude rounds twice.
  const float odd = std::bit_cast<float>(0x15ae43fdu);
  for (float f : {odd, -odd, 0.1f, -0.0f, 1e-40f, 3.4028235e38f, 7.038531e-26f}) {
    const vg::Json j = vg::json::fromFloat(f);
    // Compares bit patterns, because == would accept 0.0f in place of -0.0f.
    EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(j.get<double>())),
              std::bit_cast<uint32_t>(f))
        << vg::json::shortestText(f);
    vg::Json back;
    ASSERT_TRUE(vg::json::tryParse(j.dump(), back));
    EXPECT_EQ(static_cast<float>(back.get<double>()), f) << j.dump();
  }
}
