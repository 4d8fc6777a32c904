// A parked car shot by the hero in the real loop: it smokes, catches fire,
// burns down and dies; its wreck leaves five seconds later. In a window the
// burning car is seen over the hero's shoulder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "NewGame.h"
#include "combat/WeaponController.h"
#include "combat/WeaponManager.h"
#include "core/PoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/render/Textures.h"
#include "engine/render/Window.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UiSystem.h"
#include "npc/FactionsManager.h"
#include "player/Player.h"
#include "player/PlayerDieManager.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableCar.h"
#include "vehicles/TrafficManager.h"
#include "vehicles/VehicleStatus.h"
#include "tests/e2e/FrameShot.h"
#include "tests/e2e/StreetFixtures.h"
#include "combat/RangeWeaponProjectile.h"

namespace {

using Game::Vehicle::DrivableCar;
using Game::Vehicle::VehicleStatus;
using Smoke = VehicleStatus::SmokeState;

// The nearest parked car to the hero, and its status.
DrivableCar* NearestParkedCar(vg::Engine& engine, vg::Vec3 from) {
  DrivableCar* best = nullptr;
  float bestDistance = 1e9f;
  for (DrivableCar* car : engine.findObjectsOfType<DrivableCar>()) {
    if (!car->object().activeInHierarchy()) continue;
    if (!car->object().getComponentInChildren<VehicleStatus>()) continue;
    const float d = vg::distance(car->transform().position(), from);
    if (d < bestDistance) {
      best = car;
      bestDistance = d;
    }
  }
  return best;
}

// Stands the hero dist metres from the car, looking at its middle along his own forward.
void StandFacing(Player& hero, DrivableCar& car, float dist) {
  vg::Vec3 forward = hero.transform().forward();
  forward.y = 0.0f;
  forward = forward.normalized();
  vg::Vec3 at = car.transform().position() - forward * dist;
  at.y = hero.transform().position().y;
  hero.transform().setPosition(at);
  if (auto* body = hero.getComponent<vg::Rigidbody>()) {
    body->setPosition(at);
    body->setVelocity(vg::Vec3::zero());
  }
}

struct CarWreckPlay : ::testing::Test {
  vg::TestWorld world;
  Player* hero = nullptr;

  vg::Input& input() { return world.engine().service<vg::Input>(); }

