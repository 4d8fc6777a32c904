// Fights at city scale: the "Game" scene (physics, the navigation mesh, the
// hero) with 20 NPCs fighting in pairs (gang members against officers, each
// told of the other, none of them able to die) and 20 civilians standing
// quietly out of the fight's alarm range, all taken from the pools in the
// streets by the hero. Each iteration is one frame one physics
// step long (goal < 2 ms); allocs_per_step counts heap allocations per
// iteration after the warm-up, allocs_per_steady_step the same over the steps
// in which no pool made an instance (goal 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCount.h"
#include "bench/GameScene.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestWorld.h"
#include "npc/HumanoidNPC.h"
#include "npc/HumanoidStatusNPC.h"
#include "npc/SmartHumanoidController.h"
#include "player/Player.h"

namespace {

struct Brawl {
  vg::TestWorld world{vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)};
  int fighting = 0;
  int quiet = 0;

  HumanoidNPC* take(const char* kind, vg::Vec3 at) {
    vg::SceneObject* o = PoolManager::Instance().GetFromPool(*world.engine().templates().get(kind),
                                                             at, vg::Quat::identity());
    return o ? o->getComponent<HumanoidNPC>() : nullptr;
  }

  // A street spot near p (the ground under it), or p itself.
  static vg::Vec3 ground(vg::Vec3 p) {
    vg::RaycastHit hit;
    if (vg::Physics::raycast(p + vg::Vec3{0, 30, 0}, vg::Vec3::down(), hit, 60.0f))
      return hit.point + vg::Vec3{0, 0.05f, 0};
    return p;
  }

  // Instances the pools have made so far.
  static long poolsMade() { return PoolManager::Instance().TotalItemsCount; }

  Brawl() {
    vg::log::setLevel(vg::LogLevel::Error);
    loadGameSettled(world.engine());
    world.frames(2);
    const auto* hero = world.engine().findObjectOfType<Player>();
    const vg::Vec3 c = hero ? hero->transform().position() : vg::Vec3::zero();
    // Along the street the hero starts in: pairs 3 m apart, the quiet ones further on.
    for (int i = 0; i < 10; ++i) {
      HumanoidNPC* a =
          take(i % 2 ? "NpcGangGunner" : "NpcGang", ground(c + vg::Vec3{-4, 0, 4.0f * i}));
      HumanoidNPC* b = take("NpcPolice", ground(c + vg::Vec3{-1, 0, 4.0f * i}));
      if (!a || !b) continue;
      // Nobody falls: the fight goes on for every iteration, without bodies and ragdolls
      // going to and from their pools.
      for (HumanoidNPC* n : {a, b}) n->getComponent<HumanoidStatusNPC>()->Immortal = true;
      a->BecomeSmart(b->getComponent<HumanoidStatusNPC>(), true);
      b->BecomeSmart(a->getComponent<HumanoidStatusNPC>(), true);
      fighting += 2;
    }
    // The quiet ones out of the fight's 20 m alarm range: street spots 35 to 60 m off.
    for (int ring = 35; ring <= 60 && quiet < 20; ring += 5)
      for (int k = 0; k < 16 && quiet < 20; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 16.0f;
        const vg::Vec3 p = ground(c + vg::Vec3{ring * std::cos(a), 0, 18.0f + ring * std::sin(a)});
        if (std::fabs(p.y - c.y) > 1.0f ||
            vg::Physics::checkSphere(p + vg::Vec3{0, 1.0f, 0}, 0.6f,
                                     vg::Physics::kDefaultRaycastLayers, vg::QueryTriggers::Ignore))
          continue;
        if (take("NpcCivilian", p)) ++quiet;
      }
    world.seconds(2.0f);  // into the fight
  }
};

void BM_SmartFightStep(benchmark::State& state) {
  Brawl brawl;
  const float step = vg::Time::fixedDeltaTime();
  // Warm-up: targets found, weapons out, paths and lists at their sizes, and the pools grown
  // back to their reserve after the takes (a refill tick every 0.6 s): until five seconds pass
  // without the pools making anything, or a minute of game time.
  for (int second = 0, quiet = 0; second < 90 && quiet < 5; ++second) {
    const long before = brawl.poolsMade();
    brawl.world.frames(50, step);
    quiet = brawl.poolsMade() == before ? quiet + 1 : 0;
  }
  long allocations = 0;
  long steps = 0;
  const long madeBefore = brawl.poolsMade();
  long steady = 0;
  long steadyAllocations = 0;
  for (auto _ : state) {
    const long before = gAllocations;
    const long made = brawl.poolsMade();
    brawl.world.frames(1, step);
    allocations += gAllocations - before;
    ++steps;
    // The city's pools keep making civilians and their brains in the background (a refill
    // tick every 0.6 s): the steps without one show what the frame itself allocates.
    if (brawl.poolsMade() == made) {
      steadyAllocations += gAllocations - before;
      ++steady;
    }
  }
  state.counters["allocs_per_steady_step"] =
      steady ? double(steadyAllocations) / double(steady) : 0.0;
  state.counters["fighting"] = brawl.fighting;
  state.counters["quiet"] = brawl.quiet;
  state.counters["pool_made"] = double(brawl.poolsMade() - madeBefore);
  state.counters["allocs_per_step"] = steps ? double(allocations) / double(steps) : 0.0;
}
BENCHMARK(BM_SmartFightStep)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
