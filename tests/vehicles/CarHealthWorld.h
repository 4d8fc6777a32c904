/*
 * Sets up the stage for car health tests and offers the moves they are written in. The fixture
 * registers its police and slot recorders, clears the blast records and builds road, pool and
 * hero; a test then takes a car from the pool, seats a figure, shoots at something and advances
 * frames until a condition holds. What happened is read from the counters of the recorders.
 */
#pragma once
// A headless world with the shipped cars, figures and people: a pool, a road,
// a recording police side and a stand-in blast template that records how it
// was set off (the real explosion lives with the combat code).
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "combat/IExplosion.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/TestWorld.h"
#include "npc/IPoliceAttention.h"
#include "player/Faction.h"
#include "player/HitEntity.h"
#include "player/Player.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/DummyDriver.h"
#include "vehicles/IAiVehicleDriver.h"
#include "vehicles/IPedestrianSlots.h"
#include "vehicles/VehicleStatus.h"

namespace car_health_test {

using namespace Game::Vehicle;
using Game::Factions::Faction;

// The records are static because a blast is made from a template and a test holds no pointer to
// it. They outlive the world, so the fixture resets them before each test.
class RecordingBlast : public vg::Component, public IExplosion {
  VG_TYPE(RecordingBlast)
 public:
  static inline int inits = 0;
  static inline vg::Ref<HitEntity> lastInitiator;
  static inline std::vector<vg::SceneObject*> lastIgnored;
  void Init(HitEntity* initiator, std::span<vg::SceneObject* const> ignored) override {
    ++inits;
    lastInitiator = initiator;
    // The list is copied, since a span does not own its elements and may not be valid after the
    // call.
    lastIgnored.assign(ignored.begin(), ignored.end());
    PoolManager::Instance().ReturnToPool(&object());
  }
};

// The lane driver's side: what it hears of the figure at the wheel.
class RecordingAiDriver : public vg::Component, public IAiVehicleDriver {
  VG_TYPE(RecordingAiDriver)
 public:
  // Death at the wheel and leaving the seat are counted apart, so a test can tell which of the two
  // was reported.
  int died = 0;
  int gone = 0;
  void OnSeatedDriverDied() override { ++died; }
  void OnSeatedDriverGone() override { ++gone; }
};

struct Police : IPoliceAttention {
  // One entry per report: a victim attacked twice appears twice.
  std::vector<vg::Ref<HitEntity>> attacked;
  int crimes = 0;
  void PlayerAttackHuman(HitEntity& victim) override { attacked.emplace_back(&victim); }
  void CommitedACrime() override { ++crimes; }
};

struct Slots : IPedestrianSlots {
  int taken = 0;
  int freed = 0;
  void TakePedestrianSlot(BaseNPC&) override { ++taken; }
  void FreePedestrianSlot(BaseNPC&) override { ++freed; }
};

class CarHealthWorld : public ::testing::Test {
 protected:
  CarHealthWorld() : world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR)) {
    IPoliceAttention::Register(&police);
    IPedestrianSlots::Register(&slots);
    RecordingBlast::inits = 0;
    RecordingBlast::lastInitiator.reset();
    RecordingBlast::lastIgnored.clear();
    pool = world.add<PoolManager>("PoolManager");
    auto* road = world.add<vg::BoxCollider>("Road");
    road->object().setLayer(vg::layers::nameToLayer("Terrain"));
    road->setSize({400, 1, 400});
    // The box is 1 high and centred at -0.5, which puts the road surface at y = 0; cars are placed
    // 0.05 above it.
    road->transform().setPosition({0, -0.5f, 0});
    world.engine().templates().create("TestBlast")->addComponent<RecordingBlast>();
    hero = world.add<Player>("Hero");
    hero->setEnabled(false);  // only its side and stats are used
    hero->transform().setPosition({0, -5, -20});
    hero->Faction = Faction::Player;
    world.frames(1);
  }
  // Runs before the members are destroyed, so neither interface is left pointing at a dead
  // recorder.
  ~CarHealthWorld() override {
    IPoliceAttention::Unregister(&police);
    IPedestrianSlots::Unregister(&slots);
  }

  vg::SceneObject* kind(const char* name) { return world.engine().templates().get(name); }

  // A shipped car at the spot; its blast is the recording one unless told.
  DrivableCar* car(const char* model = "MiniCar", vg::Vec3 at = {0, 0.05f, 0},
                   bool recordedBlast = true) {
    // Changes the template, so it must come before the car is taken. It also lasts for the rest of
    // the test: a later call for the same model with false does not bring the original blast back.
    if (recordedBlast)
      kind(model)->getComponentInChildren<VehicleStatus>(true)->Explosion = "TestBlast";
    vg::SceneObject* o = pool->GetFromPool(*kind(model), at, vg::Quat::identity());
    auto* c = o ? o->getComponent<DrivableCar>() : nullptr;
    if (c) c->Init();
    world.frames(1);
    return c;
  }
  static VehicleStatus* status(DrivableVehicle& v) {
    return v.object().getComponentInChildren<VehicleStatus>(true);
  }

  // Seats a figure of the kind at the car's traffic seat, as the traffic spawner does.
  DummyDriver* seat(DrivableVehicle& v, const char* figure = "DummyDriverCivilian") {
    vg::SceneObject* at = v.VehiclePoints.TrafficDriverPosition.get();
    vg::SceneObject* o =
        pool->GetFromPool(*kind(figure), at->transform().position(), at->transform().rotation());
    // Parented to the car so that the figure rides along; InitDriver afterwards ties it to the
    // vehicle.
    o->transform().setParent(&v.transform(), true);
    auto* d = o->getComponent<DummyDriver>();
    d->InitDriver(v);
    return d;
  }

  // Delivers the hit directly, without weapon or aim. With no shooter given, the hero counts as
  // the one who fired.
  void shoot(HitEntity& target, float damage, HitEntity* by = nullptr) {
    target.OnHit(DamageType::Bullet, by ? by : hero, damage, target.transform().position(),
                 {0, 0, 1}, 0.0f);
  }

  // Returns the game seconds until the condition first held, or -1 if the limit passed. The
  // condition is tested before the first frame, so one that already holds gives 0, and once more
  // after the last frame.
  template <class Pred>
  float runUntil(Pred pred, float limit) {
    const float start = vg::Time::time();
    while (vg::Time::time() - start < limit) {
      if (pred()) return vg::Time::time() - start;
      world.frames(1);
    }
    return pred() ? vg::Time::time() - start : -1.0f;
  }

  vg::TestWorld world;
  PoolManager* pool = nullptr;
  Player* hero = nullptr;
  Police police;
  Slots slots;
};

}  // namespace car_health_test
