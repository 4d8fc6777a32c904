// The point-sound manager checks its emitter templates when its scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/PointSoundManager.h"
#include "core/SoundManager.h"
#include "engine/core/SceneManager.h"
#include "engine/testing/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// The manager refers to three templates: Good is complete, Silent has no components, and Broken
// misspells playOnAwake. A template that fails to load and one that loads without an AudioSource
// give different messages, each naming the field that refers to it.
TEST(PointSoundTemplateCheck, BrokenEmitterTemplatesAreReportedWithTheirFieldsAtTheSceneLoad) {
  const fs::path res = fs::path(::testing::TempDir()) / "vigil_point_sound_templates";
  // Clears what an aborted run may have left, so the folder holds just the templates written
  // below.
  fs::remove_all(res);
  fs::create_directories(res / "Templates");
  // Each stream is a temporary, so its file is flushed and closed at the end of the statement,
  // before the world reads it.
  std::ofstream(res / "Templates" / "Good.json")
      << R"({"name": "Good", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]})";
  std::ofstream(res / "Templates" / "Silent.json") << R"({"name": "Silent"})";
  std::ofstream(res / "Templates" / "Broken.json")
      << R"({"name": "Broken", "components": [{"type": "AudioSource", "fields": {"playOnAwak": false}}]})";
  SoundManager::ResetInstance();
  {
    // The inner scope destroys the world before the singleton is reset and the template folder is
    // deleted.
    vg::TestWorld world(vg::TestWorld::shippedConfig(res.string()));
    auto& sm = world.engine().scenes();
    sm.registerScene("Sounds",
                     R"({"objects": [{"name": "Sounds", "components": [{"type": "PointSoundManager",
        "fields": {"pointSound": "Good", "SamplePointSound3D": "Broken",
                   "AudioClips": [{"name": "a", "clip": "Hit"},
                                  {"name": "b", "clip": "Hit", "specificPointSound": "Silent"}]}}]}]})");
    ASSERT_TRUE(sm.loadScene("Sounds"));
    EXPECT_TRUE(world.log().containsAt(
        vg::LogLevel::Error,
        "PointSoundManager: field 'SamplePointSound3D': template 'Broken' could not be loaded"));
    EXPECT_TRUE(world.log().containsAt(vg::LogLevel::Error, "Templates/Broken.json"));  // and why
    // The index counts from zero, so AudioClips[1] is the entry named b.
    EXPECT_TRUE(
        world.log().containsAt(vg::LogLevel::Error,
                               "PointSoundManager: field 'AudioClips[1].specificPointSound': "
                               "template 'Silent' has no AudioSource"));
    EXPECT_FALSE(world.log().contains("template 'Good'"));
    // The three are the bad template file, the field that refers to it, and the field whose
    // template lacks an AudioSource.
    EXPECT_EQ(world.log().count(vg::LogLevel::Error), 3);
  }
  SoundManager::ResetInstance();
  fs::remove_all(res);
}

}  // namespace
