#pragma once
// What the windowed smoke tests share: pixel reads of a capture and the small
// lit, fogged test scene they draw.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Textures.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UiDrawList.h"

namespace smoke {

struct Rgb {
  int r, g, b;
};

// Image rows run top first; x, y from the top left.
inline Rgb pixel(const vg::Image& img, int x, int y) {
  const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
  return {p[0], p[1], p[2]};
}
// A point through the camera (screen y runs up).
inline Rgb pixelAt(const vg::Image& img, vg::Vec3 screen) {
  return pixel(img, static_cast<int>(screen.x), img.height - 1 - static_cast<int>(screen.y));
}

inline vg::MeshRenderer* shape(vg::TestWorld& world, vg::PrimitiveType type, vg::Vec3 at,
                               vg::Color c, const char* shader = "Standard") {
  auto* r = world.add<vg::MeshRenderer>("Shape");
  r->setMesh(vg::Mesh::primitive(type));
  auto m = std::make_shared<vg::Material>(vg::Shader::find(shader));
  m->setColor(c);
  r->setSharedMaterial(m);
  r->transform().setPosition(at);
  return r;
}

// The main camera looking at the origin from the south, the sun and linear fog.
inline vg::Camera* cameraSunAndFog(vg::TestWorld& world) {
  auto* cam = world.add<vg::Camera>("Main Camera");
  cam->object().setTag("MainCamera");
  cam->transform().setPosition({0, 3, -10});
  cam->transform().lookAt({0, 0, 0});
  auto* sun = world.add<vg::Light>("Sun");
  sun->transform().setRotation(vg::Quat::euler(50, -30, 0));
  auto& rs = vg::RenderSettings::get();
  rs.fog = true;
  rs.fogColor = {0.7f, 0.7f, 0.75f, 1};
  rs.fogStartDistance = 15;
  rs.fogEndDistance = 60;
  return cam;
}

// The shared test scene: two unlit shapes, a lit capsule on a ground plane, a
// blue line, a particle burst and a checker sprite, seen by the main camera.
struct Scene {
  vg::Camera* cam = nullptr;
  vg::MeshRenderer* red = nullptr;
  vg::MeshRenderer* green = nullptr;
  vg::MeshRenderer* lit = nullptr;
};
inline Scene buildScene(vg::TestWorld& world) {
  Scene s;
  s.cam = cameraSunAndFog(world);
  s.red = shape(world, vg::PrimitiveType::Box, {-2.5f, 0.5f, 0}, vg::Color::red(), "Unlit/Color");
  s.green =
      shape(world, vg::PrimitiveType::Sphere, {2.5f, 0.5f, 0}, vg::Color::green(), "Unlit/Color");
  s.lit = shape(world, vg::PrimitiveType::Capsule, {0, 1, 2}, vg::Color::white());
  shape(world, vg::PrimitiveType::Plane, {0, 0, 0}, vg::Color::gray())
      ->transform()
      .setLocalScale({3, 1, 3});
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
  return s;
}

// A yellow UI square near the top-left corner (UI y runs down).
inline vg::UiDrawList uiSquare() {
  vg::UiDrawList ui;
  ui.vertices = {{4, 4, 0, 0, 0xFF00FFFFu},
                 {24, 4, 0, 0, 0xFF00FFFFu},
                 {24, 24, 0, 0, 0xFF00FFFFu},
                 {4, 24, 0, 0, 0xFF00FFFFu}};
  ui.indices = {0, 1, 2, 0, 2, 3};
  ui.commands = {{nullptr, 0, 6}};
  return ui;
}

// Each object of the scene and the UI square is drawn where the camera says it is.
inline void expectSceneColours(const vg::Image& img, const Scene& s) {
  const Rgb r = pixelAt(img, s.cam->worldToScreenPoint(s.red->transform().position()));
  EXPECT_GT(r.r, 200);
  EXPECT_LT(r.g, 60);
  const Rgb g = pixelAt(img, s.cam->worldToScreenPoint(s.green->transform().position()));
  EXPECT_GT(g.g, 200);
  EXPECT_LT(g.r, 60);
  const Rgb l = pixelAt(img, s.cam->worldToScreenPoint({0, 2.5f, 0}));
  EXPECT_GT(l.b, 150);
  EXPECT_LT(l.r, 80);
  // The lit capsule is neither black nor the background.
  const Rgb c = pixelAt(img, s.cam->worldToScreenPoint(s.lit->transform().position()));
  EXPECT_GT(c.r + c.g + c.b, 150);
  const Rgb u = pixel(img, 14, 14);
  EXPECT_GT(u.r, 200);
  EXPECT_GT(u.g, 200);
  EXPECT_LT(u.b, 60);
}

// Runs one test of this binary again in a child under Xvfb, with a real window
// required. ran: the child got as far as opening its window.
struct XvfbRun {
  bool ran = false;
  int exitCode = -1;
  int status = 0;
};
inline XvfbRun rerunUnderXvfb(const std::string& name, const std::string& gtestFilter) {
  XvfbRun out;
  const std::string marker =
      (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))).string();
  std::filesystem::remove(marker);
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return out;
  const std::string cmd =
      "env SDL_VIDEODRIVER=x11 VIGIL_SMOKE_REQUIRE_WINDOW=1 VIGIL_SMOKE_MARKER=" + marker +
      " xvfb-run -a -s '-screen 0 1280x720x24' '" + std::string(self, static_cast<size_t>(n)) +
      "' --gtest_filter=" + gtestFilter + " >/dev/null 2>&1";
  out.status = std::system(cmd.c_str());
  out.ran = std::filesystem::exists(marker);
  out.exitCode = WEXITSTATUS(out.status);
  std::filesystem::remove(marker);
  return out;
}

}  // namespace smoke
