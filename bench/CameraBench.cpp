// One camera frame on foot: the input hub refresh plus the third-person mode
// (frame, physics step and placement) with view collision, among 2,000 static
// blocks. Budget: under 0.1 ms per frame. The bare config blend is the baseline.
#include <benchmark/benchmark.h>

#include <cmath>

#include "controls_camera/CameraCollision.h"
#include "controls_camera/CameraManager.h"
#include "controls_camera/CollisionConfig.h"
#include "controls_camera/InputManager.h"
#include "controls_camera/ThirdPersonCameraMode.h"
#include "controls_camera/ThirdPersonConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"

namespace {

using namespace Game::Character;

constexpr int kBlocks = 2000;
// A 45 x 45 grid, 8 m apart: streets of 5 m between 3 m blocks.
vg::Vec3 blockPos(int i) {
  return {-180.0f + (i % 45) * 8.0f, 2.0f, -180.0f + (i / 45) * 8.0f};
}

struct CameraCity {
  vg::TestWorld w;
  vg::SceneObject* hero = nullptr;
  Modes::ThirdPersonCameraMode* mode = nullptr;
  Input::InputManager* input = nullptr;

  CameraCity() {
    vg::log::setLevel(vg::LogLevel::Error);
    auto* ground = w.add<vg::BoxCollider>("Ground");
    ground->size = {400, 1, 400};
    ground->transform().setPosition({0, -0.5f, 0});
    for (int i = 0; i < kBlocks; ++i) {
      auto* b = w.add<vg::BoxCollider>("Block");
      b->size = {3, 4, 3};
      b->transform().setPosition(blockPos(i));
    }
    hero = w.create("Hero");
    hero->transform().setPosition({4, 0, 4});  // a crossing, blocks on four sides
    vg::SceneObject* rig = w.create("GameCamera");
    vg::SceneObject* tp = w.create("ThirdPerson", rig);
    mode = tp->addComponent<Modes::ThirdPersonCameraMode>();
    tp->addComponent<Config::ThirdPersonConfig>();
    vg::SceneObject* cam = w.create("Camera", rig);
    cam->setActive(false);
    cam->addComponent<vg::Camera>();
    cam->addComponent<Config::CollisionConfig>();
    cam->addComponent<CollisionSystem::CameraCollision>();
    auto* manager = cam->addComponent<CameraManager>();
    manager->ActivateModeOnStart = mode;
    manager->CameraTarget = hero;
    cam->setActive(true);
    w.frames(5);
    input = Input::InputManager::Instance();
  }
};

void BM_CameraFrameThirdPersonCity(benchmark::State& state) {
  CameraCity city;
  float t = 0;
  for (auto _ : state) {
    // The hero circles the crossing so the view sweeps across blocks.
    t += 0.016f;
    city.hero->transform().setPosition({4 + 2 * std::cos(t), 0, 4 + 2 * std::sin(t)});
    city.input->GameUpdate();
    city.mode->GameUpdate();
    city.mode->FixedStepUpdate();
    city.mode->PostUpdate();
  }
}
BENCHMARK(BM_CameraFrameThirdPersonCity);

// Baseline: the parameter-set blend alone (13 parameters, once per frame).
void BM_ConfigBlendOnly(benchmark::State& state) {
  CameraCity city;
  auto* config = city.mode->Configuration();
  bool aim = false;
  int n = 0;
  for (auto _ : state) {
    if (++n % 30 == 0) config->SetCameraMode((aim = !aim) ? "Aim" : "Default");
    config->Update();
  }
}
BENCHMARK(BM_ConfigBlendOnly);

}  // namespace