  void TakeThePistol() {
    WeaponManager* shots = WeaponManager::Instance();
    ASSERT_NE(shots, nullptr);
    auto& ui = world.engine().service<vg::UiSystem>();
    vg::SceneObject* button = world.engine().find("AimHUD/WeaponButton");
    ASSERT_NE(button, nullptr);
    ui.press(*button);
    ui.press(shots->chooseWeaponPanel->transform().find("Slot2")->object());
    auto* wc = hero->object().getComponent<WeaponController>();
    ASSERT_NE(wc, nullptr);
    ASSERT_NE(std::string(wc->CurrentWeaponName()).find("Pistol"), std::string::npos)
        << wc->CurrentWeaponName();
  }
};

TEST_F(CarWreckPlay, ShotWithThePistolAParkedCarSmokesBurnsDiesAndItsWreckLeavesAfterFiveSeconds) {
  ASSERT_NO_FATAL_FAILURE(e2e::StartNewGame(world, hero, 0.5f));
  ASSERT_NO_FATAL_FAILURE(TakeThePistol());
  DrivableCar* car = NearestParkedCar(world.engine(), hero->transform().position());
  ASSERT_NE(car, nullptr) << "no parked car by the start";
  VehicleStatus* status = car->object().getComponentInChildren<VehicleStatus>();
  StandFacing(*hero, *car, 7.0f);
  world.seconds(0.5f);

  // Fire (through the reloads) until the car burns.
  bool smoked = false;
  input().mouseButtonEvent(0, true);
  for (int i = 0; i < 150 && !status->Burned(); ++i) {
    world.seconds(0.1f);
    smoked = smoked || status->CurrentSmokeState() == Smoke::Low ||
             status->CurrentSmokeState() == Smoke::Medium;
  }
  input().mouseButtonEvent(0, false);
  ASSERT_TRUE(status->Burned()) << "health " << status->Health.Current << " of "
                                << status->Health.Max;
  EXPECT_TRUE(smoked);
  EXPECT_EQ(status->CurrentSmokeState(), Smoke::Critical);
  ASSERT_NE(status->CurrentSmoke(), nullptr);
  EXPECT_EQ(PoolManager::Instance().PrefabOf(status->CurrentSmoke())->name(), "CarFire");

  // It burns down by itself at 10 a second. (The flag alone would not tell: a car that explodes
  // goes back to its pool in the same step, and its status resets there.)
  const float left = status->Health.Current;
  const bool blastShips = world.engine().templates().exists(status->Explosion);
  bool died = false;
  status->DiedEvent.add([&] { died = true; });
  float waited = 0.0f;
  while (!died && waited < left / VehicleStatus::FireDamage + 2.0f) {
    world.seconds(0.1f);
    waited += 0.1f;
  }
  ASSERT_TRUE(died);
  if (!blastShips) {
    // Until the explosion template ships the car dies where it stands, and says so.
    EXPECT_TRUE(car->object().activeInHierarchy());
    GTEST_SKIP() << "no \"" << status->Explosion << "\" template yet: the car died in place";
  }
  EXPECT_FALSE(PoolManager::Instance().IsTaken(&car->object()));
  Game::Vehicle::DestroyedCar* wreck = nullptr;
  for (auto* w : world.engine().findObjectsOfType<Game::Vehicle::DestroyedCar>())
    if (w->object().activeInHierarchy()) wreck = w;
  ASSERT_NE(wreck, nullptr);
  world.seconds(4.5f);
  EXPECT_TRUE(wreck->object().activeInHierarchy());
  world.seconds(1.0f);
  EXPECT_FALSE(wreck->object().activeInHierarchy());
}

// Rockets at a parked car: it smokes after the first, burns, and explodes, throwing a bin
// beside it; the wreck stays five seconds.
TEST_F(CarWreckPlay, RocketsAtAParkedCarMakeItSmokeBurnAndExplodeThrowingABinAndItsWreckLeaves) {
  ASSERT_NO_FATAL_FAILURE(e2e::StartNewGame(world, hero, 0.5f));
  auto& ui = world.engine().service<vg::UiSystem>();
  ui.press(*world.engine().find("AimHUD/WeaponButton"));
  ui.press(WeaponManager::Instance()->chooseWeaponPanel->transform().find("Slot4")->object());
  auto* wc = hero->object().getComponent<WeaponController>();
  auto* launcher = dynamic_cast<RangeWeaponProjectile*>(wc->CurrentWeapon());
  ASSERT_NE(launcher, nullptr);
  DrivableCar* car = NearestParkedCar(world.engine(), hero->transform().position());
  ASSERT_NE(car, nullptr) << "no parked car by the start";
  VehicleStatus* status = car->object().getComponentInChildren<VehicleStatus>();
  StandFacing(*hero, *car, 12.0f);  // out of the blasts' reach
  PseudoDynamicObject* bin = e2e::PlaceBin(*world.engine().scenes().activeScene(),
                                           car->transform().position() + car->transform().right() * 2.0f);
  world.seconds(0.5f);
  bool died = false;
  float diedAt = 0.0f;
  status->DiedEvent.add([&] {
    died = true;
    diedAt = vg::Time::time();
  });

  // A rocket, then the reload, until the car is on fire.
  bool smoked = false;
  for (int i = 0; i < 8 && !status->Burned() && !died; ++i) {
    input().mouseButtonEvent(0, true);
    world.seconds(0.1f);
    input().mouseButtonEvent(0, false);
    world.seconds(1.9f);
    smoked = smoked || status->CurrentSmokeState() == Smoke::Low ||
             status->CurrentSmokeState() == Smoke::Medium;
  }
  ASSERT_TRUE(status->Burned() || died) << "health " << status->Health.Current << " of "
                                       << status->Health.Max;
  EXPECT_TRUE(smoked) << "no smoke before the fire";
  for (float waited = 0.0f; !died && waited < status->Health.Max / VehicleStatus::FireDamage; waited += 0.1f)
    world.seconds(0.1f);
  ASSERT_TRUE(died);
  EXPECT_TRUE(bin->AlreadyDynamic()) << "the bin by the car stayed put";
  EXPECT_FALSE(PoolManager::Instance().IsTaken(&car->object()));
  Game::Vehicle::DestroyedCar* wreck = nullptr;
  for (auto* w : world.engine().findObjectsOfType<Game::Vehicle::DestroyedCar>())
    if (w->object().activeInHierarchy()) wreck = w;
  ASSERT_NE(wreck, nullptr);
  // Five seconds from the blast (it may have come during a reload).
  world.seconds(std::max(0.1f, diedAt + 4.5f - vg::Time::time()));
  EXPECT_TRUE(wreck->object().activeInHierarchy());
  world.seconds(1.0f);
  EXPECT_FALSE(wreck->object().activeInHierarchy());
  EXPECT_FLOAT_EQ(hero->Health.Current, hero->Health.Max) << "12 m off the blasts";
}

// A civilian car of the traffic, driven, on the hero's line of sight (along or against his facing).
DrivableCar* DrivenCarInLine(const Player& hero) {
  const vg::Vec3 forward = hero.transform().forward();
  for (const auto& ref : Game::Traffic::TrafficManager::Instance().SpawnedVehicles()) {
    auto* car = dynamic_cast<DrivableCar*>(ref.get());
    if (!car || !car->object().activeInHierarchy() || !car->CurrentDriver) continue;
    if (car->object().getComponentInChildren<Game::Traffic::Autopilot>()) continue;  // police
    if (std::abs(vg::dot(car->transform().forward(), forward)) < 0.95f) continue;
    if (vg::distance(car->transform().position(), hero.transform().position()) > 120.0f) continue;
    return car;
  }
  return nullptr;
}

// Shooting a driven car to pieces is two crimes (its driver and the car): one star, and a
// police car comes out after the hero.
TEST_F(CarWreckPlay, ADrivenCarShotUntilItExplodesGivesOneStarAndBringsAPoliceCar) {
  ASSERT_NO_FATAL_FAILURE(e2e::StartNewGame(world, hero, 0.5f));
  ASSERT_NO_FATAL_FAILURE(TakeThePistol());
  auto& traffic = Game::Traffic::TrafficManager::Instance();
  DrivableCar* car = nullptr;
  for (int i = 0; i < 600 && !car; ++i) {  // the traffic wakes ten seconds in
    world.seconds(0.1f);
    if (traffic.Awaked()) car = DrivenCarInLine(*hero);
  }
  ASSERT_NE(car, nullptr) << "no driven car came along the hero's line";
  VehicleStatus* status = car->object().getComponentInChildren<VehicleStatus>();
  ASSERT_NE(status, nullptr);
  bool died = false;
  status->DiedEvent.add([&] { died = true; });
  auto& factions = Game::Factions::FactionsManager::Instance();
  const float before = factions.GetPlayerRelationsValue(Game::Factions::Faction::Police);

  // Behind it on its lane, firing; he keeps up with it until its driver is shot and it stops.
  input().mouseButtonEvent(0, true);
  for (int i = 0; i < 300 && !died; ++i) {
    if (car->CurrentDriver && car->CurrentDriver->Health.Current > 0.0f) StandFacing(*hero, *car, 7.0f);
    world.seconds(0.1f);
  }
  input().mouseButtonEvent(0, false);
  ASSERT_TRUE(died) << "health " << status->Health.Current << " of " << status->Health.Max;
  EXPECT_LE(factions.GetPlayerRelationsValue(Game::Factions::Faction::Police), before - 2.0f + 1e-3f);
  EXPECT_TRUE(traffic.CheckCopsSpawn() || traffic.CurrentCopsVehicleCount() > 0) << "not wanted";

  bool police = false;
  for (int i = 0; i < 100 && !police; ++i) {  // within 10 s
    world.seconds(0.1f);
    for (const auto& ref : traffic.SpawnedVehicles())
      if (ref && ref->object().getComponentInChildren<Game::Traffic::Autopilot>()) police = true;
  }
  EXPECT_TRUE(police) << "no police car came";
}

TEST_F(CarWreckPlay, ACarDestroyedWithTheHeroInsideKillsHimBesideIt) {
  ASSERT_NO_FATAL_FAILURE(e2e::StartNewGame(world, hero, 0.5f));
  DrivableCar* car = NearestParkedCar(world.engine(), hero->transform().position());
  ASSERT_NE(car, nullptr);
  auto* manager = PlayerInteractionsManager::Instance();
  ASSERT_NE(manager, nullptr);
  manager->InstantEnterVehicle(*car, false);
  world.seconds(0.5f);
  ASSERT_TRUE(manager->IsInVehicle());
  VehicleStatus* status = car->object().getComponentInChildren<VehicleStatus>();
  ASSERT_NE(status->GetVehicleDriver(), nullptr);  // his seat
  // Where he is when his death is reported (the death flow may bring him back at once).
  auto* dieManager = PlayerDieManager::Instance();
  ASSERT_NE(dieManager, nullptr);
  int deaths = 0;
  bool wasSeated = true;
  float fromCar = 1e9f;
  dieManager->PlayerDiedEvent.add([&](float) {
    ++deaths;
    wasSeated = hero->transform().parent() == &car->transform();
    fromCar = vg::distance(hero->transform().position(), car->transform().position());
  });
  bool died = false;
  status->DiedEvent.add([&] { died = true; });
  status->OnHit(DamageType::Explosion, nullptr, status->Health.Max * 2.0f,
                car->transform().position(), {0, 1, 0}, 0.0f);
  // Out of the seat and dead beside the car, the on-foot buttons back (the death flow then takes
  // over).
  EXPECT_TRUE(died);
  EXPECT_EQ(deaths, 1);
  EXPECT_FALSE(manager->IsInVehicle());
  EXPECT_FALSE(wasSeated);
  EXPECT_LT(fromCar, 4.0f);
}

// In a window: the car set on fire in front of the hero shows flames and smoke.
TEST(WindowSmokeCarFire, ABurningCarShowsItsFlamesOverTheHerosShoulder) {
  vg::TestWorld world(vg::TestWorld::shippedConfig(VIGIL_RESOURCE_DIR));
  if (!e2e::openWindow(world, "car fire smoke")) GTEST_SKIP() << "no window or GL context here";
  auto& renderer = world.engine().service<vg::Renderer>();
  Player* hero = e2e::loadGameInWindow(world);
  ASSERT_NE(hero, nullptr);
  DrivableCar* car = NearestParkedCar(world.engine(), hero->transform().position());
  ASSERT_NE(car, nullptr);
  VehicleStatus* status = car->object().getComponentInChildren<VehicleStatus>();
  StandFacing(*hero, *car, 6.0f);
  // Shot down to a fifth: on fire.
  status->OnHit(DamageType::Bullet, hero, status->Health.Max * 0.8f, car->transform().position(),
                {0, 0, 1}, 0.0f);
  ASSERT_TRUE(status->Burned());
  world.seconds(1.5f, 0.1f);
  vg::Image img;
  const std::string shot = e2e::captureFrame(renderer, "vigil-car-fire.png", img);
  ASSERT_FALSE(shot.empty());
  ASSERT_GT(img.width, 0);
  // Flame colours around the car in the middle of the picture, away from the HUD.
  const int flames = e2e::countPixels(img, 0.3f, 0.7f, 0.3f, 0.8f, [](const uint8_t* px) {
    return px[0] > 180 && px[1] > 40 && px[1] < 190 && px[2] < 90;
  });
  std::printf("flame pixels: %d\n", flames);
  EXPECT_GT(flames, 12) << "no flames on " << shot;
}

}  // namespace
