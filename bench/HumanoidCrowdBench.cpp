// Humanoids at city scale: the "Game" scene with N copies of the hero template
// standing in the streets around the hero on a grid apart_m metres apart (3: a
// dense crowd whose 2.5 m sensor spheres reach the neighbours; 6: spread out),
// all driven by the same input (a slow circle, so they keep walking instead of
// piling up against walls).
// Each iteration is one fixed step; its time is the game's fixedUpdate calls
// plus the physics step (goals: N = 100 under 2 ms, N = 200 under 4 ms, the
// cost per humanoid at 200 within 1.3x of that at 25). Counters split the step
// (calls_ms, physics_ms, other_ms for the other fixed-step modules) and give
// per_humanoid_us: the step's cost above the N = 0 scene, per humanoid. The city's traffic
// and passers-by are held at none, so that the crowd is all that differs between cases.
// On a shared machine the 200 case moves most with the host's load: run
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true and compare the medians,
// and the minimums (the _min rows: the cost with the least interference). touching_per_humanoid
// gives the contact pairs each humanoid adds: spread out, more of the crowd meets the city's walls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "bench/GameScene.h"
#include "controls_camera/CustomInput.h"
#include "controls_camera/InputManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/TestWorld.h"
#include "npc/BaseNPC.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/PlayerInitializer.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/TrafficManager.h"

namespace CrowdBenchParts {

// Wall time; with VIGIL_BENCH_THREAD_TIME=1 in the environment the thread's CPU time instead,
// steadier on a machine busy with other work.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    static const bool thread = [] {
      const char* e = std::getenv("VIGIL_BENCH_THREAD_TIME");
      return e && e[0] == '1';
    }();
    timespec ts{};
    clock_gettime(thread ? CLOCK_THREAD_CPUTIME_ID : CLOCK_MONOTONIC, &ts);
    return time_point(duration(int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec));
  }
};

// Where the fixed step is at: the first fixedUpdate call, the end of the calls,
// the end of physics, the end of the step's modules.
struct StepMarks {
  Clock::time_point start, callsEnd, physicsEnd, end;
};
inline StepMarks gMarks;

// Runs first in every fixed step: stamps the start and sets the input the bodies read.
class StepStart : public vg::Component {
  VG_TYPE(StepStart)
 public:
  std::function<void()> steer;
  void fixedUpdate() override {
    gMarks.start = Clock::now();
    if (steer) steer();
  }
};

// A module that stamps one mark when its turn in the fixed step comes.
class Mark : public vg::EngineModule {
 public:
  Mark(int order, Clock::time_point StepMarks::*field) : order_(order), field_(field) {}
  int order() const override { return order_; }
  void fixedStep(float) override { gMarks.*field_ = Clock::now(); }

 private:
  int order_;
  Clock::time_point StepMarks::*field_;
};

}  // namespace CrowdBenchParts

void CrowdBenchParts::StepStart::describe(vg::TypeBuilder<StepStart>& b) {
  b.executionOrder(-1000000);
}
VG_REGISTER(CrowdBenchParts::StepStart, "Bench.CrowdStepStart")

namespace {

using namespace CrowdBenchParts;
using Game::Character::Input::InputType;

double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

struct Crowd {
  vg::TestWorld world{vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)};
  Mark callsEnd{-1000, &StepMarks::callsEnd};    // modules run after every fixedUpdate call
  Mark physicsEnd{-99, &StepMarks::physicsEnd};  // the physics world runs at -100
  Mark end{1000000, &StepMarks::end};
  Game::Character::Input::InputManager* input = nullptr;
  std::vector<Player*> walkers;
  int found = 0;

  Crowd(int count, float spacing) {
    vg::log::setLevel(vg::LogLevel::Error);
    loadGameSettled(world.engine());
    // Only the crowd changes from run to run: no traffic or passers-by (their spawns are
    // random in time, and moved the N = 0 cost by half between runs), and the pools full.
    if (Game::Traffic::TrafficManager::Exists()) {
      auto& traffic = Game::Traffic::TrafficManager::Instance();
      traffic.SetMaxCountVehicles(0);
      traffic.SetMaxCountPedestrians(0);
      returnTraffic(traffic, true);
    }
    settlePools(world.engine());
    world.frames(2);
    // Every copy armed like the hero: the weapon pools hold 100 taken at once otherwise.
    if (PoolManager::Exists())
      for (const char* weapon :
           {"Fists", "Bat", "Pistol", "Shotgun", "RocketLauncher", "GrenadeLauncher", "FireLauncher"})
        PoolManager::Instance().SetMaximumCount(weapon, count + 10);
    auto* hero = world.engine().findObjectOfType<Player>();
    const vg::Vec3 centre = hero ? hero->transform().position() : vg::Vec3::zero();
    // Street spots on a grid spiralling out from the hero, with room for a body.
    std::vector<vg::Vec3> spots;
    for (int ring = 1; ring < 40 && int(spots.size()) < count; ++ring)
      for (int i = -ring; i <= ring && int(spots.size()) < count; ++i)
        for (int j = -ring; j <= ring && int(spots.size()) < count; ++j) {
          if (std::abs(i) != ring && std::abs(j) != ring) continue;
          const vg::Vec3 from = centre + vg::Vec3{spacing * i, 60.0f, spacing * j};
          vg::RaycastHit hit;
          if (!vg::Physics::raycast(from, vg::Vec3::down(), hit, 120.0f) ||
              std::fabs(hit.point.y - centre.y) > 1.0f)
            continue;
          if (vg::Physics::checkSphere(hit.point + vg::Vec3{0, 1.0f, 0}, 0.6f,
                                       vg::Physics::kDefaultRaycastLayers,
                                       vg::QueryTriggers::Ignore))
            continue;
          spots.push_back(hit.point + vg::Vec3{0, 0.05f, 0});
        }
    found = int(spots.size());
    const vg::SceneObject* hero_template = world.engine().templates().get("Hero");
    for (const vg::Vec3& p : spots) {
      vg::SceneObject* o = world.engine().instantiate(*hero_template, p, vg::Quat::identity());
      // As the player manager readies the hero: animation, weapons, stats and sensors.
      if (auto* init = o->getComponent<PlayerInitializer>()) init->Initialaize();
      if (auto* player = o->getComponent<Player>()) walkers.push_back(player);
    }
    input = Game::Character::Input::InputManager::Instance();
    input->object().addComponent<Game::Character::Input::CustomInput>();
    input->InputPreset = Game::Character::Input::InputPreset::Custom;
    auto* first = world.engine().scenes().activeScene()->createObject("CrowdStepStart");
    first->addComponent<StepStart>()->steer = [this] { steer(); };
    world.engine().addModule(&callsEnd);
    world.engine().addModule(&physicsEnd);
    world.engine().addModule(&end);
    world.seconds(1.0f);  // under way
  }
  ~Crowd() {
    world.engine().removeModule(&callsEnd);
    world.engine().removeModule(&physicsEnd);
    world.engine().removeModule(&end);
  }

