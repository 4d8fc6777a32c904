#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/testing/TestWorld.h"

namespace {

struct NullRendererFixture : ::testing::Test {
  vg::TestWorld world;
  vg::Camera* cam = nullptr;
  vg::Renderer* renderer = nullptr;
  vg::MaterialPtr grey = std::make_shared<vg::Material>(vg::Shader::find("Standard"));
  void SetUp() override {
    world.engine().platform().setScreenSize(640, 480);
    cam = world.add<vg::Camera>("Cam");
    cam->object().setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    renderer = &world.engine().service<vg::Renderer>();
  }
  vg::MeshRenderer* box(vg::Vec3 at, vg::MaterialPtr m = nullptr) {
    auto* r = world.add<vg::MeshRenderer>("Box");
    r->setMesh(vg::Mesh::primitive(vg::PrimitiveType::Box));
    r->setSharedMaterial(m ? m : grey);
    r->transform().setPosition(at);
    return r;
  }
};

TEST_F(NullRendererFixture, IsNullHeadlessAndRefusesImageEffects) {
  EXPECT_TRUE(renderer->isNull());
  EXPECT_FALSE(vg::ImageEffect::supported());
}

TEST_F(NullRendererFixture, BoxesSharingMeshAndMaterialMergeIntoOneBatch) {
  for (int i = 0; i < 300; ++i) box({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 7, 20});
  const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
  EXPECT_EQ(list.items.size(), 300u);
  EXPECT_EQ(list.batches.size(), 1u);
}

TEST_F(NullRendererFixture, ColourOnlyPropertyBlocksStillBatchOtherBlocksDoNot) {
  auto* a = box({0, 0, 0});
  auto* b = box({1, 0, 0});
  auto* c = box({2, 0, 0});
  vg::MaterialPropertyBlock tint;
  tint.setColor("_ColorTint", vg::Color::red());
  a->setPropertyBlock(tint);
  vg::MaterialPropertyBlock other;
  other.setFloat("_Progress", 0.5f);
  c->setPropertyBlock(other);
  const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
  EXPECT_EQ(list.batches.size(), 2u);
  (void)b;
  bool sawRed = false;
  for (const auto& it : list.items) sawRed |= it.color == vg::Color::red();
  EXPECT_TRUE(sawRed);
}

TEST_F(NullRendererFixture, CullsOutsideTheFrustumAndByLayer) {
  box({0, 0, 0});
  box({0, 0, -50});  // behind the camera
  auto* hidden = box({1, 0, 0});
  hidden->object().setLayer(5);
  cam->cullingMask = ~(1u << 5);
  const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
  EXPECT_EQ(list.items.size(), 1u);
}

TEST_F(NullRendererFixture, DisabledRenderersAndObjectsDoNotDraw) {
  auto* a = box({0, 0, 0});
  auto* b = box({1, 0, 0});
  a->setEnabled(false);
  b->object().setActive(false);
  EXPECT_TRUE(renderer->prepare(*cam, 640, 480).items.empty());
  a->setEnabled(true);
  EXPECT_EQ(renderer->prepare(*cam, 640, 480).items.size(), 1u);
}

TEST_F(NullRendererFixture, ChildRenderersFollowTheirParents) {
  auto* root = world.create("Root");
  auto* limb = box({0, 0, 0});
  limb->transform().setParent(&root->transform(), false);
  limb->transform().setLocalPosition({0, 1, 0});
  root->transform().setPosition({5, 0, 0});
  const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_TRUE(vg::approxEqual(list.items[0].model.getPosition(), {5, 1, 0}));
}

TEST_F(NullRendererFixture, TransparentItemsSortByOrderThenBackToFront) {
  auto glass = std::make_shared<vg::Material>(vg::Shader::find("Unlit/Transparent"));
  auto* near = box({0, 0, 0}, glass);
  auto* far = box({0, 0, 20}, glass);
  auto* top = box({0, 0, 40}, glass);
  top->sortingOrder = 1;
  box({0, 0, 10});  // opaque: first
  const vg::DrawList& list = renderer->prepare(*cam, 640, 480);
  ASSERT_EQ(list.items.size(), 4u);
  EXPECT_EQ(list.items[0].material, grey.get());
  EXPECT_NEAR(list.items[1].model.getPosition().z, far->transform().position().z, 1e-4f);
  EXPECT_NEAR(list.items[2].model.getPosition().z, near->transform().position().z, 1e-4f);
  EXPECT_NEAR(list.items[3].model.getPosition().z, top->transform().position().z, 1e-4f);
}

TEST_F(NullRendererFixture, BadCamerasAreSkippedWithOneError) {
  renderer->setCollectHeadless(true);
  box({0, 0, 0});
  cam->nearClipPlane = 5.0f;
  cam->farClipPlane = 1.0f;
  world.frames(3);
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 1);
  EXPECT_EQ(renderer->stats().cameras, 0);
  cam->farClipPlane = 100.0f;
  world.frames(1);
  EXPECT_EQ(renderer->stats().cameras, 1);
  EXPECT_EQ(renderer->stats().batches, 1);
}

TEST_F(NullRendererFixture, HeadlessCaptureWritesTheBackgroundAtTheMultipliedSize) {
  cam->clearFlags = vg::CameraClearFlags::SolidColor;
  cam->backgroundColor = vg::Color{0, 0, 1, 1};
  const std::string path = (std::filesystem::temp_directory_path() / ("vg_null_capture-" + std::to_string(::getpid()) + ".png")).string();
  ASSERT_TRUE(renderer->captureScreenshot(path, 2));
  auto bytes = vg::Resources::readFile(path);
  ASSERT_TRUE(bytes);
  vg::Image img;
  ASSERT_TRUE(vg::textures::decode(*bytes, img));
  EXPECT_EQ(img.width, 1280);
  EXPECT_EQ(img.height, 960);
  EXPECT_EQ(img.rgba[2], 255);
  std::filesystem::remove(path);
}

TEST_F(NullRendererFixture, DebugLinesLastTheirDuration) {
  vg::DebugDraw::setEnabled(true);
  vg::DebugDraw::line({0, 0, 0}, {1, 0, 0}, vg::Color::red(), 0.5f);
  vg::DebugDraw::box(vg::Bounds({0, 0, 0}, {1, 1, 1}));
  auto& dd = world.engine().service<vg::DebugDraw>();
  EXPECT_EQ(dd.live().size(), 13u);
  world.frames(1, 0.1f);
  EXPECT_EQ(dd.live().size(), 1u);  // the box was for one frame
  world.frames(6, 0.1f);
  EXPECT_EQ(dd.live().size(), 0u);
}

TEST_F(NullRendererFixture, MissingTexturesFallBackToMagentaWithOneError) {
  auto t1 = vg::textures::load("Textures/NoSuchTexture");
  auto t2 = vg::textures::load("Textures/NoSuchTexture");
  EXPECT_EQ(t1, vg::textures::magenta());
  EXPECT_EQ(t2, t1);
  EXPECT_EQ(world.log().count(vg::LogLevel::Error), 1);
}

}  // namespace
