// The car's costs: one CarController step (four wheels, gears, pitch, brakes,
// stabilisation) without stepping the physics world; the own steps of 20 parked
// cars (on their substrate boxes, wheels off); and one whole fixed step of the
// demo city with the hero's car driving among 20 parked cars.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCount.h"
#include "bench/GameScene.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "player/Player.h"
#include "vehicles/CarController.h"
#include "vehicles/DrivableCar.h"

namespace {

using Game::Vehicle::CarController;
using Game::Vehicle::DrivableCar;

// Returns null for an unknown template, for a pool that hands out nothing, and for an object
// without a DrivableCar, so a caller has to test the result before using the car.
DrivableCar* takeCar(PoolManager& pool, vg::Engine& engine, const char* kind, vg::Vec3 at,
                     vg::Quat rotation = vg::Quat::identity()) {
  vg::SceneObject* t = engine.templates().get(kind);
  vg::SceneObject* o = t ? pool.GetFromPool(*t, at, rotation) : nullptr;
  return o ? o->getComponent<DrivableCar>() : nullptr;
}

// A bare world with a pool and a road, for timing cars without the city. The road box is 1 high
// and centred at y = -0.5, which puts its top at y = 0; the cars are taken at 0.05, just above it.
struct SmallWorld {
  vg::TestWorld world{vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)};
  PoolManager* pool = nullptr;
  SmallWorld() {
    vg::log::setLevel(vg::LogLevel::Error);
    pool = world.add<PoolManager>("PoolManager");
    auto* road = world.create("Road");
    road->setLayer(vg::layers::nameToLayer("Terrain"));
    road->transform().setPosition({0, -0.5f, 0});
    road->addComponent<vg::BoxCollider>()->size = {600, 1, 600};
  }
};

void BM_CarControllerStep(benchmark::State& state) {
  SmallWorld w;
  DrivableCar* car = takeCar(*w.pool, w.world.engine(), "MiniCar", {0, 0.05f, 0});
  if (!car) {
    state.SkipWithError("no MiniCar template");
    return;
  }
  // Lets the car come to rest on the road before it is driven.
  w.world.fixedSteps(30);
  car->Drive(nullptr);
  auto* c = dynamic_cast<CarController*>(car->Controller());
  // Stands in for the player's keys: full throttle with some steering, held through the warm-up
  // and the timed loop.
  vg::Input::current().setAxisOverride("Vertical", 1.0f);
  vg::Input::current().setAxisOverride("Horizontal", 0.3f);
  w.world.fixedSteps(100);  // rolling, in gear
  // One step outside the count, so that anything allocated only by the first direct call does not
  // show up as a cost per step.
  c->fixedUpdate();
  const long before = gAllocations;
  for (auto _ : state) {
    c->fixedUpdate();
    benchmark::ClobberMemory();
  }
  // This benchmark sets no iteration count, so the library picks it and the total has to be
  // divided by the number actually run.
  state.counters["allocs/step"] =
      static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
  state.counters["gear"] = c->CurrentGear();
  // The overrides are set on the current input and would otherwise stay in force after the
  // measurement.
  vg::Input::current().clearAxisOverride("Vertical");
  vg::Input::current().clearAxisOverride("Horizontal");
}
BENCHMARK(BM_CarControllerStep)->Unit(benchmark::kMicrosecond);