  // The stick goes round once every 20 s: the bodies walk circles where they stand. Set in the
  // step itself, ahead of the bodies: the touch controls rewrite it every frame.
  void steer() {
    const float a = float(vg::Time::time()) * 0.3f;
    auto& move = input->GetInput(InputType::Move);
    move.Value = vg::Vec2{std::sin(a), std::cos(a)};
    move.Valid = true;
  }

  // One fixed step, its parts in seconds.
  void step(double& calls, double& physics, double& other) {
    world.fixedSteps(1);
    calls = seconds(gMarks.start, gMarks.callsEnd);
    physics = seconds(gMarks.callsEnd, gMarks.physicsEnd);
    other = seconds(gMarks.physicsEnd, gMarks.end);
  }
};

// Steps measured in every case, the baseline's included.
constexpr int kSteps = 500;

int touchingPairs(Crowd& crowd) {
  return crowd.world.engine().service<vg::PhysicsWorld>().touchingPairCount();
}

// The scene with no extra humanoids, per step: its cost (calls + physics) and its pairs in
// contact, for the per-humanoid figures; measured once per process, over as many steps as a case.
struct Baseline {
  double cost = 0;
  double touching = 0;
};
const Baseline& baseline() {
  static const Baseline base = [] {
    Crowd crowd(0, 3.0f);
    Baseline b;
    double calls = 0, physics = 0, other = 0;
    for (int i = 0; i < kSteps; ++i) {
      crowd.step(calls, physics, other);
      b.cost += calls + physics;
      b.touching += touchingPairs(crowd);
    }
    b.cost /= kSteps;
    b.touching /= kSteps;
    return b;
  }();
  return base;
}

void BM_HumanoidCrowdInCity(benchmark::State& state) {
  const int n = int(state.range(0));
  const float spacing = float(state.range(1));
  const Baseline base = n > 0 ? baseline() : Baseline{};
  Crowd crowd(n, spacing);
  if (crowd.found < n) {
    state.SkipWithError("not enough street spots around the hero");
    return;
  }
  std::vector<vg::Vec3> startAt;
  for (Player* p : crowd.walkers) startAt.push_back(p->transform().position());
  double sumCalls = 0, sumPhysics = 0, sumOther = 0, sumTouching = 0;
  for (auto _ : state) {
    double calls, physics, other;
    crowd.step(calls, physics, other);
    state.SetIterationTime(calls + physics);
    sumCalls += calls;
    sumPhysics += physics;
    sumOther += other;
    sumTouching += touchingPairs(crowd);
  }
  const double steps = double(state.iterations());
  state.counters["calls_ms"] = sumCalls / steps * 1e3;
  state.counters["physics_ms"] = sumPhysics / steps * 1e3;
  state.counters["other_ms"] = sumOther / steps * 1e3;
  if (n > 0) {
    state.counters["per_humanoid_us"] = ((sumCalls + sumPhysics) / steps - base.cost) / n * 1e6;
    // Where the crowd stands matters too: a humanoid against a wall or a kerb has more contacts.
    state.counters["touching_per_humanoid"] = (sumTouching / steps - base.touching) / n;
  }
  double moved = 0;
  for (size_t i = 0; i < crowd.walkers.size(); ++i)
    moved += double(vg::distance(startAt[i], crowd.walkers[i]->transform().position()));
  if (n > 0) state.counters["moved_m"] = moved / n;  // straight-line, mean
  int grounded = 0;
  for (Player* p : crowd.walkers)
    if (auto* anim = p->getComponent<AnimationController>()) grounded += anim->OnGround() ? 1 : 0;
  state.counters["onGround"] = grounded;
  state.SetLabel(n >= 200 ? "goal < 4 ms" : n >= 100 ? "goal < 2 ms" : "");
}
// A fixed 500 steps (10 s of walking) after one second under way: runs compare.
BENCHMARK(BM_HumanoidCrowdInCity)
    ->ArgNames({"n", "apart_m"})
    ->ArgsProduct({{0, 25, 50, 100, 200}, {3}})
    ->ArgsProduct({{25, 100, 200}, {6}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kSteps)
    ->ComputeStatistics("min", [](const std::vector<double>& v) {
      return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
    });

}  // namespace
