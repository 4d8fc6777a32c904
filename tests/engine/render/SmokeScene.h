#pragma once
// What the windowed smoke tests share: pixel reads of a capture and the small
// lit, fogged test scene they draw.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/testing/TestWorld.h"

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
