// The parked cars of the demo city in the real loop: a new game finds cars of
// both kinds beside the start, one of them is driven with the keys up through
// the gears and braked to a stop, and the car on the quay, pushed into the
// harbour, stalls and can no longer be entered.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/BaseProfile.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptRunner.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestWorld.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "ui/DangerIndicator.h"
#include "engine/ui/Text.h"
#include "vehicles/CarController.h"
#include "vehicles/DrivableCar.h"
#include "tests/e2e/NewGame.h"
#include "vehicles/TrafficManager.h"

namespace {

using Game::Vehicle::CarController;
using Game::Vehicle::DrivableCar;

struct CarPlay : ::testing::Test {
  vg::TestWorld world;
  Player* hero = nullptr;

  vg::Input& input() { return world.engine().service<vg::Input>(); }

  void StartNewGame() { e2e::StartNewGame(world, hero); }

  std::vector<DrivableCar*> ParkedCars() {
    std::vector<DrivableCar*> out;
    for (DrivableCar* c : world.engine().findObjectsOfType<DrivableCar>())
      if (c->object().activeInHierarchy()) out.push_back(c);
    return out;
  }
};

using e2e::flatDistance;

TEST_F(CarPlay, ParkedCarsOfTwoKindsStandBesideTheStartAndOneDrivesUpTheGears) {
  StartNewGame();
  const vg::Vec3 start = hero->transform().position();
  std::set<std::string> kinds;
  DrivableCar* nearest = nullptr;  // of those with a free street ahead (facing south)
  int near = 0;
  for (DrivableCar* car : ParkedCars()) {
    const float d = flatDistance(car->transform().position(), start);
    if (d > 30.0f) continue;
    ++near;
    kinds.insert(PoolManager::Instance().PrefabOf(&car->object())->name());
    if (car->transform().forward().z > -0.9f) continue;
    if (!nearest || d < flatDistance(nearest->transform().position(), start)) nearest = car;
  }
  EXPECT_GE(near, 3);
  EXPECT_EQ(kinds.size(), 2u);
  ASSERT_NE(nearest, nullptr);
  EXPECT_TRUE(nearest->IsAbleToEnter());
  // Parked on its substrate box, standing still on the road.
  EXPECT_LT(nearest->MainRigidbody()->velocity().length(), 0.2f);
  EXPECT_NEAR(nearest->transform().position().y, 0.0f, 0.3f);

  nearest->Drive(hero);
  auto* c = dynamic_cast<CarController*>(nearest->Controller());
  ASSERT_NE(c, nullptr);
  const float startPitch = c->EnginePitch();
  input().keyEvent(vg::Key::W, true);
  world.seconds(6.0f);
  input().keyEvent(vg::Key::W, false);
  EXPECT_GT(nearest->Speed(), 40.0f);
  EXPECT_GE(c->CurrentGear(), 3);
  EXPECT_GT(c->EnginePitch(), startPitch);

  input().keyEvent(vg::Key::S, true);
  bool stopped = false;
  for (int i = 0; i < 600 && !stopped; ++i) {
    world.frames(1);
    stopped = nearest->Speed() < 1.0f;
  }
  input().keyEvent(vg::Key::S, false);
  EXPECT_TRUE(stopped);
  nearest->GetOut();
  world.seconds(2.0f);
  EXPECT_EQ(nearest->Controller(), nullptr);
  EXPECT_TRUE(nearest->IsAbleToEnter());
}

TEST_F(CarPlay, TheQuayCarInTheHarbourCannotBeEntered) {
  StartNewGame();
  DrivableCar* quay = nullptr;
  // The quay car stands beyond the start's sectors: bring the hero there first.
  vg::Rigidbody* body = hero->MainRigidbody();
  body->setPosition({30, 0.3f, 310});
  hero->transform().setPosition({30, 0.3f, 310});
  world.seconds(1.5f);
  for (DrivableCar* car : ParkedCars())
    if (car->transform().position().z > 310.0f) quay = car;
  ASSERT_NE(quay, nullptr);
  EXPECT_TRUE(quay->IsAbleToEnter());
  // Pushed off the quay.
  quay->MainRigidbody()->setPosition({30, -2.5f, 340});
  quay->transform().setPosition({30, -2.5f, 340});
  world.seconds(1.5f);
  EXPECT_TRUE(quay->DeepInWater);
  EXPECT_FALSE(quay->IsAbleToEnter());
}

// Driven off the quay: the warning pulses, the engine dies, and once out the
// hero swims while the car cannot be entered again.
TEST_F(CarPlay, DrivenIntoTheHarbourTheCarWarnsOfDrowningAndTheHeroSwimsOut) {
  StartNewGame();
  vg::Rigidbody* body = hero->MainRigidbody();
  body->setPosition({30, 0.3f, 310});
  hero->transform().setPosition({30, 0.3f, 310});
  world.seconds(1.5f);
  DrivableCar* quay = nullptr;
  for (DrivableCar* car : ParkedCars())
    if (car->transform().position().z > 310.0f) quay = car;
  ASSERT_NE(quay, nullptr);
  auto* manager = PlayerInteractionsManager::Instance();
  ASSERT_NE(manager, nullptr);
  manager->InstantEnterVehicle(*quay, false);
  ASSERT_TRUE(manager->IsInVehicle());
  world.seconds(0.5f);
  quay->MainRigidbody()->setPosition({30, -2.5f, 340});
  quay->transform().setPosition({30, -2.5f, 340});
  world.seconds(1.5f);
  ASSERT_TRUE(quay->DeepInWater);
  DangerIndicator* danger = DangerIndicator::Instance();
  ASSERT_NE(danger, nullptr);
  EXPECT_TRUE(danger->IsActive());
  ASSERT_TRUE(danger->Text);
  EXPECT_EQ(danger->Text->text, "You are drowning.");
  manager->InstantExitVehicle(false);
  world.seconds(2.0f);
  EXPECT_FALSE(manager->IsInVehicle());
  EXPECT_FALSE(quay->IsAbleToEnter());
  EXPECT_TRUE(hero->IsInWater);
  EXPECT_FALSE(hero->Dead);
}

TEST_F(CarPlay, ACarLeftOutOfViewGoesBackAndItsSpotFillsAgain) {
  StartNewGame();
  const vg::Vec3 spot{5.8f, 0.0f, 18.0f};
  auto carAtSpot = [&]() -> DrivableCar* {
    for (DrivableCar* car : ParkedCars())
      if (flatDistance(car->transform().position(), spot) < 1.5f) return car;
    return nullptr;
  };
  DrivableCar* parked = carAtSpot();
  ASSERT_NE(parked, nullptr);
  vg::Rigidbody* body = hero->MainRigidbody();
  auto teleport = [&](vg::Vec3 to) {
    body->setPosition(to);
    body->setVelocity(vg::Vec3::zero());
    hero->transform().setPosition(to);
  };
  teleport({-250, 0.3f, -250});
  world.seconds(11.0f);  // the car's slow check runs every 10 s
  // Back in the pool; by now the traffic may have taken that same body out again.
  const bool inTraffic = parked->transform().parent() && Game::Traffic::TrafficManager::Exists() &&
                         parked->transform().parent() == &Game::Traffic::TrafficManager::Instance().transform();
  EXPECT_TRUE(!PoolManager::Instance().IsTaken(&parked->object()) || inTraffic);
  EXPECT_EQ(carAtSpot(), nullptr);
  teleport({10, 0.3f, 30});
  world.seconds(4.0f);  // the sectors follow the camera at their own pace
  EXPECT_NE(carAtSpot(), nullptr);
}

}  // namespace
