// The hero's per-step cost. BM_HeroAnimationMove: one AnimationController::Move
// on flat ground while running (state machine, ground checks and sticking,
// friction, velocities, every animator parameter); the body is settled first.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanRig.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "player/AnimationController.h"
#include "player/SurfaceSensor.h"

namespace {

void BM_HeroAnimationMove(benchmark::State& state) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  auto* ground = world.create("Ground");
  ground->transform().setPosition({0, -0.5f, 0});
  ground->addComponent<vg::BoxCollider>()->size = {500, 1, 500};

  vg::SceneObject* hero = world.create("Hero");
  vg::HumanRig::build(*hero, false);
  auto* body = hero->addComponent<vg::Rigidbody>();
  body->setMass(70.0f);
  body->setFreezeRotation(true);
  auto* capsule = hero->addComponent<vg::CapsuleCollider>();
  capsule->setRadius(0.3f);
  capsule->setHeight(1.8f);
  hero->addComponent<vg::Animator>()->setController("Hero");
  auto* feet = world.create("GroundSensor", hero);
  feet->transform().setLocalPosition({0, 0.1f, 0});
  feet->addComponent<SurfaceSensor>()->CheckingRayLenght = 0.3f;
  auto* controller = hero->addComponent<AnimationController>();
  controller->Initialization();

  AnimationController::Input input;
  input.camMove = {0, 0, 1};
  input.inputMove = {0, 1, 0};
  input.lookPos = {0, 1.5f, 1000};
  for (int i = 0; i < 60; ++i) {  // settle and get running
    controller->Move(input);
    world.fixedSteps(1);
  }
  for (auto _ : state) {
    controller->Move(input);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["onGround"] = controller->OnGround() ? 1.0 : 0.0;
}
BENCHMARK(BM_HeroAnimationMove)->Unit(benchmark::kMicrosecond);

}  // namespace
