// The real executable started on a store whose values were damaged: it runs,
// heals each value to its default and starts normally the next time.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "GameBinary.h"
#include "core/ZelvoSerializier.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace {

using Zelvo = Game::GlobalComponent::ZelvoSerializier;
using e2e::runGame;
using e2e::storedText;

// The tests map keys to damaged text and the text expected after healing. The damage goes straight
// into the SQLite file, then the executable runs twice on the same directory: the first run must
// report and replace every value, the second must load them without an error. nested(2) gives
// "[[]]"; with a large count it makes well-formed JSON that costs a recursive parser one stack
// level per bracket.
std::string nested(int levels) {
  return std::string(static_cast<size_t>(levels), '[') +
         std::string(static_cast<size_t>(levels), ']');
}

struct DamagedStore : e2e::DataDirTest {
  std::string db;
  void SetUp() override {
    e2e::DataDirTest::SetUp();
    std::filesystem::create_directories(dir);
    // The folder has to exist by now, since SQLite creates a missing database file but not its
    // directory.
    db = dir + "/prefs.db";
  }

  // key (without the prefix) -> damaged text, and the default each heals to.
  struct Value {
    std::string damaged;
    // Compared as exact stored text, so the C++ type given to JSONSerialize matters: 1.0 is a
    // double, 1.0f a float.
    std::string healed;
  };
  void damage(const std::map<std::string, Value>& values) {
    // The store is local, so it is destroyed on return, before the game opens the same file.
    vg::SqlitePrefStore store(db);
    ASSERT_TRUE(store.isPersistent());
    for (const auto& [key, v] : values) store.setString("v1_3_" + key, v.damaged);
    store.save();
  }
  void startTwiceAndExpectHealed(const std::string& scene,
                                 const std::map<std::string, Value>& values) {
    damage(values);
    const std::string args = "--headless --frames 30 --scene " + scene + " --data-dir " + dir;
    auto first = runGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    // Read back before the second start, so the healed text is the first run's work. Rows carry
    // the v1_3_ prefix, while the printed message names the bare key.
    for (const auto& [key, v] : values) {
      EXPECT_EQ(storedText(db, "v1_3_" + key), v.healed) << key;
      EXPECT_NE(first.output.find("key = " + key), std::string::npos) << key << "\n"
                                                                      << first.output;
    }
    auto second = runGame(args);
    EXPECT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(second.output.find("BaseProfile: Error loading value"), std::string::npos)
        << second.output;
  }
};

// The values fail in different ways: null, text or a boolean in place of a number, no wrapper
// object, and numbers out of range. 1e999 exceeds the largest double (about 1.8e308), and
// 2147483648 is one more than a 32-bit int holds.
TEST_F(DamagedStore, TheGameSceneStartsOnDamagedSettingsAndHealsThem) {
  startTwiceAndExpectHealed(
      "Game", {
                  {"QualityLevel",
                   {R"({"$content":null,"$type":"System.Int32"})", Zelvo::JSONSerialize(6)}},
                  {"FarClipPlane",
                   {R"({"$content":1e999,"$type":"System.Int32"})", Zelvo::JSONSerialize(100)}},
                  {"MaxCountVehicles", {nested(200000), Zelvo::JSONSerialize(5)}},
                  {"MaxCountPedestrians",
                   {R"({"$content":2147483648,"$type":"System.Int32"})", Zelvo::JSONSerialize(5)}},
                  {"SoundVolume", {R"("loud")", Zelvo::JSONSerialize(1.0)}},
                  {"MusicVolume",
                   {R"({"$content":true,"$type":"System.Single"})", Zelvo::JSONSerialize(1.0f)}},
                  {"ControlsSource",
                   {R"({"$content":"Touch","$type":"System.Int32"})", Zelvo::JSONSerialize(2)}},
              });
}

// QualityLevel holds the right digits but in quotes; it still counts as damaged and must be
// reported and rewritten as the number 6.
TEST_F(DamagedStore, TheMenuStartsOnAnUnreadableBenchmarkFlag) {
  startTwiceAndExpectHealed(
      "Menu",
      {
          {"PerformanceDetected",
           {R"({"$content":"yes","$type":"System.Boolean"})", Zelvo::JSONSerialize(false)}},
          {"QualityLevel", {R"({"$content":"6","$type":"System.Int32"})", Zelvo::JSONSerialize(6)}},
          {"SoundVolume",
           {R"({"$content":{"a":1},"$type":"System.Double"})", Zelvo::JSONSerialize(1.0)}},
      });
}

}  // namespace
