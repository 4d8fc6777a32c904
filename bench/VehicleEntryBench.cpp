// Getting into a vehicle and out again in the "Game" scene: one instant
// get-in (seat status from the pool, parenting, seat skeleton) and one get-out
// by the door, after a first round that fills the seat-status pool. Reports
// the scene objects and heap allocations each round makes (the frame that
// ends the exit runs untimed between rounds).
#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "bench/GameScene.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "player/IDrivableVehicle.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"

namespace EntryBench {
// A parked stand-in car: enterable, door point beside it, no clips.
class ParkedCar : public vg::Component, public IDrivableVehicle {
  VG_TYPE(ParkedCar)
 public:
  Game::Vehicle::VehicleType GetVehicleType() const override {
    return Game::Vehicle::VehicleType::Car;
  }
  vg::SceneObject* VehicleObject() override { return &object(); }
  bool IsAbleToEnter() override { return true; }
  vg::Vec3 GetExitPosition(bool left) override {
    return transform().position() + transform().right() * (left ? -2.0f : 2.0f);
  }
  bool IsDoorBlockedOffset(uint32_t, vg::SceneObject*, vg::Vec3& offset, bool) override {
    offset = transform().right() * -2.0f;
    return false;
  }
  HitEntity* GetCurrentDriver() override { return driver_; }
  void SetCurrentDriver(HitEntity* d) override { driver_ = d; }

 private:
  HitEntity* driver_ = nullptr;
};
}  // namespace EntryBench

void EntryBench::ParkedCar::describe(vg::TypeBuilder<ParkedCar>&) {}
VG_REGISTER(EntryBench::ParkedCar, "Bench.EntryParkedCar")

namespace {

void BM_VehicleGetInAndOut(benchmark::State& state) {
  vg::log::setLevel(vg::LogLevel::Error);
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  loadGameSettled(world.engine());
  world.frames(2);
  auto* hero = world.engine().findObjectOfType<Player>();
  auto* manager = PlayerInteractionsManager::Instance();
  vg::Scene* scene = world.engine().scenes().activeScene();
  if (!hero || !manager || !scene) {
    state.SkipWithError("the Game scene has no hero or vehicle interaction");
    return;
  }
  vg::SceneObject* carObject = scene->createObject("BenchCar");
  carObject->transform().setPosition(hero->transform().position() + vg::Vec3{3.0f, 0.0f, 0.0f});
  auto* car = carObject->addComponent<EntryBench::ParkedCar>();
  auto getInAndOut = [&] {
    manager->InstantEnterVehicle(*car, false);
    manager->MovePlayerToVehicle = false;  // the blend to the seat point runs over frames
    manager->GetOutFromVehicle(false);
  };
  getInAndOut();  // fills the seat-status pool
  world.frames(3);
  long allocations = 0;
  double objectsCreated = 0.0;
  for (auto _ : state) {
    const double objectsBefore = static_cast<double>(scene->objectCount());
    const long before = gAllocations;
    getInAndOut();
    allocations += gAllocations - before;
    objectsCreated += static_cast<double>(scene->objectCount()) - objectsBefore;
    state.PauseTiming();
    world.frames(1);  // the exit ends on the next frame
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["objectsCreated"] = objectsCreated / n;
  state.counters["allocsPerRound"] = static_cast<double>(allocations) / n;
  state.counters["seated"] = manager->IsInVehicle() ? 1.0 : 0.0;
  state.SetLabel("get in + get out, demo city");
}
BENCHMARK(BM_VehicleGetInAndOut)->Unit(benchmark::kMicrosecond);

}  // namespace
