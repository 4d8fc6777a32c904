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

}  // namespace
