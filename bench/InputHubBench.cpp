// Input hub: the once-per-frame refresh of the 19 slots by the game's preset,
// against the bare reads of the same axes and buttons it makes.
#include <benchmark/benchmark.h>

#include "controls_camera/Controls.h"
#include "controls_camera/InputManager.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"

namespace {

using Game::Character::Input::InputManager;
using Game::Character::Input::InputType;
using Game::GlobalComponent::Controls;

const char* const kAxes[] = {"Horizontal_R", "Vertical_R", "Horizontal", "Vertical"};
const char* const kButtons[] = {"Reset",  "Aim", "Fire",  "Crouch",    "Walk", "Jump",
                                "Sprint", "Jab", "Cross", "ShootRope", "Fly",  "Action"};

void feed(vg::Input& in) {
  in.virtualInput().setAxis("Horizontal", 0.4f);
  in.virtualInput().setAxis("Vertical", -0.7f);
  in.virtualInput().setAxis("Horizontal_R", 0.1f);
  in.virtualInput().setButtonDown("Jump");
}

// Baseline: only the reads of the named axes and buttons.
void BM_InputHubBareReads(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world;
  feed(vg::Input::current());
  for (auto _ : state) {
    float sum = 0;
    for (const char* a : kAxes) sum += Controls::GetAxis(a);
    int held = 0;
    for (const char* b : kButtons) held += Controls::GetButton(b);
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(held);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InputHubBareReads);

// The hub's frame: invalidate, third-person preset reads, filter, 17 slot writes.
void BM_InputHubGameUpdate(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world;
  feed(vg::Input::current());
  InputManager* hub = InputManager::Instance();
  for (auto _ : state) {
    hub->GameUpdate();
    benchmark::DoNotOptimize(hub->GetInput(InputType::Move).Valid);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InputHubGameUpdate);

// The hub's frame plus what the hero and the camera read back in a frame.
void BM_InputHubUpdateAndReads(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world;
  feed(vg::Input::current());
  InputManager* hub = InputManager::Instance();
  for (auto _ : state) {
    hub->GameUpdate();
    benchmark::DoNotOptimize(hub->GetInput<vg::Vec2>(InputType::Move, {}));
    benchmark::DoNotOptimize(hub->GetInput<vg::Vec2>(InputType::Rotate, {}));
    benchmark::DoNotOptimize(hub->GetInput<bool>(InputType::Jump, false));
    benchmark::DoNotOptimize(hub->GetInput<bool>(InputType::Aim, false));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InputHubUpdateAndReads);

}  // namespace
