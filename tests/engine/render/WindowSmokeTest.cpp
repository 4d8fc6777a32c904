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

  auto* cam = smoke::cameraSunAndFog(world);

  auto* red =
      shape(world, vg::PrimitiveType::Box, {-2.5f, 0.5f, 0}, vg::Color::red(), "Unlit/Color");
  auto* green =
      shape(world, vg::PrimitiveType::Sphere, {2.5f, 0.5f, 0}, vg::Color::green(), "Unlit/Color");
  auto* lit = shape(world, vg::PrimitiveType::Capsule, {0, 1, 2}, vg::Color::white());
  auto* ground = shape(world, vg::PrimitiveType::Plane, {0, 0, 0}, vg::Color::gray());
  ground->transform().setLocalScale({3, 1, 3});
  auto* line = world.add<vg::LineRenderer>("Line");
  line->setPositions({{-4, 2.5f, 0}, {4, 2.5f, 0}});
  line->setWidth(0.3f, 0.3f);
  line->startColor = line->endColor = vg::Color::blue();
  auto* fx = world.create("Burst");
  fx->setActive(false);
  auto* ps = fx->addComponent<vg::ParticleSystem>();
  ps->playOnAwake = false;
  ps->shape = vg::ParticleShape::Sphere;
  ps->startColor = vg::Color::yellow();
  fx->setActive(true);
  fx->transform().setPosition({0, 3.5f, 0});
  ps->emit(40);
  auto* sprite = world.add<vg::SpriteRenderer>("Sprite");
  sprite->setSprite(
      vg::Sprite::create(vg::textures::checker(64, 8, vg::Color::white(), vg::Color::black())));
  sprite->transform().setPosition({-3.5f, 3.5f, 0});

  vg::UiDrawList ui;
  ui.vertices = {{4, 4, 0, 0, 0xFF00FFFFu},
                 {24, 4, 0, 0, 0xFF00FFFFu},
                 {24, 24, 0, 0, 0xFF00FFFFu},
                 {4, 24, 0, 0, 0xFF00FFFFu}};
  ui.indices = {0, 1, 2, 0, 2, 3};
  ui.commands = {{nullptr, 0, 6}};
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

  const Rgb r = pixelAt(img, cam->worldToScreenPoint(red->transform().position()));
  EXPECT_GT(r.r, 200);
  EXPECT_LT(r.g, 60);
  const Rgb g = pixelAt(img, cam->worldToScreenPoint(green->transform().position()));
  EXPECT_GT(g.g, 200);
  EXPECT_LT(g.r, 60);
  const Rgb l = pixelAt(img, cam->worldToScreenPoint({0, 2.5f, 0}));
  EXPECT_GT(l.b, 150);
  EXPECT_LT(l.r, 80);
  // The UI square at the top-left corner (UI y runs down).
  const Rgb u = pixelAt(img, {14, static_cast<float>(kH - 14), 0});
  EXPECT_GT(u.r, 200);
  EXPECT_GT(u.g, 200);
  EXPECT_LT(u.b, 60);
  // The lit capsule is neither black nor the background.
  const Rgb c = pixelAt(img, cam->worldToScreenPoint(lit->transform().position()));
  EXPECT_GT(c.r + c.g + c.b, 150);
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
