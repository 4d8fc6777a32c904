// People in the city: one death with the swap into a flying ragdoll (goal
// < 0.3 ms), and the per-frame steps of 20 quiet NPCs standing in the street
// (goal: no allocation after warm-up; the time per frame is printed too).
#include <benchmark/benchmark.h>

#include <span>
#include <vector>

#include "AllocationCount.h"
#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"
#include "npc/BaseControllerNPC.h"
#include "npc/HumanoidNPC.h"
#include "npc/HumanoidStatusNPC.h"

namespace {

struct Street {
  Street() {
    vg::log::setLevel(vg::LogLevel::Error);
    pool = world.add<PoolManager>("PoolManager");
    auto* ground = world.add<vg::BoxCollider>("Ground");
    ground->size = {400.0f, 1.0f, 400.0f};
    ground->transform().setPosition({0.0f, -0.5f, 0.0f});
    world.frames(1);
  }
  HumanoidNPC* spawn(vg::Vec3 at) {
    vg::SceneObject* o =
        pool->GetFromPool(*world.engine().templates().get("NpcCivilian"), at, vg::Quat::identity());
    return o->getComponent<HumanoidNPC>();
  }
  vg::TestWorld world;
  PoolManager* pool = nullptr;
};

void BM_NpcDeathWithRagdollSwap(benchmark::State& state) {
  Street street;
  // Warm both pools: the body and its ragdoll have been out and back.
  {
    HumanoidNPC* npc = street.spawn({0, 0, 0});
    street.world.frames(2);
    npc->getComponent<HumanoidStatusNPC>()->Die();
    street.world.frames(1);
  }
  // The taken instances with an animator at the root are the ragdolls (the body went back).
  std::vector<vg::Animator*> ragdolls(8);
  for (auto _ : state) {
    state.PauseTiming();
    HumanoidNPC* npc = street.spawn({0, 0, 0});
    HumanoidStatusNPC* status = npc->getComponent<HumanoidStatusNPC>();
    state.ResumeTiming();
    status->OnHit(DamageType::Bullet, nullptr, 1000.0f, {0, 1, 0}, {1, 0, 0}, 0.0f);
    state.PauseTiming();
    const int out = street.pool->GetItemInUse<vg::Animator>(std::span(ragdolls));
    for (int i = 0; i < out; ++i) street.pool->ReturnToPool(&ragdolls[i]->object());
    state.ResumeTiming();
  }
  state.SetLabel("goal < 0.3 ms");
}
BENCHMARK(BM_NpcDeathWithRagdollSwap)->Unit(benchmark::kMicrosecond);

// The NPC components' own steps, a frame and a physics step each, for 20 bodies.
void BM_TwentyQuietNpcsPerFrameSteps(benchmark::State& state) {
  Street street;
  std::vector<HumanoidNPC*> npcs;
  for (int i = 0; i < 20; ++i) npcs.push_back(street.spawn({-40.0f + 4.0f * i, 0, 10}));
  street.world.seconds(3.0f);  // past the first sector and speed checks
  auto step = [&] {
    for (HumanoidNPC* npc : npcs) {
      npc->update();
      npc->fixedUpdate();
      npc->StatusNpc->fixedUpdate();
      if (BaseControllerNPC* brain = npc->CurrentController()) {
        brain->update();
        brain->fixedUpdate();
      }
    }
  };
  for (int i = 0; i < 120; ++i) step();  // warm-up
  const long before = gAllocations;
  long frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  state.counters["allocsPerFrame"] =
      frames ? static_cast<double>(gAllocations - before) / static_cast<double>(frames) : 0.0;
  state.SetLabel("goal: 0 allocations per frame");
}
BENCHMARK(BM_TwentyQuietNpcsPerFrameSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
