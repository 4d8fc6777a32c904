// Real GL through a window: under ctest the SDL offscreen driver (EGL), and
// once more under Xvfb with Mesa's software rasteriser when Xvfb can start.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugGui.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Textures.h"
#include "engine/render/Window.h"
#include "engine/testing/TestWorld.h"
#include "tests/engine/render/SmokeScene.h"

namespace {

using smoke::pixel;
using smoke::pixelAt;
using smoke::Rgb;
using smoke::shape;

constexpr int kW = 320, kH = 240;

class SmokePanel : public vg::Component {
  VG_TYPE(SmokePanel)
 public:
  void update() override {
    if (!vg::DebugGui::active()) return;
    ImGui::SetNextWindowPos(ImVec2(200, 150));
    ImGui::Begin("Debug");
    ImGui::Text("smoke");
    ImGui::End();
  }
};
void SmokePanel::describe(vg::TypeBuilder<SmokePanel>&) {}
VG_REGISTER(SmokePanel, "SmokePanel")

TEST(WindowSmoke, DrawsTheTestSceneWhereTheCameraSaysItIs) {
  const bool required = std::getenv("VIGIL_SMOKE_REQUIRE_WINDOW") != nullptr;
  vg::TestWorld world;
  auto& window = world.engine().service<vg::Window>();
  if (!window.open(kW, kH, "render smoke")) {
    if (required) FAIL() << "window did not open";
    GTEST_SKIP() << "no window or GL context here";
  }
  if (const char* marker = std::getenv("VIGIL_SMOKE_MARKER")) std::ofstream(marker) << "ran";
  auto& renderer = world.engine().service<vg::Renderer>();
  world.engine().service<vg::DebugGui>();

  const smoke::Scene scene = smoke::buildScene(world);
  vg::Camera* cam = scene.cam;
  vg::MeshRenderer* red = scene.red;

  const vg::UiDrawList ui = smoke::uiSquare();
  world.add<SmokePanel>("Panel");
  for (int i = 0; i < 3; ++i) {
    renderer.submitUi(ui);
    world.engine().frame(1.0f / 60.0f);
  }
  EXPECT_FALSE(renderer.isNull());
  EXPECT_TRUE(renderer.imageEffectsSupported());
  EXPECT_GE(renderer.stats().batches, 6);

  vg::Image img;
  ASSERT_TRUE(renderer.capture(img, 1));
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  const std::string shot =
      (std::filesystem::temp_directory_path() / "vigil-render-smoke.png").string();
  ASSERT_TRUE(vg::textures::writePng(img, shot));
  std::cout << "screenshot: " << shot << "\n";

  smoke::expectSceneColours(img, scene);
  // Not blank: many distinct colours.
  int changes = 0;
  for (size_t i = 4; i < img.rgba.size(); i += 4) changes += img.rgba[i] != img.rgba[i - 4];
  EXPECT_GT(changes, 500);

  // A capture at twice the size keeps the picture in place.
  vg::Image big;
  ASSERT_TRUE(renderer.capture(big, 2));
  EXPECT_EQ(big.width, 2 * kW);
  const vg::Vec3 at = cam->worldToScreenPoint(red->transform().position());
  EXPECT_GT(pixelAt(big, at * 2.0f).r, 200);
}

TEST(WindowSmoke, SameSceneUnderXvfb) {
  if (std::getenv("VIGIL_SMOKE_REQUIRE_WINDOW")) GTEST_SKIP() << "already the child run";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  const smoke::XvfbRun run =
      smoke::rerunUnderXvfb("vigil-xvfb", "WindowSmoke.DrawsTheTestSceneWhereTheCameraSaysItIs");
  if (!run.ran) GTEST_SKIP() << "Xvfb could not start (status " << run.status << ")";
  EXPECT_EQ(run.exitCode, 0) << "the windowed run failed under Xvfb";
}

// A window of the smoke size with a black, unfogged, evenly lit world seen
// by one camera; skipped where no GL context can be had.
struct WindowSmokeGl : ::testing::Test {
  vg::TestWorld world;
  vg::Renderer* renderer = nullptr;
  vg::Camera* cam = nullptr;
  void SetUp() override {
    if (!world.engine().service<vg::Window>().open(kW, kH, "render smoke"))
      GTEST_SKIP() << "no window or GL context here";
    renderer = &world.engine().service<vg::Renderer>();
    cam = world.add<vg::Camera>("Main Camera");
    cam->object().setTag("MainCamera");
    cam->clearFlags = vg::CameraClearFlags::SolidColor;
    cam->backgroundColor = vg::Color::black();
    auto& rs = vg::RenderSettings::get();
    rs.fog = false;
    rs.ambientLight = vg::Color::white();  // lit surfaces show their own colour
  }
  vg::Image shot() {
    world.engine().frame(1.0f / 60.0f);
    vg::Image img;
    EXPECT_TRUE(renderer->capture(img, 1));
    return img;
  }
  Rgb at(const vg::Image& img, vg::Vec3 world) {
    return pixelAt(img, cam->worldToScreenPoint(world));
  }
};

TEST_F(WindowSmokeGl, TranslucentWaterIsBlendedOverWhatLiesBehindItFromAboveAndFromBelow) {
  shape(world, vg::PrimitiveType::Box, {0, -1.5f, 0}, vg::Color::red(), "Unlit/Color");
  shape(world, vg::PrimitiveType::Box, {0, 1.5f, 0}, vg::Color::green(), "Unlit/Color");
  shape(world, vg::PrimitiveType::Plane, {0, 0, 0}, vg::Color{0, 0, 1, 0.5f}, "Water");
  struct View {
    const char* from;
    vg::Vec3 eye, behind, open;
    bool red;
  };
  for (const View& v : {View{"above", {0, 6, -4}, {0, -1, 0}, {3, 0, 3}, true},
                        View{"below", {0, -6, -4}, {0, 1, 0}, {3, 0, 3}, false}}) {
    cam->transform().setPosition(v.eye);
    cam->transform().lookAt({0, 0, 0});
    const vg::Image img = shot();
    // Drawn after the box behind it, half of each: neither the box alone nor the water alone.
    const Rgb mix = at(img, v.behind);
    EXPECT_NEAR(v.red ? mix.r : mix.g, 128, 40) << v.from;
    EXPECT_NEAR(mix.b, 128, 40) << v.from;
    // Open water over the black background is still there, seen from either side.
    const Rgb open = at(img, v.open);
    EXPECT_NEAR(open.b, 128, 40) << v.from;
    EXPECT_LT(open.r + open.g, 40) << v.from;
  }
}

TEST_F(WindowSmokeGl, AFarFineTextureAveragesThroughItsMipmaps) {
  // One-texel black and white squares, 8 texels to a pixel: without mipmaps
  // the picture is noise of near-black and near-white, with them an even grey.
  auto tex = vg::textures::checker(256, 1, vg::Color::white(), vg::Color::black());
  tex->filterLinear = true;
  auto* quad =
      shape(world, vg::PrimitiveType::Quad, {0, 0, 0}, vg::Color::white(), "Unlit/Texture");
  quad->sharedMaterial()->setMainTexture(tex);
  quad->transform().setLocalScale({1.5f, 1.5f, 1});
  cam->transform().setPosition({0, 0, -10});
  cam->transform().lookAt({0, 0, 0});
  const vg::Image img = shot();
  const vg::Vec3 lo = cam->worldToScreenPoint({-0.5f, -0.5f, 0});
  const vg::Vec3 hi = cam->worldToScreenPoint({0.5f, 0.5f, 0});
  ASSERT_GT(hi.x - lo.x, 16.0f);
  int far = 0, pixels = 0;
  for (int y = static_cast<int>(lo.y) + 2; y < static_cast<int>(hi.y) - 2; ++y)
    for (int x = static_cast<int>(lo.x) + 2; x < static_cast<int>(hi.x) - 2; ++x) {
      const Rgb p = pixelAt(img, {static_cast<float>(x), static_cast<float>(y), 0});
      ++pixels;
      far += std::abs(p.r - 128) > 30;
    }
  EXPECT_GT(pixels, 200);
  EXPECT_EQ(far, 0) << "of " << pixels << " pixels";
}

TEST_F(WindowSmokeGl, EdgesAreSmoothedWhereTheContextOffersMultisampling) {
  auto* box = shape(world, vg::PrimitiveType::Box, {0, 0, 0}, vg::Color::white(), "Unlit/Color");
  box->transform().setRotation(vg::Quat::euler(0, 0, 30));
  cam->transform().setPosition({0, 0, -5});
  cam->transform().lookAt({0, 0, 0});
  const vg::Image img = shot();
  std::cout << "samples per pixel: " << renderer->multisamples() << "\n";
  if (renderer->multisamples() < 2) GTEST_SKIP() << "the context offers no multisampling";
  // A white box on black: without multisampling every pixel is one or the other.
  int partial = 0;
  for (size_t i = 0; i < img.rgba.size(); i += 4) partial += img.rgba[i] > 40 && img.rgba[i] < 215;
  EXPECT_GT(partial, 40);
}

TEST_F(WindowSmokeGl, ATiledBoxDrawsTheSamePictureAsItsBoxProjectedMesh) {
  // The shared box with per-instance tiling against a copy with the uv baked
  // in: two storeys up and four bays across the front, whole texture repeats.
  auto tex = vg::textures::checker(64, 16, vg::Color::white(), vg::Color{0.1f, 0.2f, 0.9f, 1});
  tex->repeat = true;
  auto m = std::make_shared<vg::Material>(vg::Shader::find("Unlit/Texture"));
  m->setMainTexture(tex);
  const vg::Vec3 size{4, 2, 3};
  const vg::Vec2 tile{0.7f, 0.45f};
  auto* tiled = world.add<vg::MeshRenderer>("Tiled");
  tiled->setMesh(vg::Mesh::primitive(vg::PrimitiveType::Box));
  tiled->setSharedMaterial(m);
  tiled->textureTile = tile;
  auto* baked = world.add<vg::MeshRenderer>("Baked");
  baked->setMesh(
      vg::MeshRenderer::tiledCopy(*vg::Mesh::primitive(vg::PrimitiveType::Box), size, tile));
  baked->setSharedMaterial(m);
  for (auto* r : {tiled, baked}) {
    r->transform().setLocalScale(size);
    r->transform().setRotation(vg::Quat::euler(0, 30, 0));
  }
  cam->transform().setPosition({0, 3, -6});
  cam->transform().lookAt({0, 0, 0});
  baked->setEnabled(false);
  const vg::Image a = shot();
  tiled->setEnabled(false);
  baked->setEnabled(true);
  const vg::Image b = shot();
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  int differ = 0, blue = 0, white = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    differ += std::abs(a.rgba[i] - b.rgba[i]) > 24 || std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 24;
    blue += a.rgba[i + 2] > 150 && a.rgba[i] < 80;
    white += a.rgba[i] > 200 && a.rgba[i + 1] > 200;
  }
  EXPECT_GT(blue, 500) << "the checker shows on the tiled box";
  EXPECT_GT(white, 500) << "the checker shows on the tiled box";
  // Texel edges may fall a pixel apart; the pattern may not.
  EXPECT_LT(differ, static_cast<int>(a.rgba.size() / 4 / 200)) << "pixels of " << a.rgba.size() / 4;
}

}  // namespace
