// The hero's per-step cost where the game has it: the "Game" scene's hero
// running along a street of the demo city. BM_HeroAnimationMove is one
// AnimationController::Move (state machine, ground checks and sticking against
// the city's geometry, friction, velocities, every animator parameter), the
// hero first brought up to speed by the same calls, one per step.
#include <benchmark/benchmark.h>

#include "bench/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "player/AnimationController.h"
#include "player/Player.h"

namespace {

void BM_HeroAnimationMove(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  loadGameSettled(world.engine());
  world.frames(2);
  auto* hero = world.engine().findObjectOfType<Player>();
  auto* controller = hero ? hero->getComponent<AnimationController>() : nullptr;
  if (!controller) {
    state.SkipWithError("the Game scene has no hero");
    return;
  }
  hero->Remote = true;  // steered from here, not by the hero's own input step

  AnimationController::Input input;
  input.camMove = {0, 0, 1};
  input.inputMove = {0, 1, 0};
  for (int i = 0; i < 60; ++i) {  // settle and get running
    input.lookPos = hero->transform().position() + vg::Vec3{0, 1.5f, 1000};
    controller->Move(input);
    world.fixedSteps(1);
  }
  for (auto _ : state) {
    controller->Move(input);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["onGround"] = controller->OnGround() ? 1.0 : 0.0;
  state.SetLabel("in the demo city");
}
BENCHMARK(BM_HeroAnimationMove)->Unit(benchmark::kMicrosecond);

}  // namespace