void BM_ParkedCarsOwnSteps(benchmark::State& state) {
  SmallWorld w;
  std::vector<DrivableCar*> cars;
  // Every third car is a van: i = 0, 3, up to 18 gives 7 vans and 13 MiniCars. They stand 10 m
  // apart from x = -100 to x = 90, well inside the road's 300 m to either side.
  for (int i = 0; i < 20; ++i)
    if (DrivableCar* car = takeCar(*w.pool, w.world.engine(), i % 3 ? "MiniCar" : "Van",
                                   {-100.0f + 10.0f * static_cast<float>(i), 0.05f, 20}))
      cars.push_back(car);
  // The time is reported for 20 cars, so a shorter row is skipped rather than measured.
  if (cars.size() != 20) {
    state.SkipWithError("no car templates");
    return;
  }
  w.world.fixedSteps(50);
  const long before = gAllocations;
  for (auto _ : state) {
    // Called directly, so neither the physics nor other components' steps are in the time.
    for (DrivableCar* car : cars) car->fixedUpdate();
    benchmark::ClobberMemory();
  }
  state.counters["allocs/step"] =
      static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations());
  state.SetLabel("20 cars, DrivableVehicle steps only");
}
BENCHMARK(BM_ParkedCarsOwnSteps)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepCityCars(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  loadGameSettled(world.engine());
  world.frames(2);
  auto* hero = world.engine().findObjectOfType<Player>();
  if (!hero || !PoolManager::Exists()) {
    state.SkipWithError("the Game scene has no hero or pool");
    return;
  }
  PoolManager& pool = PoolManager::Instance();
  const vg::Vec3 start = hero->transform().position();
  DrivableCar* driven = takeCar(pool, world.engine(), "MiniCar", {-2.0f, 0.05f, start.z},
                                vg::Quat::euler(0, 180, 0));  // south, down a free lane
  if (!driven) {
    state.SkipWithError("no MiniCar template");
    return;
  }
  // The vector is given its 64 elements up front as room for the cars in use. The driven car is
  // among those, hence the minus one.
  std::vector<DrivableCar*> taken(64);
  int parked = pool.GetItemInUse<DrivableCar>(taken) - 1;
  // Tops the scene's own cars up to 20. With 12 already parked, i runs from 0 to 7 and the new
  // ones stand from 40 to 89 m up the street. The driven car heads the other way, so they are
  // behind it and out of its path.
  for (int i = 0; parked < 20; ++i, ++parked)
    takeCar(pool, world.engine(), i % 2 ? "Van" : "MiniCar",
            {-2.0f, 0.05f, start.z + 40.0f + 7.0f * static_cast<float>(i)});
  world.fixedSteps(20);
  // The car is handed to the hero only after it has settled, and the throttle then brings it up to
  // speed before timing starts.
  driven->Drive(hero);
  vg::Input::current().setAxisOverride("Vertical", 0.6f);
  world.fixedSteps(150);  // up to speed
  auto* c = dynamic_cast<CarController*>(driven->Controller());
  auto& physics = world.engine().service<vg::PhysicsWorld>();
  // The physics step with the driving car's own step, so it keeps its speed.
  for (auto _ : state) {
    // The physics service steps bodies only, so the controller is stepped by hand; with another
    // kind of controller, the physics runs alone.
    if (c) c->fixedUpdate();
    physics.fixedStep(0.02f);
  }
  vg::Input::current().clearAxisOverride("Vertical");
  state.counters["parked"] = parked;
  // Read after the loop, so it shows whether the car was still moving when the measurement ended.
  state.counters["kmh"] = driven->Speed();
  state.SetLabel("demo city, the hero's car driving, 20 parked cars");
}
// 300 steps of 0.02 s keep the timed drive to six seconds of game time, over the same stretch of
// street on each run.
BENCHMARK(BM_PhysicsStepCityCars)->Unit(benchmark::kMillisecond)->Iterations(300);

// The same scene, one whole engine frame of one fixed step (every component's step too).
void BM_FrameCityCars(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  loadGameSettled(world.engine());
  world.frames(2);
  auto* hero = world.engine().findObjectOfType<Player>();
  if (!hero || !PoolManager::Exists()) {
    state.SkipWithError("the Game scene has no hero or pool");
    return;
  }
  const vg::Vec3 start = hero->transform().position();
  // Unlike the benchmark above, this one adds no parked cars, so the two times differ by more than
  // the component steps.
  DrivableCar* driven = takeCar(PoolManager::Instance(), world.engine(), "MiniCar", {-2.0f, 0.05f, start.z},
                                vg::Quat::euler(0, 180, 0));
  if (!driven) {
    state.SkipWithError("no MiniCar template");
    return;
  }
  world.fixedSteps(20);
  driven->Drive(hero);
  vg::Input::current().setAxisOverride("Vertical", 0.6f);
  world.fixedSteps(150);
  // The engine steps the car's controller itself here, so there is no separate fixedUpdate call.
  for (auto _ : state) world.fixedSteps(1);
  vg::Input::current().clearAxisOverride("Vertical");
  state.counters["kmh"] = driven->Speed();
}
BENCHMARK(BM_FrameCityCars)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
