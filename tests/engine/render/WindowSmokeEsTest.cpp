// The phone's path on this machine: a window forced onto an OpenGL ES 3.0
// context (Mesa, capped at ES 3.0), the scene, an image effect, the UI and an
// ImGui window drawn through ImGui's OpenGL ES 3 backend. Under ctest the SDL
// offscreen driver (EGL); once more under Xvfb (GLX's ES profile) when Xvfb
// can start. No context: skipped, never passed.
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugGui.h"
#include "engine/render/ImGuiGl.h"
#include "engine/render/ImageEffect.h"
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
// The ImGui window, in screen pixels from the top left, with a body colour
// nothing else in the scene has.
constexpr float kGuiX = 16, kGuiY = 120, kGuiW = 140, kGuiH = 90;
const ImVec4 kGuiBody(1.0f, 0.5f, 0.0f, 1.0f);

class EsSmokePanel : public vg::Component {
  VG_TYPE(EsSmokePanel)
 public:
  void update() override {
    if (!vg::DebugGui::active()) return;
    ImGui::SetNextWindowPos(ImVec2(kGuiX, kGuiY));
    ImGui::SetNextWindowSize(ImVec2(kGuiW, kGuiH));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, kGuiBody);
    ImGui::Begin("ES");
    ImGui::Text("WWWWWWWWWW");
    ImGui::Text("WWWWWWWWWW");
    ImGui::End();
    ImGui::PopStyleColor();
  }
};
void EsSmokePanel::describe(vg::TypeBuilder<EsSmokePanel>&) {}
VG_REGISTER(EsSmokePanel, "EsSmokePanel")

bool isGuiBody(Rgb c) {
  return c.r > 230 && c.g > 105 && c.g < 150 && c.b < 25;
}

std::string glErrors() {
  std::string out;
  for (GLenum e = glGetError(), n = 0; e != GL_NO_ERROR && n < 16; e = glGetError(), ++n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, " 0x%04x", e);
    out += buf;
  }
  return out;
}

// Without its ES build (sources missing at configure time) ImGui draws
// through the desktop backend, whose glPolygonMode an ES context refuses.
constexpr const char* kNoEsBackend =
    "built without ImGui's OpenGL ES 3 backend (see cmake/ImGuiBackends.cmake)";

