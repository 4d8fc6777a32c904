// The garage's spawn place waits for the people and clears the cars inside.
#include <gtest/gtest.h>

#include "CarHealthWorld.h"
#include "core/ControlableObjectRespawner.h"
#include "engine/physics/CapsuleCollider.h"
#include "vehicles/GarageSensor.h"
#include "vehicles/VehicleSource.h"

namespace car_health_test {
namespace {

// Plays the garage sensor's trigger callbacks by hand and checks when its spawn place receives a
// vehicle. The fixture hangs the respawner under the sensor at z = 40. Tests report a person or a
// parked car to the sensor, ask for a MiniCar through SpawnNewVehicle, then read the outcome from
// the respawner's controlled object and the pool.
class Garage : public CarHealthWorld {
 protected:
  Garage() {
    vg::SceneObject* o = world.create("GarageSensor");
    o->transform().setPosition({0, 0, 40});
    spot = world.create("GarageSpot", o)->addComponent<ControlableObjectRespawner>();
    // The tests read a null controlled object as "nothing spawned yet", so the spot has to start
    // out empty.
    spot->ObjectType = RespawnedObjectType::None;
    sensor = o->addComponent<GarageSensor>();
    sensor->GarageRespawner = spot;
    person = world.add<vg::CapsuleCollider>("Person");
    world.frames(1);
  }
  ControlableObjectRespawner* spot = nullptr;
  GarageSensor* sensor = nullptr;
  vg::CapsuleCollider* person = nullptr;
};

TEST_F(Garage, ItRegistersAsTheGaragesSpawnPlace) {
  EXPECT_EQ(IGarageSpawnPlace::Current(), sensor);
  EXPECT_EQ(GarageSensor::Instance(), sensor);
}

TEST_F(Garage, APersonInsideBlocksTheSpawnUntilASecondAfterLeaving) {
  sensor->onTriggerStay(*person);
  sensor->SpawnNewVehicle(vg::TemplateRef("MiniCar"));
  // A blocked request is kept, not refused: the flag stays set while the spot stays empty.
  EXPECT_TRUE(sensor->SpawnRequest());
  EXPECT_EQ(spot->GetControlledObject(), nullptr);
  // Still there on the next check: still waiting.
  for (int i = 0; i < 40; ++i) {
    // Presence is played by repeating the callback before each step; ending the calls is what
    // counts as leaving.
    sensor->onTriggerStay(*person);
    world.fixedSteps(1);
  }
  EXPECT_EQ(spot->GetControlledObject(), nullptr);
  // Gone: the next check clears the flag, the one after spawns.
  world.seconds(2.1f);
  ASSERT_NE(spot->GetControlledObject(), nullptr);
  EXPECT_EQ(pool->PrefabOf(spot->GetControlledObject())->name(), "MiniCar");
  EXPECT_FALSE(sensor->SpawnRequest());
}

TEST_F(Garage, AVehicleLeftInsideGoesBackForTheNewOne) {
  DrivableCar* old = car("Van", {0, 0.05f, 40});
  // The sensor is handed a collider from inside the van, yet it is the whole car that must return
  // to the pool.
  vg::Collider* box =
      old->object().getComponentInChildren<VehicleSource>()->object().getComponent<vg::Collider>();
  sensor->onTriggerEnter(*box);
  sensor->onTriggerEnter(*box);  // listed once
  EXPECT_EQ(sensor->EnteredCount(), 1);
  sensor->SpawnNewVehicle(vg::TemplateRef("MiniCar"));
  // No time passes after the request: with no person reported, clearing and spawning both happen
  // inside the call.
  EXPECT_FALSE(pool->IsTaken(&old->object()));
  EXPECT_EQ(sensor->EnteredCount(), 0);
  ASSERT_NE(spot->GetControlledObject(), nullptr);
  EXPECT_EQ(pool->PrefabOf(spot->GetControlledObject())->name(), "MiniCar");
}

}  // namespace
}  // namespace car_health_test
