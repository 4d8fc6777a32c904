/*
 * Checks four small pieces of vehicle code, each in its own test: display names, the copying of
 * child transforms, a wheel that grows in the air, and a car variant that keeps its state through
 * the pool. The wheel and transform tests build bare worlds by hand. The car test borrows
 * VehicleWorld and swaps the car component inside the template before the first spawn, since later
 * spawns reuse that same template. It also registers its own hero interactions and must take them
 * back before it ends.
 */
#include <gtest/gtest.h>

#include "VehicleWorld.h"
#include "engine/core/Time.h"
#include "player/HitEntity.h"
#include "player/IPlayerInteractions.h"
#include "vehicles/DrivableCarForTransformer.h"
#include "vehicles/SimpleWheelController.h"
#include "vehicles/Utils.h"
#include "vehicles/VehicleList.h"

using namespace vehicle_test;

namespace {

// The hero's entry as the robot's car sees it: only the seat matters.
class SeatOnly : public IPlayerInteractions {
 public:
  // Null means on foot. IsInVehicle and DriverStatus both read this field, so setting it changes
  // both answers together.
  HitEntity* seat = nullptr;
  bool IsInVehicle() const override { return seat != nullptr; }
  bool HasTargetVehicle() const override { return false; }
  vg::Vec3 TargetVehiclePosition() const override { return {}; }
  float TargetVehicleSpeed() const override { return 0; }
  bool InteractionAllowed() const override { return false; }
  bool IsDoorBlocked(uint32_t) const override { return false; }
  void InteractionWithVehicle() override {}
  void RemoveObstacles() override {}
  HitEntity* DriverStatus() override { return seat; }
  void InstantExitVehicle(bool) override {}
};

}  // namespace

TEST(VehicleList, DisplayNames) {
  struct Case {
    VehicleList model;
    const char* name;
  } cases[] = {{VehicleList::GT_F5, "GT-F5"},
               {VehicleList::Moto_GT, "Moto GT"},
               {VehicleList::Boxmaster_A7, "Boxmaster A7"},
               {VehicleList::R9, "R9 The fatman"},
               {VehicleList::MiniCar, "MiniCar"},
               {VehicleList::Van, "Van"}};
  for (const Case& c : cases) EXPECT_EQ(VehicleListExtension::GetString(c.model), c.name);
}

TEST(VehicleUtils, CopyTransformsPairsChildrenByIndexOrName) {
  vg::TestWorld w;
  auto* a = w.create("Rig");
  auto* a1 = w.create("Left", a);
  auto* a2 = w.create("Right", a);
  auto* b = w.create("Rig");
  auto* b1 = w.create("Right", b);  // out of order: found by name
  auto* b2 = w.create("Left", b);
  auto* extra = w.create("Mirror", b);
  // Left moves and Right turns, so each copied value can be traced to its source. Index 0 in the
  // target is Right, so pairing by index alone would put (1, 2, 3) on the wrong child.
  a1->transform().setLocalPosition({1, 2, 3});
  a2->transform().setLocalRotation(vg::Quat::euler(0, 65, 0));
  extra->transform().setLocalPosition({9, 9, 9});
  Game::GlobalComponent::Utils::CopyTransforms(a->transform(), b->transform());
  EXPECT_NEAR(vg::distance(b2->transform().localPosition(), {1, 2, 3}), 0.0f, 1e-5f);
  EXPECT_NEAR(b1->transform().localEulerAngles().y, 65.0f, 1e-3f);
  // Mirror has no counterpart in the source rig, so it must keep its own place.
  EXPECT_NEAR(vg::distance(extra->transform().localPosition(), {9, 9, 9}), 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(Game::GlobalComponent::Utils::MsecToKmh * Game::GlobalComponent::Utils::KmhToMsec, 1.0f);
}

TEST(SimpleWheelController, AWheelInTheAirReachesFurtherAndShrinksBackOnTheGround) {
  vg::TestWorld w;
  auto* o = w.create("Wheel");
  o->transform().setPosition({0, 20, 0});
  auto* body = o->addComponent<vg::Rigidbody>();
  // Kinematic, so gravity does not pull it down, and this world has no ground: the wheel hangs in
  // the air for all three seconds.
  body->setIsKinematic(true);
  auto* wheelObj = w.create("W", o);
  auto* wheel = wheelObj->addComponent<vg::WheelCollider>();
  wheel->radius = 0.4f;
  w.create("Model", wheelObj);
  auto* c = wheelObj->addComponent<Game::Vehicle::SimpleWheelController>();
  w.seconds(3.0f);
  EXPECT_GT(wheel->radius, 0.4f);
  // Growth has a ceiling: from 0.4 the radius may reach 0.6, with 1e-4 allowed for rounding.
  EXPECT_LE(wheel->radius, 0.6f + 1e-4f);
  // WheelModel is not set here, so a value means the controller found one by itself.
  ASSERT_NE(c->WheelModel.get(), nullptr);
  c->ResetWheelCollider();
  EXPECT_FLOAT_EQ(wheel->radius, 0.4f);
}

TEST(DrivableCarForTransformer, KeepsColourAndDamageAndAlwaysLetsTheHeroIn) {
  VehicleWorld w;
  CarRecipe recipe;
  recipe.name = "RobotCar";
  vg::SceneObject* t = w.carTemplate(recipe);
  // The same body as a robot's car: its own kind of component.
  auto* plain = t->getComponent<DrivableCar>();
  auto* robot = t->addComponent<Game::Vehicle::DrivableCarForTransformer>();
  robot->m_Colors = plain->m_Colors;
  robot->Tuning = true;
  robot->VehicleControllerPrefab = plain->VehicleControllerPrefab;
  // Removed only after its colours and controller have been copied, and before the first spawn, so
  // that spawned bodies carry the robot's component alone.
  w.world.engine().destroyImmediate(plain);
  auto* car = w.spawn(recipe)->object().getComponent<Game::Vehicle::DrivableCarForTransformer>();
  ASSERT_NE(car, nullptr);
  // The status was initialised with setUpHealth false: taking this car from the pool does not
  // refill its health.
  EXPECT_FALSE(w.statusOf(car)->lastRefill);
  car->SetColorIndex(1);
  w.pool->ReturnToPool(&car->object());
  auto* again = w.spawn(recipe)->object().getComponent<Game::Vehicle::DrivableCarForTransformer>();
  ASSERT_EQ(again, car);
  EXPECT_EQ(again->ColorIndex(), 1);
  // At 40 units a second the car must still let the hero in.
  again->MainRigidbody()->setVelocity({0, 0, 40});
  EXPECT_TRUE(again->IsAbleToEnter());
  EXPECT_FALSE(again->HasEnterAnimation());
  EXPECT_TRUE(again->IsControlsPlayerAnimations());

  // Fallen below the world with the hero in the seat: the seat takes water damage.
  SeatOnly entry;
  IPlayerInteractions::Register(&entry);
  auto* seat = w.world.add<HitEntity>("Seat");
  seat->Initialization(true);
  entry.seat = seat;
  again->CurrentDriver = seat;
  // Holds the car at -20 for the whole second instead of letting it fall on.
  again->MainRigidbody()->setIsKinematic(true);
  again->transform().setPosition({0, -20, 0});
  const float before = seat->Health.Current;
  w.world.seconds(1.0f);
  // entry is a local, so the registered pointer would dangle once the test returns.
  IPlayerInteractions::Register(nullptr);
  EXPECT_NEAR(before - seat->Health.Current, 10.0f, 1.5f);
}
