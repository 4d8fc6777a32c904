// The scene list of resources/Build.json: anything but {"scenes": [names]} is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

namespace {

namespace fs = std::filesystem;

TEST(BuildList, AListWithUnknownMembersOrNonNamesIsRefusedAndSaysWhy) {
  // Each text breaks one rule, and the message must name the offending member or value.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {R"({"scenes": ["Menu"], "first": "Menu"})", "Build.json: unknown member 'first'"},
      {R"({"scenes": ["Menu", 3]})",
       "Build.json: field 'scenes': expected scene names, found integer"},
      {R"({"scenes": ["Menu", ""]})",
       "Build.json: field 'scenes': expected scene names, found an empty name"},
      {R"({"scene": ["Menu"]})", "Build.json: expected {\"scenes\": [names]}"},
      {R"({"scenes": ["Menu"])", "Build.json: syntax error"},
  };
  const fs::path res = fs::path(::testing::TempDir()) / "vigil_build_list";
  for (const auto& c : cases) {
    // Every case starts from an empty folder, so nothing written for the one before can affect the
    // result.
    fs::remove_all(res);
    fs::create_directories(res / "Scenes");
    // Menu exists as a loadable scene, so a refusal can only come from the list.
    std::ofstream(res / "Scenes" / "Menu.json") << R"({"objects": []})";
    std::ofstream(res / "Build.json") << c.text;
    // The list is read while the world is being built; the log is checked straight after.
    vg::TestWorld world(vg::TestWorld::shippedConfig(res.string()));
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, c.message)) << c.text;
    // A bad list is dropped whole: even the valid "Menu" in front of a bad entry is not kept.
    EXPECT_EQ(world.engine().scenes().firstScene(), "") << c.text;
  }
  fs::remove_all(res);
}

}  // namespace
