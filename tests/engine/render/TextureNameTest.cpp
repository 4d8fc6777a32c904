// Texture names are looked up inside the resource folder only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/render/Textures.h"
#include "engine/testing/TestWorld.h"

namespace {

namespace fs = std::filesystem;

vg::Image redImage() {
  vg::Image img;
  img.width = 2;
  img.height = 2;
  img.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  return img;
}

struct TextureNames : ::testing::Test {
  // One folder per process and test: ctest runs the cases side by side.
  fs::path base = fs::path(::testing::TempDir()) /
                  ("vigil_texture_names-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path res = base / "res";
  fs::path outside = base / "outside.png";
  std::unique_ptr<vg::TestWorld> world;

  void SetUp() override {
    fs::remove_all(base);
    fs::create_directories(res / "Textures");
    ASSERT_TRUE(vg::textures::writePng(redImage(), (res / "Textures" / "Red.png").string()));
    ASSERT_TRUE(vg::textures::writePng(redImage(), outside.string()));
    world = std::make_unique<vg::TestWorld>(vg::TestWorld::shippedConfig(res.string()));
  }
  void TearDown() override {
    world.reset();
    std::error_code ec;
    fs::remove_all(base, ec);
  }
};

TEST_F(TextureNames, ANameInsideTheResourceFolderLoads) {
  auto t = vg::textures::load("Textures/Red");
  ASSERT_NE(t, vg::textures::magenta());
  EXPECT_EQ(t->image.width, 2);
  EXPECT_EQ(world->log().count(vg::LogLevel::Error), 0);
}

TEST_F(TextureNames, NamesThatLeaveTheResourceFolderAreRefused) {
  // Each of these reaches a readable PNG (or a system file) when taken as a raw path.
  const std::string names[] = {
      outside.string(),          // absolute
      "../outside.png",          // up out of the folder
      "Textures/../../outside",  // up out through a subfolder
      "/etc/hostname",
      "../../../../../../../../etc/passwd",
      "Textures\\..\\..\\outside.png",
  };
  for (const auto& name : names) {
    EXPECT_EQ(vg::textures::load(name), vg::textures::magenta()) << name;
    EXPECT_TRUE(world->log().containsAt(
        vg::LogLevel::Error, "Texture \"" + name + "\" is not a name inside the resource folder"))
        << name;
  }
}

}  // namespace