TEST(WindowSmokeEs, DrawsTheSceneAndAnImGuiWindowOnAnEs3Context) {
  if (!vg::imgui_gl::kHasEs3) GTEST_SKIP() << kNoEsBackend;
  const bool required = std::getenv("VIGIL_SMOKE_REQUIRE_WINDOW") != nullptr;
  // Mesa hands out ES 3.2 for an ES 3.0 request; cap it so 3.1+ calls fail here as on an ES 3.0
  // phone.
  setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
  vg::TestWorld world;
  auto& window = world.engine().service<vg::Window>();
  window.requireGles(true);
  if (!window.open(kW, kH, "render smoke (ES)")) {
    if (required) FAIL() << "window with an ES 3.0 context did not open";
    GTEST_SKIP() << "no window or OpenGL ES 3.0 context here";
  }
  if (const char* marker = std::getenv("VIGIL_SMOKE_MARKER")) std::ofstream(marker) << "ran";
  ASSERT_TRUE(window.gles());
  ASSERT_FALSE(epoxy_is_desktop_gl());
  EXPECT_GE(epoxy_gl_version(), 30) << reinterpret_cast<const char*>(glGetString(GL_VERSION));
  std::cout << "context: " << glGetString(GL_VERSION) << " / " << glGetString(GL_RENDERER) << "\n";

  auto& renderer = world.engine().service<vg::Renderer>();
  auto& gui = world.engine().service<vg::DebugGui>();
  ASSERT_TRUE(gui.windowed());
  EXPECT_TRUE(gui.glesBackend());

  const smoke::Scene scene = smoke::buildScene(world);
  vg::Camera* cam = scene.cam;
  vg::MeshRenderer* red = scene.red;
  // A full-screen pass (ping-pong framebuffers, blits) that leaves the colours as they are.
  auto* effect = cam->object().addComponent<vg::ImageEffect>();
  effect->material = std::make_shared<vg::Material>(vg::Shader::find("PostEffect/Tint"));
  effect->material->setFloat("_Progress", 0.0f);
  // An inset camera in the top right quarter looks at empty sky over a dark
  // blue clear, through the crosshatch pass: hatch strokes and paper.
  auto* inset = world.add<vg::Camera>("Inset Camera");
  inset->depth = 1;
  inset->clearFlags = vg::CameraClearFlags::SolidColor;
  inset->backgroundColor = {0, 0, 0.5f, 1};
  inset->viewportRect = {0.75f, 0.75f, 0.25f, 0.25f};
  inset->transform().setPosition({0, 50, 0});
  inset->transform().lookAt({0, 100, 1});
  inset->object().addComponent<vg::ImageEffect>()->material =
      std::make_shared<vg::Material>(vg::Shader::find("PostEffect/Drawing_Crosshatch"));

  const vg::UiDrawList ui = smoke::uiSquare();
  world.add<EsSmokePanel>("Panel");
  glGetError();  // start from a clean error flag
  for (int i = 0; i < 3; ++i) {
    renderer.submitUi(ui);
    world.engine().frame(1.0f / 60.0f);
  }
  EXPECT_FALSE(renderer.isNull());
  EXPECT_GE(renderer.stats().batches, 6);

  vg::Image img;
  ASSERT_TRUE(renderer.capture(img, 1));
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  // The windowed frames, the capture and both ImGui draws raised no GL error.
  EXPECT_EQ(glErrors(), "");
  const std::string shot =
      (std::filesystem::temp_directory_path() / "vigil-render-smoke-es.png").string();
  ASSERT_TRUE(vg::textures::writePng(img, shot));
  std::cout << "screenshot: " << shot << "\n";
  // Every shader compiled and linked under GLSL ES 3.00, every framebuffer complete.
  for (const vg::LogEntry& e : world.log().entries())
    EXPECT_NE(e.level, vg::LogLevel::Error) << e.message;

  smoke::expectSceneColours(img, scene);

  int strokes = 0, paper = 0;
  for (int y = 4; y < kH / 4 - 4; ++y)
    for (int x = 3 * kW / 4 + 4; x < kW - 4; ++x) {
      const Rgb p = pixel(img, x, y);
      strokes += std::abs(p.r - 31) < 12 && std::abs(p.b - 31) < 12;
      paper += p.b > 180 && p.r > 140 && p.r < 195;
    }
  const int insetArea = (kW / 4 - 8) * (kH / 4 - 8);
  EXPECT_GT(strokes, insetArea / 10) << "no crosshatch strokes in the inset camera";
  EXPECT_GT(paper, insetArea / 10) << "no crosshatch paper in the inset camera";

  // Where the ImGui window is: its body colour fills most of it, and the text
  // (the font atlas the backend uploaded) breaks it up in the text lines.
  int body = 0, total = 0, text = 0;
  for (int y = static_cast<int>(kGuiY) + 24; y < static_cast<int>(kGuiY + kGuiH) - 4; ++y)
    for (int x = static_cast<int>(kGuiX) + 4; x < static_cast<int>(kGuiX + kGuiW) - 4; ++x, ++total)
      body += isGuiBody(pixel(img, x, y));
  for (int y = static_cast<int>(kGuiY) + 22; y < static_cast<int>(kGuiY) + 54; ++y)
    for (int x = static_cast<int>(kGuiX) + 8; x < static_cast<int>(kGuiX) + 80; ++x) {
      const Rgb p = pixel(img, x, y);
      text += p.r > 200 && p.g > 200 && p.b > 200;
    }
  EXPECT_GT(body, total / 2) << "the ImGui window's body is missing";
  EXPECT_GT(text, 60) << "the ImGui window's text is missing";
  // Outside it, no body colour: the window is where it was put.
  EXPECT_FALSE(
      isGuiBody(pixel(img, static_cast<int>(kGuiX + kGuiW) + 10, static_cast<int>(kGuiY) + 40)));

  // At twice the size (an offscreen target and a scaled ImGui) the window scales with the picture.
  vg::Image big;
  ASSERT_TRUE(renderer.capture(big, 2));
  ASSERT_EQ(big.width, 2 * kW);
  EXPECT_TRUE(isGuiBody(pixel(big, static_cast<int>(2 * (kGuiX + kGuiW)) - 20,
                              static_cast<int>(2 * (kGuiY + kGuiH)) - 20)));
  EXPECT_GT(pixelAt(big, cam->worldToScreenPoint(red->transform().position()) * 2.0f).r, 200);
  EXPECT_EQ(glErrors(), "");
}

TEST(WindowSmokeEs, SameSceneUnderXvfb) {
  if (!vg::imgui_gl::kHasEs3) GTEST_SKIP() << kNoEsBackend;
  if (std::getenv("VIGIL_SMOKE_REQUIRE_WINDOW")) GTEST_SKIP() << "already the child run";
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run is not installed";
  const smoke::XvfbRun run = smoke::rerunUnderXvfb(
      "vigil-xvfb-es", "WindowSmokeEs.DrawsTheSceneAndAnImGuiWindowOnAnEs3Context");
  if (!run.ran) GTEST_SKIP() << "Xvfb could not start (status " << run.status << ")";
  EXPECT_EQ(run.exitCode, 0) << "the ES run failed under Xvfb";
}

}  // namespace
